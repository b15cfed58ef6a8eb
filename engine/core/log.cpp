#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct Book {
    std::vector<LogLine> lines;
    // Texts with room made ahead, so a line logged in play (a level's clear) takes its
    // text from here instead of the heap; topped up between scenes.
    std::vector<std::string> spareTexts;
};

Book& book() {
    static Book book = [] {
        Book b;
        b.lines.reserve(1024);  // a long run's lines: a line logged in play does not move the book
        return b;
    }();
    return book;
}
bool g_echo = true;

void write(LogLine::Level level, std::string_view text) {
    Book& b = book();
    std::string kept;
    if (!b.spareTexts.empty() && b.spareTexts.back().capacity() >= text.size()) {
        kept = std::move(b.spareTexts.back());
        b.spareTexts.pop_back();
    }
    kept.assign(text);
    b.lines.push_back({level, std::move(kept)});
    if (g_echo)
        std::fprintf(stderr, "%s%.*s\n", level == LogLine::Level::Error ? "error: " : "", static_cast<int>(text.size()),
                     text.data());
}
}  // namespace

void Log(std::string_view text) { write(LogLine::Level::Info, text); }
void LogError(std::string_view text) { write(LogLine::Level::Error, text); }

const std::vector<LogLine>& LogBook::lines() { return book().lines; }
void LogBook::clear() { book().lines.clear(); }
void LogBook::setEcho(bool echo) { g_echo = echo; }
bool LogBook::contains(const std::string& text) { return count(text) > 0; }
int LogBook::count(const std::string& text) {
    const auto& lines = book().lines;
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void LogBook::keepRoom(size_t lines, size_t bytes) {
    Book& b = book();
    b.spareTexts.reserve(lines);
    while (b.spareTexts.size() < lines) {
        std::string text;
        text.reserve(bytes);
        b.spareTexts.push_back(std::move(text));
    }
}

}  // namespace engine
