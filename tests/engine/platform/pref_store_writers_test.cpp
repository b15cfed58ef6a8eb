// Many writers of one save: two stores on one folder (as two windows of the game are),
// the folder's lock, members of a later build, and a failed save retried on its own.
#include "engine/platform/pref_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/platform/folder_lock.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::errorLines;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Rules as a game would give them: "coins" adds what each side earned and spent, the
// rest is the latest. Enough to see that the store applies the rules it is given, on the
// writer and again when it takes in what others wrote.
json coinsAdd(const json& base, const json& mine, const json& theirs) {
    json out = PrefStore::latestWins(base, mine, theirs);
    auto coins = [](const json& side) { return side.contains("coins") ? side["coins"].value("int", 0) : 0; };
    if (mine.contains("coins") && (!base.contains("coins") || base["coins"] != mine["coins"]))
        out["coins"] = {{"int", coins(theirs) + coins(mine) - coins(base)}};
    return out;
}

class PrefStoreWriters : public ::testing::Test {
protected:
    void SetUp() override {
        LogBook::setEcho(false);
        LogBook::clear();
    }
    json fileJson() const { return json::parse(readFile(folder.path() / "prefs.json")); }
    TempFolder folder;
};

// Both stores read the same start; A clears a level, B buys a ball; each save lands on
// the newest file, so the second writer keeps the first one's changes, and each store
// holds both afterwards.
TEST_F(PrefStoreWriters, TwoStoresOnOneFolderKeepEachOthersChanges) {
    for (bool background : {false, true}) {
        TempFolder dir;
        {
            PrefStore seed;
            ASSERT_TRUE(seed.open(dir.path()));
            seed.setInt("coins", 500);
            seed.setInt("levelReached", 5);
            ASSERT_TRUE(seed.flush());
        }
        PrefStore a, b;
        for (PrefStore* s : {&a, &b}) {
            s->setWritesSynchronously(!background);
            s->setMergeRules(coinsAdd);
            ASSERT_TRUE(s->open(dir.path()));
        }
        a.setInt("coins", 510);
        a.setInt("levelReached", 6);
        a.setInt("star5", 3);
        b.setInt("coins", 400);
        b.setString("ball2", "isAvailable");
        b.setInt("Ballno", 2);
        ASSERT_TRUE(a.flush());
        ASSERT_TRUE(b.flush());
        const char* mode = background ? "background" : "on the frame";
        EXPECT_EQ(b.getInt("levelReached"), 6) << mode << ": B took in A's clear";
        EXPECT_EQ(b.getInt("coins"), 410) << mode;
        a.setInt("Sound", 0);  // A saves again: it takes in B's purchase
        ASSERT_TRUE(a.flush());
        EXPECT_EQ(a.getString("ball2"), "isAvailable") << mode;
        EXPECT_EQ(a.getInt("coins"), 410) << mode;
        PrefStore reread;
        ASSERT_TRUE(reread.open(dir.path()));
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int>>{
                 {"coins", 410}, {"levelReached", 6}, {"star5", 3}, {"Ballno", 2}, {"Sound", 0}})
            EXPECT_EQ(reread.getInt(key, -1), value) << mode << ": " << key;
        EXPECT_EQ(reread.getString("ball2"), "isAvailable") << mode;
    }
    EXPECT_TRUE(errorLines().empty());
}

// A change made while a save is in flight, with another writer in between: the save waits
// for the lock the other holds, the other writes, and the change that came after the
// handing over goes on top of the merged result once, not twice.
TEST_F(PrefStoreWriters, AChangeDuringASaveIsCountedOnceOnTopOfWhatOthersWrote) {
    PrefStore store;
    store.setWritesSynchronously(false);
    store.setMergeRules(coinsAdd);
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("coins", 100);
    ASSERT_TRUE(store.flush());
    {
        FolderLock held(folder.path() / "prefs.lock", std::chrono::milliseconds(0));
        ASSERT_TRUE(held.ok()) << held.error();
        store.setInt("coins", 110);  // +10
        store.endOfFrame();          // handed over; the writer waits for the lock
        writeFile(folder.path() / "prefs.json",
                  R"({"version": 1, "values": {"coins": {"int": 150}, "ball3": {"string": "isAvailable"}}})");  // +50
        store.setInt("coins", 115);  // +5 while the save waits
        store.endOfFrame();
    }
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.getInt("coins"), 165);
    EXPECT_EQ(store.getString("ball3"), "isAvailable");
    EXPECT_EQ(fileJson()["values"]["coins"], json({{"int", 165}}));
    EXPECT_FALSE(store.dirty());
}

// Another game holding the lock far longer than a save takes (stopped in a debugger, say)
// costs the frame at most the wait, fails the save with the lock named, and the save is
// retried by itself every retry interval until it goes through.
TEST_F(PrefStoreWriters, ALockHeldTooLongFailsTheSaveUntilItIsFree) {
    PrefStore store;
    store.setWritesSynchronously(true);
    store.setRetryInterval(std::chrono::milliseconds(300));
    ASSERT_TRUE(store.open(folder.path()));
    std::optional<FolderLock> held;
    held.emplace(folder.path() / "prefs.lock", std::chrono::milliseconds(0));
    ASSERT_TRUE(held->ok());
    store.setInt("coins", 1);
    const auto start = std::chrono::steady_clock::now();
    store.endOfFrame();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, PrefStore::kLockWaitOnTheFrame);
    EXPECT_LT(waited, PrefStore::kLockWaitOnTheFrame + std::chrono::milliseconds(900));
    EXPECT_TRUE(store.unsaved());
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("prefs.lock: another game has held it for more than 100 ms"), std::string::npos)
        << errors[0];
    held.reset();
    store.endOfFrame();
    EXPECT_TRUE(store.unsaved()) << "no retry before its interval";
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    store.endOfFrame();  // the retry, with no change to make it
    EXPECT_FALSE(store.unsaved());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(fileJson()["values"]["coins"], json({{"int", 1}}));
}

// A file a later build wrote: members beside "values", members beside a value, and kinds
// this build cannot read. Every save of this build keeps them as they were, through its
// own changes and through another writer's; the unknown kind reads as absent.
TEST_F(PrefStoreWriters, MembersOfALaterBuildAreKeptAcrossEverySave) {
    const json later = json::parse(R"({
        "version": 1,
        "savedBy": "a later build",
        "cloud": {"player": "8f2a", "version": 7},
        "values": {
            "coins": {"int": 7, "earnedAt": [1, 2]},
            "levelReached": {"int": 4},
            "Sound": {"int": 1, "since": "2026-12-01"},
            "skins": {"set": ["red", "blue"]},
            "big": {"int64": "9000000000"}
        }})");
    writeFile(folder.path() / "prefs.json", later.dump(2));
    PrefStore store, other;
    ASSERT_TRUE(store.open(folder.path()));
    ASSERT_TRUE(other.open(folder.path()));
    EXPECT_EQ(store.getInt("coins"), 7);
    EXPECT_FALSE(store.hasKey("skins"));
    EXPECT_EQ(store.getInt("big", -1), -1);

    store.setInt("coins", 17);
    ASSERT_TRUE(store.flush());
    other.setInt("levelReached", 5);
    ASSERT_TRUE(other.flush());
    store.setInt("Sound", 0);
    ASSERT_TRUE(store.flush());

    json expected = later;
    expected["values"]["coins"]["int"] = 17;
    expected["values"]["levelReached"]["int"] = 5;
    expected["values"]["Sound"]["int"] = 0;
    EXPECT_EQ(fileJson(), expected) << readFile(folder.path() / "prefs.json");
    EXPECT_TRUE(errorLines().empty());
}

// A file made broken between two saves (another program, a bad disk) is kept aside as
// at a start and the save writes what this store holds; it is logged once, named.
TEST_F(PrefStoreWriters, AFileBrokenUnderARunningGameIsKeptAsideByTheNextSave) {
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("coins", 3);
    ASSERT_TRUE(store.flush());
    writeFile(folder.path() / "prefs.json", "{\"version\": 1, \"values\": {\"coins\": 5");
    store.setInt("levelReached", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(fileJson()["values"], json::parse(R"({"coins": {"int": 3}, "levelReached": {"int": 2}})"));
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("was broken when saving"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("kept it as prefs.json.broken-"), std::string::npos) << errors[0];
}

// The browser's way: the newest stored state comes as text (another tab's record), and
// this store's changes go on top of it, into its file and its values.
TEST_F(PrefStoreWriters, SaveOntoAGivenStoredStateMergesOverItAndTakesItIn) {
    PrefStore store;
    store.setMergeRules(coinsAdd);
    ASSERT_TRUE(store.open(folder.path()));
    store.setInt("coins", 100);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 110);
    ASSERT_TRUE(store.saveOnto(
        R"({"version": 1, "tab": 2, "values": {"coins": {"int": 150}, "ball3": {"string": "isAvailable"}}})"));
    EXPECT_EQ(store.getInt("coins"), 160);
    EXPECT_EQ(store.getString("ball3"), "isAvailable");
    EXPECT_EQ(store.values(), json::parse(R"({"coins": {"int": 160}, "ball3": {"string": "isAvailable"}})"));
    EXPECT_EQ(fileJson(), json::parse(R"({"version": 1, "tab": 2, "values": {"coins": {"int": 160},
                                         "ball3": {"string": "isAvailable"}}})"));
    EXPECT_FALSE(store.dirty());

    ASSERT_TRUE(store.saveOnto("{\"version\": 1, \"values\": {\"coins\": "));  // broken: its own values saved
    EXPECT_EQ(fileJson()["values"]["coins"], json({{"int", 160}}));
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the stored preferences given were broken"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
