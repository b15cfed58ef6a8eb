#include "engine/core/json_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonText, ReadsWhatTheLimitsAllow) {
    JsonText j = readJsonText(R"({"a": [1, 2.5, "x[{", {"b": null}], "c": true})");
    ASSERT_TRUE(j.ok()) << j.problem;
    EXPECT_EQ(j.value["a"][2], "x[{");
    EXPECT_TRUE(readJsonText(nested(kMaxJsonDepth)).ok()) << "exactly the limit";
    EXPECT_TRUE(readJsonText("[\"\\\"[[[[\"]", 2).ok()) << "brackets after an escaped quote are still text";
}

// Each refusal names the place and the problem; none throws, none recurses.
TEST(JsonText, RefusesWithThePlaceAndTheProblem) {
    struct Case {
        const char* name;
        std::string text;
        std::string place;
        std::string problem;  // its start
    };
    const std::vector<Case> cases = {
        {"one level too deep", nested(kMaxJsonDepth + 1), "1:33", "nested deeper than 32 arrays and objects"},
        {"deep enough to overflow any stack", nested(200000), "1:33", "nested deeper than 32"},
        {"objects count too", std::string(40, '{'), "1:33", "nested deeper than 32"},
        {"depth on a later line", "[\n" + nested(40), "2:32", "nested deeper than 32"},
        {"number beyond a double", "{\"x\":\n  1e400}", "2:7", "number overflow parsing '1e400'"},
        {"negative beyond a double", "[-1e999]", "1:7", "number overflow parsing '-1e999'"},
        {"syntax", "{\"a\": x}", "1:7", "syntax error while parsing value - invalid literal; last read: '\"a\": x'"},
        {"empty", "", "1:1", "syntax error while parsing value - unexpected end of input"},
        {"trailing text", "{} {}", "1:4", "syntax error while parsing value - unexpected '{'"},
        {"not UTF-8", "[\"\xff\"]", "1:3", "syntax error while parsing value - invalid string: ill-formed UTF-8"},
    };
    for (const Case& c : cases) {
        JsonText j = readJsonText(c.text);
        EXPECT_FALSE(j.ok()) << c.name;
        EXPECT_EQ(j.place, c.place) << c.name;
        EXPECT_EQ(j.problem.rfind(c.problem, 0), 0u) << c.name << "\n  expected: " << c.problem << "...\n  got: " << j.problem;
        EXPECT_TRUE(j.value.is_null()) << c.name << ": nothing half-read is handed out";
    }
}

TEST(JsonText, LineAndColumnOfAByte) {
    struct Case {
        std::string text;
        size_t byte;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"{x}", 0, "1:1"},       // nothing read yet
        {"{x}", 1, "1:1"},       // the first byte
        {"{x}", 2, "1:2"},
        {"{\n}", 2, "1:2"},      // on the newline itself
        {"{\n}", 3, "2:1"},      // the first byte after a newline
        {"{\n\n  x", 6, "3:3"},
        {"{\r\n}", 4, "2:1"},    // CRLF ends a line too
        {"{", 99, "1:2"},        // past the end: where the text stops
    };
    for (const Case& c : cases)
        EXPECT_EQ(lineAndColumn(c.text, c.byte), c.expected) << c.text << " @" << c.byte;
}

// The parser's own prefix and position go; what it says went wrong stays whole, also
// when the text it last read holds a colon.
TEST(JsonText, ErrorDetailKeepsTheParsersWholeExplanation) {
    JsonText j = readJsonText("{\"ads\": {\"banner\": x}}");
    EXPECT_EQ(j.problem.rfind("syntax error while parsing value", 0), 0u) << j.problem;
    EXPECT_NE(j.problem.find("last read: '\"banner\": x'"), std::string::npos) << j.problem;
    EXPECT_EQ(jsonErrorDetail("[json.exception.type_error.302] type must be number, but is null"),
              "type must be number, but is null");
    EXPECT_EQ(jsonErrorDetail("no parser prefix here"), "no parser prefix here");
}

}  // namespace
}  // namespace engine
