/*
 * Drives PrefStore through its public calls and checks the outcome in three places: the values it
 * returns, the bytes of prefs.json in a temp folder, and the lines in the log. A store that was
 * never opened works in memory alone; once open() succeeds, flush(), endOfFrame() and the
 * destructor write changes to the file. Round-trip tests therefore close one store in an inner
 * block, or flush it, before a second store reads the same folder. The log is shared by the whole
 * process, so a test that counts error lines depends on it being cleared first. The failure tests
 * break the folder or the process's limits, then undo the damage and check that nothing held in
 * memory was lost.
 */
#include "engine/platform/pref_store.h"

#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::errorLines;
using test::readFile;
using test::TempFolder;
using test::writeFile;

// Finds files by the prefix prefs.json.broken- and ignores the rest of the name. Directory order
// is unspecified, so callers may rely on the count or on the set of contents, but not on which
// file comes first.
std::vector<fs::path> keptBrokenFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) out.push_back(e.path());
    return out;
}

// gtest builds a new fixture object for each test, so every test starts with its own temp folder.
// The log outlives the fixture and has to be reset by hand in SetUp.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogBook::setEcho(false);
        // Without this, error lines logged by an earlier test in the same process would be counted
        // by the exact size checks below.
        LogBook::clear();
    }
    TempFolder folder;
    // The path a store uses after open(folder.path()). Tests that open another folder build their
    // own path.
    fs::path file() const { return folder.path() / "prefs.json"; }
};

// --- Values in memory -------------------------------------------------------------

TEST_F(PrefStoreTest, ReadsMatchExactKeyAndKindElseGiveTheDefault) {
    // Never opened, so this test touches no file.
    PrefStore store;
    store.setInt("star3", 2);
    store.setInt("Star_", 5);
    store.setInt("lvl 1", 1);
    store.setFloat("TotalScore", 12.5f);
    store.setString("ball1", "isAvailable");

    // Where a read should miss, the default is picked so that a wrong hit shows. TotalScore holds
    // 12.5, so a read that converted it would give 12, while the expected answer is the default 4.
    struct IntCase { const char* name; const char* key; int def; int expected; };
    const IntCase ints[] = {
        {"stored int", "star3", 0, 2},
        {"key differing only in case", "Star3", 0, 0},
        {"other stored int", "Star_", 0, 5},
        {"key with its trailing-space family separator", "lvl 1", 0, 1},
        {"same key without the space", "lvl1", 7, 7},
        {"absent key, caller default 1", "levelReached", 1, 1},
        {"float read as int", "TotalScore", 4, 4},
        {"string read as int", "ball1", -1, -1},
    };
    for (const auto& c : ints) EXPECT_EQ(store.getInt(c.key, c.def), c.expected) << c.name;

    // The int star3 holds 2, so converting it would give 2.0; the default 0.5 can only come from a
    // refused read.
    struct FloatCase { const char* name; const char* key; float def; float expected; };
    const FloatCase floats[] = {
        {"stored float", "TotalScore", 0, 12.5f},
        {"int read as float", "star3", 0.5f, 0.5f},
        {"string read as float", "ball1", 0, 0},
        {"absent key", "totalScore", 3, 3},
    };
    for (const auto& c : floats) EXPECT_EQ(store.getFloat(c.key, c.def), c.expected) << c.name;

    struct StringCase { const char* name; const char* key; const char* def; const char* expected; };
    const StringCase strings[] = {
        {"stored string", "ball1", "", "isAvailable"},
        {"int read as string", "star3", "x", "x"},
        {"float read as string", "TotalScore", "", ""},
        {"absent key", "ball2", "none", "none"},
    };
    for (const auto& c : strings) EXPECT_EQ(store.getString(c.key, c.def), c.expected) << c.name;

    // These are the absent keys read above with a default. A getter that inserted its default, as
    // a map's operator[] would insert a value, would make them appear here.
    for (const char* absent : {"Star3", "lvl1", "levelReached", "totalScore", "ball2"})
        EXPECT_FALSE(store.hasKey(absent)) << absent << " was created by a read";
    // Five keys were written, and the many reads since then must not have changed that count.
    EXPECT_EQ(store.dump().size(), 5u);
}

// A key has one value of one kind. The test walks a single key from int to string to float and
// checks after each write that the former kind now yields the default.
TEST_F(PrefStoreTest, WritingAnotherKindReplacesTheValue) {
    PrefStore store;
    store.setInt("k", 1);
    store.setString("k", "one");
    EXPECT_EQ(store.getInt("k", 9), 9);
    EXPECT_EQ(store.getString("k"), "one");
    store.setFloat("k", 1.5f);
    EXPECT_EQ(store.getString("k", "gone"), "gone");
    EXPECT_EQ(store.getFloat("k"), 1.5f);
    auto dump = store.dump();
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0].first, "k");
    // 1.5 is exact in binary, so the stored float and the double in the expected JSON compare
    // equal. A value such as 0.1f would need more care here.
    EXPECT_EQ(dump[0].second, nlohmann::json({{"float", 1.5}}));
}

TEST_F(PrefStoreTest, DumpShowsEveryKeyWithItsKind) {
    PrefStore store;
    store.setInt("coins", 120);
    store.setFloat("TotalScore", 1.0f);
    store.setFloat("nanScore", std::numeric_limits<float>::quiet_NaN());
    store.setString("adss", "seen");
    using nlohmann::json;
    // Listed in the byte order of the keys, which puts the capital T of TotalScore before the
    // lower-case names. NaN is shown as the text "nan", since JSON has no such number and a NaN
    // would not compare equal to itself.
    const std::vector<std::pair<std::string, json>> expected = {
        {"TotalScore", {{"float", 1.0}}},
        {"adss", {{"string", "seen"}}},
        {"coins", {{"int", 120}}},
        {"nanScore", {{"float", "nan"}}},
    };
    EXPECT_EQ(store.dump(), expected);
}

// New keys take nodes kept ahead (PrefStore::kNewKeysKept of them, topped up between
// scenes): the store must hold exactly what was written, whether a key came through a
// kept node or not, whatever its length, and never show a kept node's placeholder.
TEST_F(PrefStoreTest, NewKeysThroughKeptRoomHoldExactlyWhatWasWritten) {
    PrefStore store;
    std::map<std::string, int> written;
    // Writes to the store and to a plain map side by side, so the map is the reference for what
    // the dump must hold. Overwriting star2 changes both in the same way.
    auto write = [&](const std::string& key, int value) {
        store.setInt(key, value);
        written[key] = value;
    };
    // Nine bytes longer than kKeptKeyBytes, to cover a key that outgrows the room a kept node has
    // for its name.
    const std::string longKey(PrefStore::kKeptKeyBytes + 9, 'k');
    // Five more new keys than are kept, with no top-up in between, so the last ones have to be
    // added without a kept node.
    for (int i = 0; i < int(PrefStore::kNewKeysKept) + 5; ++i) write("star" + std::to_string(i), i);
    write(longKey, 7);
    write("0", 11);  // what a placeholder would be called
    // Refills the kept nodes after they were used up, so levelReached goes through the refilled
    // room and not the first batch.
    store.keepRoomForNewKeys(PrefStore::kNewKeysKept);
    write("levelReached", 3);
    write("star2", 40);  // an existing key is overwritten, not added again
    store.setString("adss", "done");
    using nlohmann::json;
    std::vector<std::pair<std::string, json>> expected;
    for (const auto& [key, value] : written)
        if (key != "adss") expected.push_back({key, {{"int", value}}});
    expected.push_back({"adss", {{"string", "done"}}});
    // The map yields sorted keys, but adss was appended at the end. Sorting restores the key order
    // that dump() uses; keys are unique, so the JSON values never decide the order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store.dump(), expected);
    EXPECT_EQ(store.getInt("star2"), 40);
    EXPECT_EQ(store.getInt(longKey), 7);
    EXPECT_EQ(store.getInt("0"), 11);
    // No write used this key, so it could exist only if a kept node's placeholder had leaked into
    // view.
    EXPECT_FALSE(store.hasKey("1"));
}

TEST_F(PrefStoreTest, OnlyARealChangeMakesTheStoreDirty) {
    // Each write runs against a store that was just flushed, so the flag afterwards reflects that
    // one write. Two rows rule out a plain == on floats: NaN differs from itself yet must count as
    // unchanged, and -0 equals 0 yet must count as a change.
    struct Case { const char* name; std::function<void(PrefStore&)> write; bool dirty; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"same int", [](PrefStore& s) { s.setInt("coins", 10); }, false},
        {"same float", [](PrefStore& s) { s.setFloat("score", 0.1f); }, false},
        {"same nan", [&](PrefStore& s) { s.setFloat("nan", nan); }, false},
        {"same string", [](PrefStore& s) { s.setString("ball1", "isAvailable"); }, false},
        {"reads only", [](PrefStore& s) { (void)s.getInt("absent"); (void)s.getString("coins"); }, false},
        {"other int", [](PrefStore& s) { s.setInt("coins", 11); }, true},
        {"-0 over 0", [](PrefStore& s) { s.setFloat("zero", -0.0f); }, true},
        {"same number, other kind", [](PrefStore& s) { s.setFloat("coins", 10.0f); }, true},
        {"default value to an absent key", [](PrefStore& s) { s.setInt("retryad", 0); }, true},
        {"empty string to an absent key", [](PrefStore& s) { s.setString("help5", ""); }, true},
    };
    for (const auto& c : cases) {
        // Declared before the store so that it is destroyed after it: a store left dirty saves in
        // its destructor and still needs the folder then.
        TempFolder dir;
        PrefStore store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_FALSE(store.dirty()) << c.name << ": freshly opened";
        store.setInt("coins", 10);
        store.setFloat("score", 0.1f);
        store.setFloat("nan", nan);
        store.setFloat("zero", 0.0f);
        store.setString("ball1", "isAvailable");
        // Clears the dirty flag set by the five base values. Without a successful flush here,
        // every case would report dirty.
        ASSERT_TRUE(store.flush()) << c.name;
        c.write(store);
        EXPECT_EQ(store.dirty(), c.dirty) << c.name;
    }
}

// flush() returns true only when the values are on disk, so a store with no folder answers false
// even before anything is set. That is not treated as an error: nothing is logged, and the values
// stay readable.
TEST_F(PrefStoreTest, InMemoryStoreNeverReportsSaved) {
    PrefStore store;
    EXPECT_FALSE(store.flush());
    store.setInt("coins", 5);
    store.endOfFrame();
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_TRUE(errorLines().empty());
}

// --- Files -------------------------------------------------------------------------

TEST_F(PrefStoreTest, ValuesSurviveAReopenExactly) {
    // Edge values for the trip through decimal text: the largest, the smallest normal and the
    // smallest denormal floats, both zeros, and the infinities and NaN, which JSON numbers cannot
    // express. 16777217 is 2^24 + 1, which a float cannot hold, so the array really contains
    // 16777216.
    const float kFloats[] = {0.1f,
                             3.4e38f,
                             FLT_MAX,
                             -FLT_MAX,
                             FLT_MIN,
                             std::numeric_limits<float>::denorm_min(),
                             1.0f / 3.0f,
                             16777217.0f,
                             -0.0f,
                             0.0f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    const int kInts[] = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    struct StringCase { const char* name; std::string value; };
    const StringCase kStrings[] = {
        {"empty", ""},
        {"unicode", "\xC3\xA9t\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x8E\x88"},
        {"quotes, backslash, line break, tab", "a\"b\\c\nd\te"},
        {"embedded NUL", std::string("a\0b", 3)},
        {"64-bit date-time text", "-8585866352854775808"},
        {"as long as a value may be", std::string(PrefStore::kMaxStringBytes, 'x')},
    };
    {
        // Lives in its own block, so the values checked below come from the file and not from this
        // object.
        PrefStore store;
        ASSERT_TRUE(store.open(folder.path()));
        for (size_t i = 0; i < std::size(kFloats); ++i) store.setFloat("f" + std::to_string(i), kFloats[i]);
        for (size_t i = 0; i < std::size(kInts); ++i) store.setInt("i" + std::to_string(i), kInts[i]);
        for (const auto& c : kStrings) store.setString(c.name, c.value);
        store.setInt("\xE2\x98\x85 key", 3);
        store.setInt("", 4);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.dirty());
    }
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        // 42 is not in the list, so a key that was lost cannot pass for one that came back.
        float got = store.getFloat("f" + std::to_string(i), 42.0f);
        // Compares bits, not values: NaN == NaN is false, which would fail a correct result, and
        // -0 == 0 is true, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(kFloats[i]))
            << "float " << kFloats[i] << " came back as " << got;
    }
    for (size_t i = 0; i < std::size(kInts); ++i) EXPECT_EQ(store.getInt("i" + std::to_string(i), 42), kInts[i]);
    // The default is a text that no case stores, so the empty string is told apart from a missing
    // key.
    for (const auto& c : kStrings) EXPECT_EQ(store.getString(c.name, "absent"), c.value) << c.name;
    EXPECT_EQ(store.getInt("\xE2\x98\x85 key"), 3);
    EXPECT_EQ(store.getInt("", 0), 4);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PrefStoreTest, FileIsReadableJsonWithAVersion) {
    {
        PrefStore store;
        ASSERT_TRUE(store.open(folder.path()));
        store.setInt("coins", 120);
        store.setFloat("TotalScore", 0.1f);
        store.setString("ball1", "isAvailable");
    }  // saved on the way out
    // Pins the exact layout: keys in sorted order, one value per line, a final line break. The
    // float is written as 0.1, the short text that reads back as the same float, not as the
    // 0.10000000149011612 its double form would give.
    EXPECT_EQ(readFile(file()),
              "{\n"
              "  \"version\": 1,\n"
              "  \"values\": {\n"
              "    \"TotalScore\": {\"float\": 0.1},\n"
              "    \"ball1\": {\"string\": \"isAvailable\"},\n"
              "    \"coins\": {\"int\": 120}\n"
              "  }\n"
              "}\n");
}

TEST_F(PrefStoreTest, BytesThatAreNotUtf8AreSavedAsReplacementCharacters) {
    {
        PrefStore store;
        ASSERT_TRUE(store.open(folder.path()));
        // The byte FF never occurs in valid UTF-8. The literal is split because a hex escape takes
        // every hex digit that follows, and "\xFFb" would be read as one escape.
        store.setString("name", "a\xFF" "b");
        ASSERT_TRUE(store.flush());
    }
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    // EF BF BD is the replacement character U+FFFD in UTF-8. One bad byte becomes three, and its
    // neighbours are untouched.
    EXPECT_EQ(store.getString("name"), "a\xEF\xBF\xBD" "b");
}

TEST_F(PrefStoreTest, EndOfFrameWritesOnlyAfterAChange) {
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    // open() on an empty folder does not create prefs.json, and a frame without changes must not
    // do so either.
    store.endOfFrame();
    EXPECT_FALSE(fs::exists(file())) << "nothing changed, nothing to write";

    store.setInt("coins", 10);
    EXPECT_TRUE(store.dirty());
    store.endOfFrame();
    EXPECT_FALSE(store.dirty());
    // Opened while the first store is still alive, so the value can only have been saved by
    // endOfFrame(), not by a destructor.
    PrefStore reread;
    ASSERT_TRUE(reread.open(folder.path()));
    EXPECT_EQ(reread.getInt("coins"), 10);

    // Removing the file behind the store's back shows whether a quiet frame rewrites it.
    fs::remove(file());
    store.endOfFrame();
    // Writes the value that is already held, which leaves the store clean, so the next frame still
    // has nothing to save.
    store.setInt("coins", 10);
    store.endOfFrame();
    EXPECT_FALSE(fs::exists(file()));
    store.setInt("coins", 11);
    store.endOfFrame();
    EXPECT_FALSE(store.dirty()) << "saved once its write is done";
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(PrefStoreTest, OpenCreatesTheFolder) {
    // Two missing levels, so open() has to create the parent as well.
    fs::path dir = folder.path() / "a" / "b";
    PrefStore store;
    ASSERT_TRUE(store.open(dir));
    EXPECT_TRUE(fs::is_directory(dir));
    store.setInt("coins", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
}

TEST_F(PrefStoreTest, UnusableFolderKeepsTheStoreInMemory) {
    writeFile(folder.path() / "plain-file", "x");
    PrefStore store;
    // A regular file stands where a parent folder is needed. Creating a folder below it fails for
    // every user, root included, unlike a permission test.
    EXPECT_FALSE(store.open(folder.path() / "plain-file" / "prefs"));
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("plain-file"), std::string::npos) << errors[0];
    store.setInt("coins", 3);
    EXPECT_EQ(store.getInt("coins"), 3);
    // After a failed open() the store behaves like one never opened: reads and writes work, and
    // flush() keeps answering false.
    EXPECT_FALSE(store.flush());
}

TEST_F(PrefStoreTest, UnreadableFileIsNeitherLoadedNorOverwritten) {
    fs::create_directory(file());  // a folder where the file should be: reading fails even as root
    PrefStore store;
    // Returns false, unlike a file that reads but does not parse, where open() moves the file
    // aside and returns true. Here the contents are unknown, so the store must not take over the
    // path.
    EXPECT_FALSE(store.open(folder.path()));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("prefs.json"), std::string::npos) << errorLines()[0];
    store.setInt("coins", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_TRUE(keptBrokenFiles(folder.path()).empty());
}

// A FIFO once hung every start in open(); it is refused at once and left alone.
TEST_F(PrefStoreTest, AFileThatIsNotRegularIsNeitherReadNorOverwritten) {
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever. A
    // regression shows up as a hung test rather than a failed check.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    PrefStore store;
    EXPECT_FALSE(store.open(folder.path()));
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("prefs.json: not a regular file"), std::string::npos) << errorLines()[0];
    store.setInt("coins", 3);
    EXPECT_FALSE(store.flush());
    // status() looks at the type without opening the path, so this check cannot block on the FIFO.
    EXPECT_EQ(fs::status(file()).type(), fs::file_type::fifo);
}

// A huge value once made every save rewrite it all: 300 MB took 12 s to load and as long
// to write after every change.
TEST_F(PrefStoreTest, ValuesBeyondTheCapsAreRefusedAndTheOldValueStays) {
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    store.setString("date", "x");
    ASSERT_TRUE(store.flush());
    LogBook::clear();
    // One byte over the cap, 4097. The write is dropped whole, not cut to fit, so the old "x" must
    // survive.
    store.setString("date", std::string(PrefStore::kMaxStringBytes + 1, 'y'));
    store.setInt(std::string(PrefStore::kMaxKeyBytes + 1, 'k'), 1);
    EXPECT_EQ(store.getString("date"), "x");
    EXPECT_EQ(store.dump().size(), 1u);
    // A refused write changes nothing, so it must not cause a save either.
    EXPECT_FALSE(store.dirty());
    auto errors = errorLines();
    // One line for each refused write, in the order of the calls: first the value, then the key.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("prefs: not stored: the value of \"date\" is longer than 4096 bytes"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("prefs: not stored: the key \"kkkk"), std::string::npos) << errors[1];
    store.setString("date", std::string(PrefStore::kMaxStringBytes, 'y'));
    EXPECT_TRUE(store.flush()) << "the cap itself is allowed";
}

TEST_F(PrefStoreTest, UnknownMembersAreIgnored) {
    // Extra members sit at both levels, beside "version" and inside single values. They are
    // skipped as long as exactly one known kind is present; a second known kind makes the file
    // broken, as the next test shows.
    writeFile(file(), R"({"version": 1, "savedBy": "a later build",
                          "values": {"coins": {"int": 7, "note": "x"}, "adss": {"string": "seen", "at": 3}}})");
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    EXPECT_EQ(store.getInt("coins"), 7);
    EXPECT_EQ(store.getString("adss"), "seen");
    EXPECT_TRUE(errorLines().empty());
    EXPECT_TRUE(keptBrokenFiles(folder.path()).empty());
}

TEST_F(PrefStoreTest, BrokenFileIsKeptAsideAndTheStoreStartsOnDefaults) {
    // Here `content` is the whole file and `named` a piece of text the error line must contain, so
    // each case proves which check refused the file.
    struct Case { const char* name; std::string content; const char* named; };
    // Positions are line:column, counted from 1. The cut-short file has 30 characters on its
    // second line, so the error is at 2:31, just past the end. For the nested value the first '['
    // is in column 36, already inside two objects; column 66 is the 31st bracket and so level 33,
    // one above the limit of 32. Range cases sit just past an edge: 2147483648 is one above the
    // largest int, and 1e39 fits a double but not a float.
    const Case cases[] = {
        {"garbage", "garbage\x01\xFF{{", "at 1:1: syntax error"},
        {"empty file", "", "at 1:1: syntax error"},
        {"cut short", "{\"version\": 1,\n \"values\": {\"coins\": {\"int\": 1", "at 2:31: syntax error"},
        {"top level is a list", "[1, 2]", "not an object"},
        {"no version", R"({"values": {}})", "\"version\" is missing"},
        {"other version", R"({"version": 2, "values": {}})", "\"version\" is 2"},
        {"values is a list", R"({"version": 1, "values": []})", "\"values\""},
        {"bare value", R"({"version": 1, "values": {"coins": 5}})", "\"coins\" should be"},
        {"two kinds", R"({"version": 1, "values": {"coins": {"int": 1, "float": 1}}})", "both"},
        {"int holding a fraction", R"({"version": 1, "values": {"coins": {"int": 2.5}}})", "int \"coins\""},
        {"int beyond 32 bits", R"({"version": 1, "values": {"coins": {"int": 2147483648}}})", "32-bit"},
        {"float holding text", R"({"version": 1, "values": {"s": {"float": "abc"}}})", "float \"s\""},
        {"float beyond range", R"({"version": 1, "values": {"s": {"float": 1e39}}})", "out of range"},
        {"string holding a number", R"({"version": 1, "values": {"ball1": {"string": 1}}})", "string \"ball1\""},
        {"string beyond the cap", R"({"version": 1, "values": {"s": {"string": ")" + std::string(4097, 'x') + "\"}}}",
         "string \"s\" is longer than 4096 bytes"},
        {"key beyond the cap", R"({"version": 1, "values": {")" + std::string(257, 'k') + "\": {\"int\": 1}}}",
         "a key is longer than 256 bytes"},
        {"file beyond the cap", R"({"version": 1, "values": {}})" + std::string(kMaxStateFileBytes, ' '),
         "larger than 262144 bytes"},
        {"deep nesting, open", std::string(100000, '['), "at 1:33: nested deeper than 32"},
        // Closed, this once overflowed the stack while the error line was made, on every start.
        {"deep nesting in a value", R"({"version": 1, "values": {"coins": )" + std::string(100000, '[') +
                                        std::string(100000, ']') + "}}",
         "at 1:66: nested deeper than 32"},
        {"number beyond a double", R"({"version": 1, "values": {"coins": {"float": 1e400}}})", "at 1:50: number overflow"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        fs::path path = dir.path() / "prefs.json";
        writeFile(path, c.content);
        // SetUp clears the log once per test, not per case, and each case expects exactly one
        // line.
        LogBook::clear();
        PrefStore store;
        // True although the file was bad: the store is usable and will save. Only a folder or file
        // it cannot work with gives false.
        EXPECT_TRUE(store.open(dir.path())) << c.name;
        EXPECT_TRUE(store.dump().empty()) << c.name;
        // The bad file was moved, not copied, which leaves the path free for the next save.
        EXPECT_FALSE(fs::exists(path)) << c.name;
        auto kept = keptBrokenFiles(dir.path());
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(readFile(kept[0]), c.content) << c.name;
        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(kept[0].filename().string()), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << c.name << ": " << errors[0];
        // The offending content may hold line breaks or control bytes; the report still has to fit
        // on one log line.
        EXPECT_EQ(errors[0].find('\n'), std::string::npos) << c.name;

        store.setInt("coins", 1);
        EXPECT_TRUE(store.flush()) << c.name;
        // The flush above made a new prefs.json. The kept file is the player's only copy of the
        // old data, so its bytes must stay as they were.
        EXPECT_EQ(readFile(kept[0]), c.content) << c.name << ": a save touched the kept file";
    }
}

TEST_F(PrefStoreTest, EveryBrokenStartKeepsItsOwnFile) {
    // All three texts differ, so if two kept files shared a name, one text would be overwritten
    // and missing from the final set. A set also removes any dependence on directory order.
    const std::set<std::string> contents = {"first garbage", "second garbage", "third garbage"};
    for (const auto& content : contents) {
        writeFile(file(), content);
        PrefStore store;
        ASSERT_TRUE(store.open(folder.path()));
    }
    std::set<std::string> kept;
    for (const auto& path : keptBrokenFiles(folder.path())) kept.insert(readFile(path));
    EXPECT_EQ(kept, contents);
    EXPECT_EQ(errorLines().size(), 3u);
}

// --- Failed writes -------------------------------------------------------------------

// Something that makes saving fail and can be undone. Tests run as root here, where a
// read-only folder stops nothing, so the causes that work for root come first.
struct WriteFailure {
    const char* name;
    // False where the cause would have no effect on this user; the test then skips the row instead
    // of expecting a failure that cannot happen.
    bool applies;
    std::function<void(const fs::path& dir)> cause;
    // Must follow `cause`, because it restores what that call recorded or changed.
    std::function<void(const fs::path& dir)> cure;
};

std::vector<WriteFailure> writeFailures() {
    // Static so that both lambdas can use it without a capture and it outlives this call. It holds
    // one saved limit, so two disk-full failures must not overlap.
    static rlimit saved;
    return {
        // The file size limit fails write() part way, as a full disk does.
        {"disk full", true,
         [](const fs::path&) {
             ::signal(SIGXFSZ, SIG_IGN);
             ::getrlimit(RLIMIT_FSIZE, &saved);
             // Starts from the current limits and lowers only the soft one. The hard limit stays,
             // which lets an ordinary user raise the soft limit again. With SIGXFSZ ignored, a
             // write past the limit returns an error instead of killing the process.
             rlimit small = saved;
             // Room for the few small values but not for the 4096-byte string. The limit covers
             // every file this process extends, so it should stay in force only briefly.
             small.rlim_cur = 1024;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const fs::path&) {
             ::setrlimit(RLIMIT_FSIZE, &saved);
             ::signal(SIGXFSZ, SIG_DFL);
         }},
        {"read-only folder", ::geteuid() != 0,
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec); },
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
    };
}

// Causes the failure for its lifetime, so a failed assertion cannot leave it behind.
class Broken {
public:
    // The failure is in effect as soon as construction ends, so everything up to the end of the
    // enclosing block runs under it.
    Broken(const WriteFailure& failure, fs::path dir) : failure_(failure), dir_(std::move(dir)) { failure_.cause(dir_); }
    ~Broken() { failure_.cure(dir_); }
    // A copy would run the cure a second time, and possibly while the original is still meant to
    // be broken.
    Broken(const Broken&) = delete;
    Broken& operator=(const Broken&) = delete;

private:
    // A reference, so the WriteFailure has to outlive this object. In the loop below it does: the
    // range-for keeps the returned vector alive until the loop ends.
    const WriteFailure& failure_;
    fs::path dir_;
};

TEST_F(PrefStoreTest, FailedSaveKeepsTheOldFileAndRetries) {
    // Also exactly kMaxStringBytes, so the store still accepts the value and the failure comes
    // from the write, not from the cap.
    const std::string big(4096, 'b');  // larger than the disk-full limit
    for (const auto& failure : writeFailures()) {
        if (!failure.applies) continue;
        TempFolder dir;
        fs::path path = dir.path() / "prefs.json";
        PrefStore store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("coins", 10);
        ASSERT_TRUE(store.flush()) << failure.name;
        // The exact bytes of the last good save, compared later to prove that a failed save did
        // not touch the file, not even part way.
        const std::string saved = readFile(path);
        LogBook::clear();
        {
            Broken broken(failure, dir.path());
            store.setInt("coins", 20);
            store.setString("big", big);
            EXPECT_FALSE(store.flush()) << failure.name;
            // Repeated frames during an outage must neither add log lines nor drop the pending
            // change.
            for (int frame = 0; frame < 5; ++frame) store.endOfFrame();
            store.setInt("coins", 21);
            store.endOfFrame();
            EXPECT_FALSE(store.flush()) << failure.name;
            EXPECT_TRUE(store.dirty()) << failure.name;
        }
        // Read after the failure was undone, yet still the old bytes: curing the cause does not
        // save anything until the store tries again.
        EXPECT_EQ(readFile(path), saved) << failure.name;
        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u) << failure.name << ": one line per failure streak";
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << failure.name << ": " << errors[0];
        EXPECT_NE(errors[0].find("; the last saved prefs.json is kept, changes stay in memory"), std::string::npos)
            << failure.name << ": " << errors[0];
        EXPECT_TRUE(store.unsaved()) << failure.name;

        // Cured, nothing new: a quiet frame retries by itself once the retry interval has
        // passed since the failure (not before), and then nothing is unsaved.
        store.endOfFrame();
        EXPECT_TRUE(store.dirty()) << failure.name << ": retried before the interval";
        // Makes the retry due at once, so the test need not sleep through the real interval.
        store.setRetryInterval(std::chrono::milliseconds(0));
        store.endOfFrame();
        EXPECT_FALSE(store.dirty()) << failure.name;
        EXPECT_FALSE(store.unsaved()) << failure.name;
        // Back to the normal interval, so the second outage runs under the same timing as the
        // first.
        store.setRetryInterval(PrefStore::kRetryInterval);
        EXPECT_TRUE(store.flush()) << failure.name;
        {
            PrefStore reread;
            ASSERT_TRUE(reread.open(dir.path())) << failure.name;
            // 21 was set after the first failed flush, so the retry must write the latest state
            // and not the one that first failed.
            EXPECT_EQ(reread.getInt("coins"), 21) << failure.name;
            EXPECT_EQ(reread.getString("big"), big) << failure.name;
        }

        // A new failure after a success is a new streak and is logged again.
        {
            // The large string is still in the store and every save writes all values, so even
            // this small change to coins exceeds the limit again.
            Broken broken(failure, dir.path());
            store.setInt("coins", 22);
            store.endOfFrame();
            EXPECT_TRUE(store.dirty()) << failure.name << ": the write has failed by now";
        }
        EXPECT_EQ(errorLines().size(), 2u) << failure.name;
        store.setInt("coins", 23);
        // Saved in the very next frame although the last write just failed: a new change is tried
        // at once, and only quiet frames wait for the retry interval.
        store.endOfFrame();
        EXPECT_FALSE(store.dirty()) << failure.name;
    }
}

// The data folder removed under a running game: the next save makes it again and keeps
// everything. Where it cannot be made, the log says nothing is on disk (it once said "the
// old file is kept") and the store says it is unsaved until a save works.
TEST_F(PrefStoreTest, FolderRemovedWhileRunningIsMadeAgainByTheNextSave) {
    fs::path dir = folder.path() / "data" / "velmora";
    PrefStore store;
    ASSERT_TRUE(store.open(dir));
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());
    // Removes the parent too, so the next save has to create two levels again, not only the last
    // one.
    fs::remove_all(folder.path() / "data");
    store.setInt("gems", 2);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.unsaved());
    EXPECT_TRUE(errorLines().empty());
    {
        PrefStore reread;
        ASSERT_TRUE(reread.open(dir));
        EXPECT_EQ(reread.getInt("coins"), 1) << "what the game held is saved, not only the last change";
        EXPECT_EQ(reread.getInt("gems"), 2);
    }

    fs::remove_all(folder.path() / "data");
    // A plain file now blocks the path, so the folder cannot be created again, even by root.
    writeFile(folder.path() / "data", "a file where the folder was");
    store.setInt("coins", 3);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.unsaved());
    auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The wording differs from the failure test above, where an older prefs.json was still there.
    // With no file on disk, the message must not promise that one is kept.
    EXPECT_NE(errors[0].find("; nothing is saved at " + (dir / "prefs.json").string() + ", changes stay in memory"),
              std::string::npos)
        << errors[0];
    fs::remove(folder.path() / "data");
    // Nothing was set since the failure; an explicit flush() still writes what is pending, without
    // waiting for the retry interval.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.unsaved());
}

// --- Location ----------------------------------------------------------------------

TEST_F(PrefStoreTest, DefaultFolderIsTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv(), which may invalidate the text getenv() returned. Later on `old`
    // serves only to tell a variable that was unset from one that was set but empty.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    // Called between changing and restoring the variable, with the checks placed after the
    // restore, so a failed one cannot leave the changed environment to later tests.
    fs::path got = PrefStore::defaultFolder();
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    // The last empty part adds a trailing separator, and both sides are normalized, so doubled
    // separators do not matter.
    EXPECT_EQ(got.lexically_normal(), (folder.path() / "velmora" / "velmora" / "").lexically_normal());
    // The temp folder started out empty, so the call itself must have created the folders.
    EXPECT_TRUE(fs::is_directory(got));
}

}  // namespace
}  // namespace engine
