#include "game/art/art_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/platform/cache_file.h"
#include "engine/platform/cache_folder.h"
#include "tests/engine/platform/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const std::vector<ArtSprite>& painted() {
    static const std::vector<ArtSprite> all = paintAllArt();
    return all;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every field of every sprite, floats bit for bit, and every pixel.
void expectSameArt(const std::vector<ArtSprite>& got, const std::vector<ArtSprite>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const ArtSprite &g = got[i], &w = want[i];
        EXPECT_EQ(g.name, w.name);
        for (auto [a, b] : {std::pair{g.pivot.x, w.pivot.x}, {g.pivot.y, w.pivot.y}, {g.size.x, w.size.x},
                            {g.size.y, w.size.y}, {g.offset.x, w.offset.x}, {g.offset.y, w.offset.y}})
            EXPECT_TRUE(sameBits(a, b)) << w.name;
        EXPECT_EQ(g.space, w.space) << w.name;
        EXPECT_EQ(g.sliceX, w.sliceX) << w.name;
        EXPECT_EQ(g.sliceY, w.sliceY) << w.name;
        EXPECT_EQ(g.edgeToEdge, w.edgeToEdge) << w.name;
        EXPECT_EQ(g.image.w, w.image.w) << w.name;
        EXPECT_EQ(g.image.h, w.image.h) << w.name;
        EXPECT_TRUE(g.image.rgba == w.image.rgba) << w.name;
    }
}

// The catalogue as a start gets it, every pixel read (from the file, where it came from one).
std::vector<ArtSprite> withPixels(StoredArt stored) {
    for (size_t i = 0; i < stored.art.size(); ++i) {
        if (!stored.file) {
            EXPECT_FALSE(stored.art[i].image.rgba.empty()) << stored.art[i].name;
            continue;
        }
        EXPECT_TRUE(stored.art[i].image.rgba.empty()) << stored.art[i].name << ": read before it was needed";
        EXPECT_TRUE(stored.source(i)(stored.art[i].image)) << stored.art[i].name;
    }
    return std::move(stored.art);
}

// The run's cache folder for one test, unset again afterwards.
class ArtCache : public ::testing::Test {
protected:
    void TearDown() override {
        finishArtProof();
        engine::setCacheFolder({});
    }
    fs::path file() const { return artCacheFile(dir_.path()); }
    engine::test::TempFolder dir_;
};

TEST_F(ArtCache, CachedArtIsThePaintedArtExactly) {
    ASSERT_EQ(writeArtCache(file(), painted()), "");
    std::string problem;
    std::optional<std::vector<ArtSprite>> read = readArtCache(file(), problem);
    ASSERT_TRUE(read) << problem;
    expectSameArt(*read, painted());
}

// The first start paints, writes and then holds the art as the next start does: its looks,
// with the pixels in the file it wrote, noted as proved (it painted them). The next reads
// it with no proof to make. A file not noted (written by another run) is proved after the
// start: kept and noted. A valid file whose one pixel differs from the painting is read
// (its sprites read at once are the file's), then shown wrong: removed, and what is read
// after the proof is painted.
TEST_F(ArtCache, AStartReadsWhatTheStartBeforeWroteAndProvesIt) {
    engine::setCacheFolder(dir_.path());
    const fs::path note = file().string() + ".proof";
    StoredArt first = cachedOrPaintedArt();
    EXPECT_NE(first.file, nullptr) << "painted, written, and read back like a later start";
    EXPECT_TRUE(fs::exists(file()));
    const std::string noted = engine::test::readFile(note);
    EXPECT_EQ(noted.size(), 17u) << noted;
    expectSameArt(withPixels(std::move(first)), painted());
    StoredArt second = cachedOrPaintedArt();
    EXPECT_NE(second.file, nullptr) << "read from the file the first wrote";
    EXPECT_EQ(finishArtProof(), "");
    expectSameArt(withPixels(std::move(second)), painted());

    fs::remove(note);
    StoredArt unnoted = cachedOrPaintedArt();
    EXPECT_NE(unnoted.file, nullptr);
    EXPECT_EQ(finishArtProof(), "");
    EXPECT_TRUE(fs::exists(file())) << "a file shown right is kept";
    EXPECT_EQ(engine::test::readFile(note), noted);

    std::vector<ArtSprite> marked = painted();
    marked[0].image.rgba[3] ^= 1;
    ASSERT_EQ(writeArtCache(file(), marked), "");
    StoredArt third = cachedOrPaintedArt();
    ASSERT_NE(third.file, nullptr);
    ArtSprite early = third.art[0];
    ASSERT_TRUE(third.source(0)(early.image));
    EXPECT_TRUE(early.image.rgba == marked[0].image.rgba) << "before the proof, the file's pixels";
    EXPECT_EQ(finishArtProof(), file().string() + ": the pixels of '" + marked[0].name + "' are not those this code paints");
    EXPECT_FALSE(fs::exists(file())) << "a file shown wrong is removed";
    expectSameArt(withPixels(std::move(third)), painted());
}

// Files with right checksums and the right key, written by anyone but this code. Those
// whose looks break the readers' limits are refused at the start; the others are read and
// then shown wrong by the proof. Either way the start after paints over them: the good
// file is back.
TEST_F(ArtCache, ForgedFilesWithRightChecksumsArePaintedOver) {
    engine::setCacheFolder(dir_.path());
    ASSERT_EQ(writeArtCache(file(), painted()), "");
    const std::string good = engine::test::readFile(file());
    auto forge = [&](const std::function<void(std::vector<ArtSprite>&)>& change) {
        std::vector<ArtSprite> art = painted();
        change(art);
        ASSERT_EQ(writeArtCache(file(), art), "");
    };
    auto sprite = [](std::vector<ArtSprite>& art, const std::string& name) -> ArtSprite& {
        for (ArtSprite& a : art)
            if (a.name == name) return a;
        throw std::out_of_range(name);
    };
    struct Case {
        std::string name;
        bool readAtStart;  // else refused at once, painted and written anew
        std::function<void(std::vector<ArtSprite>&)> change;
    };
    const Case cases[] = {
        {"no sprites", true, [](std::vector<ArtSprite>& art) { art.clear(); }},
        {"one flat colour", true,
         [](std::vector<ArtSprite>& art) {
             for (ArtSprite& a : art)
                 for (size_t i = 0; i < a.image.rgba.size(); ++i) a.image.rgba[i] = i % 4 == 1 ? 0 : 255;
         }},
        {"another look (a pivot moved)", true, [&](std::vector<ArtSprite>& art) { art[0].pivot.x = 0.25f; }},
        {"a sprite of 4097 pixels a side", false,
         [&](std::vector<ArtSprite>& art) {
             ArtSprite& a = art[0];
             a.image.w = 4097;
             a.image.h = 1;
             a.image.rgba.assign(4097 * 4, 9);
         }},
        {"a slice of INT_MAX", false,
         [&](std::vector<ArtSprite>& art) {
             ArtSprite& a = sprite(art, "ui/panel_plain");
             a.sliceX = a.sliceY = std::numeric_limits<int>::max();
         }},
        {"a drawn width so small the pixels per unit are infinite", false,
         [&](std::vector<ArtSprite>& art) { art[0].size.x = 1e-40f; }},
        {"a pivot outside the sprite", false, [&](std::vector<ArtSprite>& art) { art[0].pivot.y = -3; }},
    };
    for (const Case& c : cases) {
        forge(c.change);
        StoredArt forged = cachedOrPaintedArt();
        EXPECT_EQ(engine::test::readFile(file()) == good, !c.readAtStart) << c.name << ": painted over at once";
        const std::string proof = finishArtProof();
        EXPECT_EQ(proof.empty(), !c.readAtStart) << c.name << ": " << proof;
        expectSameArt(withPixels(cachedOrPaintedArt()), painted());
        EXPECT_EQ(engine::test::readFile(file()), good) << c.name << ": the good file is back";
    }
}

// A broken file is painted over and replaced by a good one; a cache folder that cannot be
// written only means painting.
TEST_F(ArtCache, BrokenFilesArePaintedOverAndAnUnusableFolderOnlyMeansPainting) {
    engine::setCacheFolder(dir_.path());
    ASSERT_EQ(writeArtCache(file(), painted()), "");
    const std::string good = engine::test::readFile(file());
    const std::vector<std::span<const uint8_t>> noData;
    const std::vector<uint8_t> fourBytes(4, 1);
    const std::vector<std::span<const uint8_t>> someData = {fourBytes};
    struct Case {
        std::string name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"truncated", [&] { engine::test::writeFile(file(), good.substr(0, good.size() - 1)); }},
        {"a pixel flipped", [&] {
             std::string b = good;
             b[b.size() / 2] ^= 0x40;
             engine::test::writeFile(file(), b);
         }},
        {"an index of nonsense", [&] { engine::writeCacheFile(file(), artCodeKey(), "nonsense", noData); }},
        {"an index of one sprite too few", [&] {
             engine::CacheFileReader reader;
             ASSERT_TRUE(reader.open(file(), artCodeKey()));
             std::string index = reader.index();
             index[0] = static_cast<char>(index[0] - 1);
             std::vector<std::vector<uint8_t>> pixels;
             for (const ArtSprite& a : painted()) pixels.push_back(a.image.rgba);
             std::vector<std::span<const uint8_t>> chunks(pixels.begin(), pixels.end());
             engine::writeCacheFile(file(), artCodeKey(), index, chunks);
         }},
        {"a sprite count beyond the limit", [&] {
             const std::string index("\xff\xff\xff\x7f", 4);
             engine::writeCacheFile(file(), artCodeKey(), index, noData);
         }},
        {"pixels the index does not describe", [&] {
             std::string index(4, '\0');  // no sprites, yet four bytes of data
             engine::writeCacheFile(file(), artCodeKey(), index, someData);
         }},
        {"made by other code", [&] { engine::writeCacheFile(file(), "old code", "", noData); }},
    };
    // A damaged pixel is found when its sprite is first read: painted instead, and the file
    // removed; the other faults are found at the start, which paints and writes a good file.
    for (const Case& c : cases) {
        c.spoil();
        std::string problem;
        EXPECT_FALSE(readArtCache(file(), problem)) << c.name;
        expectSameArt(withPixels(cachedOrPaintedArt()), painted());
        expectSameArt(withPixels(cachedOrPaintedArt()), painted());
        EXPECT_EQ(engine::test::readFile(file()), good) << c.name << ": the good file is back";
    }

    engine::test::writeFile(dir_.path() / "file", "x");
    engine::setCacheFolder(dir_.path() / "file" / "cache");
    StoredArt unwritable = cachedOrPaintedArt();
    EXPECT_EQ(unwritable.file, nullptr) << "nothing written: the painted art is kept";
    expectSameArt(withPixels(std::move(unwritable)), painted());
}

}  // namespace
}  // namespace game
