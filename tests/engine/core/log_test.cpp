#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Lines logged in play take their text from room kept ahead (LogBook::keepRoom): each
// line must read back exactly as written, whether it fit the kept room or not, and a
// kept text must never carry an earlier line's words.
TEST(LogBook, LinesInKeptRoomReadBackExactly) {
    LogBook::setEcho(false);
    LogBook::clear();
    const std::string exact(LogBook::kLineBytes, 'x'), longer(LogBook::kLineBytes + 1, 'y');
    const std::vector<std::string> written = {"a first, longer line of the level", "", "short", exact, longer, "b"};
    LogBook::keepRoom(3);
    for (const std::string& text : written) Log(text);
    LogBook::keepRoom(3);
    LogError("after a top-up");
    ASSERT_EQ(LogBook::lines().size(), written.size() + 1);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(LogBook::lines()[i].text, written[i]) << "line " << i;
        EXPECT_EQ(LogBook::lines()[i].level, LogLine::Level::Info);
    }
    EXPECT_EQ(LogBook::lines().back().text, "after a top-up");
    EXPECT_EQ(LogBook::lines().back().level, LogLine::Level::Error);
    LogBook::clear();
}

}  // namespace
}  // namespace engine
