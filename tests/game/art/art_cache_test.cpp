#include "game/art/art_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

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
    void TearDown() override { engine::setCacheFolder({}); }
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
// with the pixels in the file it wrote. The next reads it (here: a valid file whose one
// pixel differs from the painting, to see that it is the file that is read). A folder that
// cannot be written keeps the painted art in memory.
TEST_F(ArtCache, AStartReadsWhatTheStartBeforeWrote) {
    engine::setCacheFolder(dir_.path());
    StoredArt first = cachedOrPaintedArt();
    EXPECT_NE(first.file, nullptr) << "painted, written, and read back like a later start";
    EXPECT_TRUE(fs::exists(file()));
    expectSameArt(withPixels(std::move(first)), painted());
    StoredArt second = cachedOrPaintedArt();
    EXPECT_NE(second.file, nullptr) << "read from the file the first wrote";
    expectSameArt(withPixels(std::move(second)), painted());

    std::vector<ArtSprite> marked = painted();
    marked[0].image.rgba[3] ^= 1;
    ASSERT_EQ(writeArtCache(file(), marked), "");
    expectSameArt(withPixels(cachedOrPaintedArt()), marked);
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
