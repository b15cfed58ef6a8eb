#include "engine/platform/save_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/pref_store.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

std::vector<SaveWriter::Result> allResults(SaveWriter& w) {
    std::vector<SaveWriter::Result> out;
    while (auto r = w.take()) out.push_back(*r);
    return out;
}

// Saves handed over faster than the disk takes them: the file ends with the last one,
// results come oldest first, and the last one has a result (saves replaced before
// they started may have none).
TEST(SaveWriter, TheLastSaveWinsAndResultsComeInOrder) {
    for (SaveWriter::Mode mode : {SaveWriter::Mode::Background, SaveWriter::Mode::Synchronous}) {
        const char* name = mode == SaveWriter::Mode::Background ? "background" : "synchronous";
        TempFolder dir;
        const fs::path file = dir.path() / "state.json";
        SaveWriter writer(mode);
        uint64_t last = 0;
        for (int i = 1; i <= 50; ++i) last = writer.submit(file, "save " + std::to_string(i));
        EXPECT_EQ(last, 50u) << name;
        writer.wait();
        EXPECT_TRUE(writer.idle()) << name;
        EXPECT_EQ(readFile(file), "save 50") << name;
        std::vector<SaveWriter::Result> results = allResults(writer);
        ASSERT_FALSE(results.empty()) << name;
        for (size_t i = 1; i < results.size(); ++i) EXPECT_LT(results[i - 1].number, results[i].number) << name;
        EXPECT_EQ(results.back().number, last) << name;
        for (const auto& r : results) EXPECT_EQ(r.error, "") << name << " save " << r.number;
        if (mode == SaveWriter::Mode::Synchronous) {
            EXPECT_EQ(results.size(), 50u) << "every save is written at once";
        }
    }
}

TEST(SaveWriter, AFailedWriteSaysWhyAndTheOldFileStays) {
    TempFolder dir;
    writeFile(dir.path() / "not-a-folder", "x");
    const fs::path file = dir.path() / "not-a-folder" / "state.json";
    SaveWriter writer(SaveWriter::Mode::Background);
    const uint64_t n = writer.submit(file, "lost");
    writer.wait();
    auto r = writer.take();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->number, n);
    EXPECT_NE(r->error.find("not-a-folder"), std::string::npos) << r->error;
    EXPECT_EQ(readFile(dir.path() / "not-a-folder"), "x");
}

// The store's two modes: synchronous saves are on disk when the frame ends; background
// ones once the store says so (dirty() waits for the write in progress), and a store
// going away waits for its last write.
TEST(SaveWriter, PrefStoreSavesInBothModes) {
    for (bool synchronous : {false, true}) {
        TempFolder dir;
        {
            PrefStore store;
            store.setWritesSynchronously(synchronous);
            EXPECT_EQ(store.writesSynchronously(), synchronous);
            ASSERT_TRUE(store.open(dir.path()));
            store.setInt("coins", 7);
            store.endOfFrame();
            if (synchronous) {
                EXPECT_NE(readFile(dir.path() / "prefs.json").find("\"coins\""), std::string::npos);
            }
            EXPECT_FALSE(store.dirty());
            EXPECT_FALSE(store.unsaved());
            store.setInt("coins", 8);
            store.endOfFrame();
        }
        PrefStore reread;
        ASSERT_TRUE(reread.open(dir.path()));
        EXPECT_EQ(reread.getInt("coins"), 8) << (synchronous ? "synchronous" : "background");
    }
}

}  // namespace
}  // namespace engine
