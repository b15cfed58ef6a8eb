/*
 * Checks how the state of a run becomes JSON and reaches a file. makeStateDump() puts the parts
 * supplied by the host, the log, the scene and the frame under fixed keys, and writeStateDump()
 * saves the result and returns an error text, empty on success. plainPrefValue() is tested apart
 * from them; it strips the type tag from a stored preference.
 */
#include "engine/runner/state_dump.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(StateDump, HoldsEveryPartUnderItsKey) {
    StateDumpParts parts;
    parts.prefs = {{"coins", 110}, {"Sound", 1.5}, {"Ballno", "3"}};
    parts.shown = {"LevelContinue", "Canvas"};
    parts.texts = {{"LevelcontinuesBallTxt", "LEVEL 4"}};
    parts.counters = {{"lifeTotal", 2}, {"BottleTotal", 0}, {"GameOver", false}, {"timeLeft", 12.5}};
    // The array is asked for by name because the JSON library reads a brace list of pairs that
    // start with strings as an object. The position stays an array, since its first element is a
    // number.
    parts.bottles = json::array({{{"name", "B3"}, {"position", {9.5, -0.4}}, {"onScreen", false}}});
    parts.unsaved = true;
    const std::vector<LogLine> log = {
        {LogLine::Level::Info, "Left"}, {LogLine::Level::Error, "no scene named Menu"}, {LogLine::Level::Info, "Ball5"}};

    json d = makeStateDump(5, 300, parts, log);

    EXPECT_EQ(d["scene"], 5);
    EXPECT_EQ(d["frame"], 300);
    EXPECT_EQ(d["prefs"], parts.prefs);
    EXPECT_EQ(d["log"], json({"Left", "no scene named Menu", "Ball5"}));
    // Error lines are copied here and also keep their place in "log", so the sequence of events
    // stays whole.
    EXPECT_EQ(d["errors"], json({"no scene named Menu"}));
    EXPECT_EQ(d["shown"], json({"LevelContinue", "Canvas"}));
    EXPECT_EQ(d["texts"], json({{"LevelcontinuesBallTxt", "LEVEL 4"}}));
    EXPECT_EQ(d["counters"], parts.counters);
    EXPECT_EQ(d["bottles"], parts.bottles);
    EXPECT_EQ(d["unsaved"], true);
}

TEST(StateDump, EmptyPartsAreEmptyObjectsAndArrays) {
    StateDumpParts parts;
    parts.prefs = nullptr;  // a host that had nothing to say
    json d = makeStateDump(0, 0, parts, {});
    struct Case {
        const char* key;
        json expected;
    };
    const Case cases[] = {{"scene", 0},
                          {"frame", 0},
                          {"prefs", json::object()},
                          {"log", json::array()},
                          {"errors", json::array()},
                          {"shown", json::array()},
                          {"texts", json::object()},
                          {"counters", json::object()},
                          {"bottles", json::array()},
                          {"unsaved", false}};
    for (const Case& c : cases) EXPECT_EQ(d[c.key], c.expected) << c.key;
    // Ties the table to the dump: a key added to the dump without a row here makes the sizes
    // differ.
    EXPECT_EQ(d.size(), std::size(cases));
}

TEST(StateDump, PreferencesInFileFormBecomePlainValues) {
    struct Case {
        json fileForm, plain;
    };
    // Only an object with a single type key is unwrapped. A bare 7 and an object with two keys
    // come back unchanged, and "inf" stays a string because JSON has no number for infinity.
    const Case cases[] = {
        {{{"int", 3}}, 3},
        {{{"float", 0.5}}, 0.5},
        {{{"string", "2024-01-01"}}, "2024-01-01"},
        {{{"float", "inf"}}, "inf"},
        {7, 7},
        {{{"int", 1}, {"float", 2}}, {{"int", 1}, {"float", 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(plainPrefValue(c.fileForm), c.plain) << c.fileForm.dump();
}

TEST(StateDump, WrittenFileParsesBack) {
    test::TempFolder folder;
    StateDumpParts parts;
    parts.texts = {{"Text", "broken \xff byte"}};  // never throws on text that is not UTF-8
    json d = makeStateDump(1, 2, parts, {{LogLine::Level::Info, "line \xc3"}});
    ASSERT_EQ(writeStateDump(folder.path() / "s.json", d), "");

    json back = json::parse(test::readFile(folder.path() / "s.json"));
    EXPECT_EQ(back["scene"], 1);
    EXPECT_EQ(back["frame"], 2);
    // The three bytes are U+FFFD, the replacement character, in UTF-8. It takes the place of 0xff,
    // which UTF-8 never uses, and below of 0xc3, which opens a two-byte sequence that the text
    // ends without finishing.
    EXPECT_EQ(back["texts"]["Text"], "broken \xef\xbf\xbd byte");
    EXPECT_EQ(back["log"][0], "line \xef\xbf\xbd");
}

TEST(StateDump, UnwritableFileIsAnErrorNamingIt) {
    test::TempFolder folder;
    // The folder "missing" is not created, so the file can't be opened for writing.
    std::filesystem::path file = folder.path() / "missing" / "s.json";
    std::string error = writeStateDump(file, makeStateDump(0, 0, {}, {}));
    EXPECT_NE(error.find("cannot write " + file.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
