#include "game/common/content_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

struct TestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ContentFile, LineAndColumnOfAByte) {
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

TEST(ContentFile, ProblemsNameTheSourceAndThePlace) {
    EXPECT_EQ(contentProblem("store.json", "pages[0].price", "missing"),
              "store.json: pages[0].price: missing");
    EXPECT_EQ(contentProblem("store.json", "", "not valid JSON"), "store.json: not valid JSON");
    EXPECT_EQ(memberPlace("", "ads"), "ads");
    EXPECT_EQ(memberPlace("ads", "bannerId"), "ads.bannerId");
    try {
        ContentReader<TestError>("menus.json").fail("dailyGift", "the interval between gifts is zero");
    } catch (const TestError& e) {
        EXPECT_STREQ(e.what(), "menus.json: dailyGift: the interval between gifts is zero");
    }
}

TEST(ContentFile, ReadsTheWholeFileByteForByte) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora_content_file_test_" + std::to_string(::getpid()) + ".json");
    const char raw[] = "{\r\n\"a\": \"\xC3\xA9\"\0}\n";  // a NUL and UTF-8 inside, CRLF kept
    const std::string bytes(raw, sizeof raw - 1);
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    EXPECT_EQ(readContentFile<TestError>(file), bytes);
    std::filesystem::remove(file);
    try {
        readContentFile<TestError>(file);
        FAIL() << "read a file that is gone";
    } catch (const TestError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": cannot be read");
    }
}


// The parser's own prefix and position go; what it says went wrong stays whole, also
// when the text it last read holds a colon.
TEST(ContentFile, SyntaxErrorDetailKeepsTheParsersWholeExplanation) {
    std::string message;
    try {
        const nlohmann::json parsed = nlohmann::json::parse("{\"ads\": {\"banner\": x}}");
        (void)parsed;
    } catch (const nlohmann::json::parse_error& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty());
    const std::string detail = syntaxErrorDetail(message);
    EXPECT_EQ(detail.rfind("syntax error while parsing value", 0), 0u) << detail;
    EXPECT_NE(detail.find("last read: '\"banner\": x'"), std::string::npos) << detail;
    EXPECT_EQ(syntaxErrorDetail("no parser prefix here"), "no parser prefix here");
}

}  // namespace
}  // namespace game
