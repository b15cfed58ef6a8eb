/*
 * Turns script text into a list of ScriptCommand values or one error naming the line, without
 * playing anything. parseScript cuts the text into lines and drops comments and blanks, split
 * breaks a line into words, and LineParser picks the member for the command word, which checks the
 * arguments and fills in the command. The words are views into the caller's text; what a command
 * keeps is copied into its own string. loadScript puts a size-limited file read in front of this.
 */
#include "engine/runner/script.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/number_text.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 60.0;

// Holds views only, so it must not outlive the script text it was split from.
struct Line {
    std::string_view command;
    std::vector<std::string_view> args;
    std::string_view rest;  // everything after the command, trimmed
};

// Counting '\r' as space lets files with Windows line ends work, since trim then removes it from
// the end of each line. '\n' is absent because parseScript has already cut there.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// "tap Play Again" gives the command "tap", the rest "Play Again" and the args "Play" and "Again".
// Commands that take a name or file use the rest, the others the args.
Line split(std::string_view text) {
    Line out;
    size_t i = 0;
    // Each call moves i past one more word. At the end of the text it returns an empty view, which
    // ends the loop below.
    auto word = [&]() {
        while (i < text.size() && isSpace(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        return text.substr(start, i - start);
    };
    out.command = word();
    // Must come before the arguments are read, while i is still just behind the command word.
    out.rest = trim(text.substr(i));
    for (std::string_view w = word(); !w.empty(); w = word()) out.args.push_back(w);
    return out;
}

std::optional<float> number(std::string_view s) { return engine::parseFloat(s); }

// Empty for anything but a complete int: "3.5", "+3", "7x" and values that overflow are all
// refused.
std::optional<int> wholeNumber(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Parses one non-empty line into `c`; returns the error text, empty on success.
class LineParser {
public:
    LineParser(const Line& l, ScriptCommand& c) : l_(l), c_(c) {}

    std::string parse() {
        const std::string cmd(l_.command);
        // Maps each command word to the member that parses it, matched exactly and with case. A
        // new command needs an entry here, a ScriptOp and a case in ScriptRunner::start.
        static const std::map<std::string, std::string (LineParser::*)()> table = {
            {"frames", &LineParser::frames}, {"wait", &LineParser::wait},
            {"down", &LineParser::down},     {"move", &LineParser::move},
            {"up", &LineParser::up},         {"touch", &LineParser::touch},
            {"shot", &LineParser::shot},     {"aim", &LineParser::aim},
            {"tap", &LineParser::tap},
            {"online", &LineParser::online}, {"screenshot", &LineParser::screenshot},
            {"back", &LineParser::back},             {"background", &LineParser::background},
            {"foreground", &LineParser::foreground},
            {"quit", &LineParser::quit},
            {"again", &LineParser::again},
        };
        auto it = table.find(cmd);
        if (it == table.end()) return "unknown command '" + cmd + "'";
        return (this->*it->second)();
    }

private:
    std::string usage(const char* form) { return std::string(l_.command) + " wants: " + form; }

    std::string frames() {
        c_.op = ScriptOp::Frames;
        std::optional<int> n = l_.args.size() == 1 ? wholeNumber(l_.args[0]) : std::nullopt;
        if (!n || *n < 0) return usage("frames N (a whole number, 0 or more)");
        c_.frames = *n;
        return {};
    }
    std::string wait() {
        c_.op = ScriptOp::Wait;
        std::optional<float> s = l_.args.size() == 1 ? number(l_.args[0]) : std::nullopt;
        if (!s || *s < 0) return usage("wait S (seconds, 0 or more)");
        // Rounds to the nearest frame: 0.5 s gives 30 frames and 0.01 s gives 1, while 0.005 s is
        // 0.3 of a frame and gives none.
        double frames = std::round(double(*s) * kFramesPerSecond);
        // Compared as a double before the cast, because converting a double that does not fit an
        // int is undefined.
        if (frames > INT_MAX) return "wait " + std::string(l_.args[0]) + " is too long";
        c_.frames = static_cast<int>(frames);
        return {};
    }
    // `first` is the number of words ahead of the coordinates: 0 for most commands, 1 for touch,
    // where the phase comes first. So "touch down 10 20" must have exactly 1 + 2 arguments.
    std::string point(ScriptOp op, size_t first, const char* form) {
        c_.op = op;
        if (l_.args.size() != first + 2) return usage(form);
        std::optional<float> x = number(l_.args[first]), y = number(l_.args[first + 1]);
        if (!x || !y) return usage(form);
        c_.point = {*x, *y};
        return {};
    }
    std::string down() { return point(ScriptOp::Down, 0, "down X Y (numbers)"); }
    std::string move() { return point(ScriptOp::Move, 0, "move X Y (numbers)"); }
    std::string shot() { return point(ScriptOp::Shot, 0, "shot DX DY (world units)"); }
    std::string aim() { return point(ScriptOp::Aim, 0, "aim DX DY (world units)"); }
    std::string touch() {
        static const std::map<std::string_view, ScriptOp> phases = {
            {"down", ScriptOp::TouchDown}, {"move", ScriptOp::TouchMove}, {"up", ScriptOp::TouchUp}};
        const char* form = "touch down|move|up X Y";
        // The empty case is tested first, so args[0] is read only when it exists.
        auto it = l_.args.empty() ? phases.end() : phases.find(l_.args[0]);
        if (it == phases.end()) {
            c_.op = ScriptOp::TouchDown;
            return usage(form);
        }
        return point(it->second, 1, form);
    }
    std::string tap() {
        c_.op = ScriptOp::Tap;
        if (l_.rest.empty()) return usage("tap NAME");
        // The name is kept as written, inner spaces included. It cannot contain '#', since
        // parseScript cuts the line there first.
        c_.text = std::string(l_.rest);
        return {};
    }
    std::string online() {
        c_.op = ScriptOp::Online;
        if (l_.args.size() != 1 || (l_.args[0] != "0" && l_.args[0] != "1")) return usage("online 0|1");
        c_.online = l_.args[0] == "1";
        return {};
    }
    std::string screenshot() {
        c_.op = ScriptOp::Screenshot;
        if (l_.rest.empty()) return usage("screenshot FILE.png");
        // Uses the whole rest of the line, so a file name may have spaces, and ignores the case of
        // the extension.
        std::string ext = std::filesystem::path(std::string(l_.rest)).extension().string();
        for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext != ".png") return "screenshot: '" + std::string(l_.rest) + "' is not a .png file";
        c_.text = std::string(l_.rest);
        return {};
    }
    // Shared by the commands without arguments; a stray word is an error, so "up 10 20" does not
    // pass as a plain "up".
    std::string bare(ScriptOp op) {
        c_.op = op;
        if (!l_.args.empty()) return std::string(l_.command) + " takes nothing after it, got '" + std::string(l_.rest) + "'";
        return {};
    }
    std::string up() { return bare(ScriptOp::Up); }
    std::string back() { return bare(ScriptOp::Back); }
    std::string background() { return bare(ScriptOp::Background); }
    std::string foreground() { return bare(ScriptOp::Foreground); }
    std::string quit() { return bare(ScriptOp::Quit); }
    std::string again() { return bare(ScriptOp::Again); }

    const Line& l_;
    ScriptCommand& c_;
};

}  // namespace

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    // The lineNo test lets an empty text through once, which yields no commands and no error. A
    // newline at the very end does not start another line.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        // The last line may lack a newline. npos + 1 would wrap to 0 and read the same text
        // forever, so that case empties the text instead.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);

        std::string_view content = trim(raw.substr(0, raw.find('#')));
        if (content.empty()) continue;
        ScriptCommand c;
        // Blank and comment lines were counted too, so the number matches what an editor shows.
        c.line = lineNo;
        // The temporary Line lives until the end of this statement, long enough for the reference
        // LineParser keeps.
        std::string error = LineParser(split(content), c).parse();
        if (!error.empty()) {
            // Drops the commands parsed so far, so a failed script cannot be run in part.
            out.commands.clear();
            out.error = "script:" + std::to_string(lineNo) + ": " + error;
            return out;
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptParse loadScript(const std::filesystem::path& file) {
    FileReadResult read = readWholeFile(file, kMaxScriptBytes);
    switch (read.status) {
        case FileReadResult::Status::Ok: return parseScript(read.content);
        // These errors carry no line number, as no line was read. For a missing file the text is
        // built from the path; the other failures bring their own.
        case FileReadResult::Status::Missing: return {{}, "script: cannot read " + file.string()};
        default: return {{}, "script: cannot read " + read.error};
    }
}

}  // namespace engine
