/*
 * Checks that sounds kept in a cache file come back sample for sample, and that a file which does
 * not fit is made anew. The tests compare what cachedOrMadeClips() returns with one reference set,
 * synthesised once and shared. Each test first points the engine's cache folder at its own
 * temporary folder, since that setting decides where the clips are looked for, and the fixture
 * clears it afterwards.
 */
#include "game/audio/clip_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/cache_file.h"
#include "engine/platform/cache_folder.h"
#include "tests/engine/platform/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const ClipSet& made() {
    static const ClipSet clips = makeAllClips();
    return clips;
}

// Equal sizes plus every wanted name found means that got holds no extra clip either. The ASSERTs
// leave only this helper; the calling test goes on.
void expectSameClips(const ClipSet& got, const ClipSet& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, pcm] : want) {
        auto it = got.find(name);
        ASSERT_NE(it, got.end()) << name;
        EXPECT_EQ(it->second.sampleRate, pcm.sampleRate) << name;
        EXPECT_EQ(it->second.channels, pcm.channels) << name;
        EXPECT_TRUE(it->second.samples == pcm.samples) << name;
    }
}

class SoundCache : public ::testing::Test {
protected:
    // Runs before dir_ is destroyed, so the shared setting does not outlive the folder it names.
    void TearDown() override { engine::setCacheFolder({}); }
    fs::path file() const { return soundCacheFile(dir_.path()); }
    engine::test::TempFolder dir_;
};

// The first start synthesises and keeps the sounds; the next reads exactly those samples
// (here a valid file with one sample changed, to see that it is the file that is read).
TEST_F(SoundCache, AStartReadsTheSamplesTheStartBeforeMade) {
    engine::setCacheFolder(dir_.path());
    expectSameClips(cachedOrMadeClips(), made());
    std::string problem;
    std::optional<ClipSet> kept = readSoundCache(file(), problem);
    ASSERT_TRUE(kept) << problem;
    expectSameClips(*kept, made());

    ClipSet marked = made();
    marked.at("tap").samples[10] ^= 1;
    ASSERT_EQ(writeSoundCache(file(), marked), "");
    expectSameClips(cachedOrMadeClips(), marked);
}

TEST_F(SoundCache, BrokenOrForeignFilesAreSynthesisedOver) {
    engine::setCacheFolder(dir_.path());
    ASSERT_EQ(writeSoundCache(file(), made()), "");
    const std::string good = engine::test::readFile(file());
    const std::vector<std::span<const uint8_t>> noData;
    // These five sets are written as well-formed files, so only a comparison with the clips the
    // game expects can refuse them.
    ClipSet extra = made();
    extra["not_a_clip"] = extra.at("tap");
    ClipSet missing = made();
    missing.erase("thud");
    ClipSet longer = made();
    longer.at("tap").samples.resize(longer.at("tap").samples.size() + 2);
    ClipSet faster = made();
    faster.at("music").sampleRate *= 2;
    ClipSet mono = made();
    mono.at("coin").channels = 1;
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"a sample flipped", [&] {
             std::string b = good;
             b[b.size() - 100] ^= 0x20;
             engine::test::writeFile(file(), b);
         }},
        {"a clip the game does not have", [&] { writeSoundCache(file(), extra); }},
        {"a clip missing", [&] { writeSoundCache(file(), missing); }},
        {"a clip longer than its recipe makes", [&] { writeSoundCache(file(), longer); }},
        {"a clip of another rate", [&] { writeSoundCache(file(), faster); }},
        {"a clip of one channel", [&] { writeSoundCache(file(), mono); }},
        {"nonsense", [&] { engine::writeCacheFile(file(), soundCodeKey(), "nonsense", noData); }},
        {"made by other code", [&] { engine::writeCacheFile(file(), "old code", "", noData); }},
    };
    for (const auto& [name, spoil] : cases) {
        spoil();
        std::string problem;
        // Has to come before cachedOrMadeClips(), which puts a good file in the place of the
        // spoiled one.
        EXPECT_FALSE(readSoundCache(file(), problem)) << name;
        expectSameClips(cachedOrMadeClips(), made());
        // Comparing whole files also requires that the same clips are written as the same bytes
        // each time.
        EXPECT_EQ(engine::test::readFile(file()), good) << name << ": the good file is back";
    }
    engine::test::writeFile(dir_.path() / "file", "x");
    // A plain file stands where the parent folder should be, so no cache can be created; the
    // sounds must still come.
    engine::setCacheFolder(dir_.path() / "file" / "cache");
    expectSameClips(cachedOrMadeClips(), made());
}

}  // namespace
}  // namespace game
