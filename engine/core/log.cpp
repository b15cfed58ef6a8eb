#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine>& book() {
    // Room for a long run's lines from the start, so a line logged in play (a milestone
    // at a level's clear) does not move the whole book.
    static std::vector<LogLine> lines = [] {
        std::vector<LogLine> book;
        book.reserve(1024);
        return book;
    }();
    return lines;
}
bool g_echo = true;

void write(LogLine::Level level, const std::string& text) {
    book().push_back({level, text});
    if (g_echo) std::fprintf(stderr, "%s%s\n", level == LogLine::Level::Error ? "error: " : "", text.c_str());
}
}  // namespace

void Log(const std::string& text) { write(LogLine::Level::Info, text); }
void LogError(const std::string& text) { write(LogLine::Level::Error, text); }

const std::vector<LogLine>& LogBook::lines() { return book(); }
void LogBook::clear() { book().clear(); }
void LogBook::setEcho(bool echo) { g_echo = echo; }
bool LogBook::contains(const std::string& text) { return count(text) > 0; }
int LogBook::count(const std::string& text) {
    return static_cast<int>(std::count_if(book().begin(), book().end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
