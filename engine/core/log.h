#pragma once
// The diagnostic log: developer lines, never shown to the player. Every line is kept
// in order in memory (tests and --dump-state read it) and echoed to stderr.
#include <string>
#include <vector>

namespace engine {

struct LogLine {
    enum class Level { Info, Error } level;
    std::string text;
};

void Log(const std::string& text);
void LogError(const std::string& text);

class LogBook {
public:
    static const std::vector<LogLine>& lines();
    static void clear();
    // Tests keep stderr quiet; the lines are still recorded.
    static void setEcho(bool echo);
    static bool contains(const std::string& text);
    static int count(const std::string& text);
};

}  // namespace engine
