#pragma once
// The diagnostic log: developer lines, never shown to the player. Every line is kept
// in order in memory (tests and --dump-state read it) and echoed to stderr.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LogLine {
    enum class Level { Info, Error } level;
    std::string text;
};

void Log(std::string_view text);
void LogError(std::string_view text);

class LogBook {
public:
    static const std::vector<LogLine>& lines();
    static void clear();
    // Tests keep stderr quiet; the lines are still recorded.
    static void setEcho(bool echo);
    static bool contains(const std::string& text);
    static int count(const std::string& text);
    // Room for `lines` more lines of up to `bytes` each, so logging them allocates
    // nothing but the book's own growth (reserved for a long run). The engine keeps
    // kLinesKept between scenes.
    static constexpr size_t kLinesKept = 16, kLineBytes = 128;
    static void keepRoom(size_t lines = kLinesKept, size_t bytes = kLineBytes);
};

}  // namespace engine
