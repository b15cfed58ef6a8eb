/*
 * Checks how content problems are worded and how a content file is read. A problem is source,
 * place and message joined by ": ", and the same text reaches a caller through the exception type
 * given as template argument. The reading test writes a temporary file, compares it byte for byte,
 * then deletes it to reach the failure path.
 */
#include "game/common/content_file.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace game {
namespace {

struct TestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ContentFile, ProblemsNameTheSourceAndThePlace) {
    EXPECT_EQ(contentProblem("store.json", "pages[0].price", "missing"),
              "store.json: pages[0].price: missing");
    // An empty place drops its separator too, so no ": : " appears.
    EXPECT_EQ(contentProblem("store.json", "", "not valid JSON"), "store.json: not valid JSON");
    // Found by fuzzing: a member named "descriptio\n" split the error over two lines.
    EXPECT_EQ(contentProblem("services.json", "gameServices.a[0].descriptio\n\r\t\x01\x7f", "unknown member"),
              "services.json: gameServices.a[0].descriptio\\n\\r\\t\\x01\\x7f: unknown member");
    // At the top level there is no parent, hence no leading dot.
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
    // sizeof counts the literal's closing NUL, so one is taken off. Without a length the string
    // would end at the NUL inside the text.
    const std::string bytes(raw, sizeof raw - 1);
    {
        // The inner block closes the stream, which flushes the bytes before the file is read.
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


}  // namespace
}  // namespace game
