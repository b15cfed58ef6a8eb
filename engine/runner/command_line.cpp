/*
 * Turns the program's arguments into either a filled CommandLine or one error text. The parse
 * overloads all go through parseAll, which walks a Cursor over the arguments and lets parseOne
 * handle one option at a time, taking that option's value through the same Cursor. The first
 * failure leaves its text in the Cursor and comes back as false through each caller, so parseAll
 * can stop and hand out no options. With a SceneList, scene names are taken and an index must have
 * a scene; with a plain count only the range is checked.
 */
#include "engine/runner/command_line.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <set>

#include "engine/core/scene_list.h"

namespace engine {
namespace {

using Parsed = CommandLineParse;

// Keeps a reference to the arguments, so the vector must outlive it; parseAll creates one for each
// parse. `at` is the argument being read and `seen` holds the options met so far.
struct Cursor {
    Cursor(const std::vector<std::string>& a, int count, const SceneList* list)
        : args(a), sceneCount(count), scenes(list) {}

    const std::vector<std::string>& args;
    int sceneCount;
    const SceneList* scenes;  // null: any index below sceneCount is taken, no names
    size_t at = 0;
    std::set<std::string> seen;
    std::string error;

    // Returns false so that a check can store its text and leave with a single `return fail(...)`.
    bool fail(std::string text) {
        error = std::move(text);
        return false;
    }
    // The value following `flag`; false (with the error set) when there is none.
    bool value(const std::string& flag, std::string& out) {
        // Only a double dash marks a missing value. A single one passes, so `--frames -5` gets as
        // far as the range check and is reported as out of range.
        if (at + 1 >= args.size() || args[at + 1].starts_with("--")) return fail(flag + " needs a value");
        // Stops on the value, not after it, because the loop in parseAll makes the last step. For
        // `--frames 10` at the start, `at` goes from 0 to 1 here and to 2 in the loop.
        out = args[++at];
        if (out.empty()) return fail(flag + " needs a value, got an empty one");
        return true;
    }
    bool path(const std::string& flag, std::optional<std::filesystem::path>& out) {
        std::string v;
        if (!value(flag, v)) return false;
        out = v;
        return true;
    }
    bool number(const std::string& flag, int low, int high, int& out) {
        std::string v;
        if (!value(flag, v)) return false;
        return numberIn(flag, v, low, high, out);
    }
    bool numberIn(const std::string& flag, const std::string& v, int low, int high, int& out) {
        // Wider than the int result, so a number just past the int range still parses and gets the
        // range message with its limits.
        long long n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // An overflowing number is let through here on purpose: from_chars still moves `end` past
        // all its digits, so it fails the range test below instead. "12x" stops at the x and "+5"
        // is not accepted at all, so both end here.
        if (ec == std::errc::invalid_argument || end != v.data() + v.size())
            return fail(flag + ": '" + v + "' is not a whole number");
        // from_chars leaves n at 0 on overflow, which could lie inside the range, so the error
        // code has to be tested as well as n.
        if (ec == std::errc::result_out_of_range || n < low || n > high) {
            // INT_MAX as `high` means no upper limit worth naming: --frames reports "0 or more",
            // while --scene with five scenes reports "0 to 4".
            std::string range = high == INT_MAX ? std::to_string(low) + " or more"
                                                : std::to_string(low) + " to " + std::to_string(high);
            return fail(flag + " " + v + " is out of range (" + range + ")");
        }
        out = static_cast<int>(n);
        return true;
    }
};

// `ext` must be lower case and include the dot, since only the path's own extension is lowered:
// "Shot.PNG" matches ".png".
bool hasExtension(const std::filesystem::path& p, const std::string& ext) {
    std::string e = p.extension().string();
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char.
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ext;
}

// Tells an index from a scene name. "12" and "-1" count as numbers, so "-1" gets the range error
// and not the unknown name one; "-", "1a" and an empty text do not.
bool isWholeNumber(const std::string& v) {
    size_t start = v.starts_with("-") ? 1 : 0;
    return v.size() > start && v.find_first_not_of("0123456789", start) == std::string::npos;
}

bool parseScene(Cursor& c, CommandLine& o) {
    const std::string flag = "--scene";
    // Tested first because the range used below, 0 to sceneCount - 1, would be empty.
    if (c.sceneCount <= 0) return c.fail("--scene: this build has no scenes");
    std::string v;
    if (!c.value(flag, v)) return false;
    // Without a list a name goes on to numberIn and is refused as not a whole number. With one, a
    // value of digits alone is read as an index, never as a name.
    if (c.scenes && !isWholeNumber(v)) {
        std::optional<int> named = c.scenes->indexOf(v);
        if (!named) return c.fail("--scene: '" + v + "' is neither a build index nor the name of a scene");
        o.scene = *named;
        return true;
    }
    if (!c.numberIn(flag, v, 0, c.sceneCount - 1, o.scene)) return false;
    // An index can be within the range and still have no scene in the list. o.scene is already
    // written by then, but parseAll drops the options on failure.
    if (c.scenes && !c.scenes->at(o.scene)) return c.fail("--scene " + v + ": no scene has that build index");
    return true;
}

// Handles the option at c.at and returns with c.at on the last argument it used. A new option
// needs a branch here and a line in usage().
bool parseOne(Cursor& c, CommandLine& o) {
    const std::string flag = c.args[c.at];
    if (!flag.starts_with("--")) return c.fail("unexpected argument '" + flag + "'");
    // insert reports false in `second` when the option is already in the set, so a repeat is
    // refused even if it carries the same value.
    if (!c.seen.insert(flag).second) return c.fail(flag + " is given more than once");

    if (flag == "--data-dir") return c.path(flag, o.dataDir);
    if (flag == "--cache-dir") return c.path(flag, o.cacheDir);
    if (flag == "--scene") return parseScene(c, o);
    if (flag == "--help") {
        o.help = true;
        return true;
    }
    if (flag == "--headless") {
        o.headless = true;
        return true;
    }
    if (flag == "--script") return c.path(flag, o.script);
    if (flag == "--frames") {
        // Goes through a local because o.frames is optional: 0 is a valid count and must stay
        // distinct from an option not given.
        int n = 0;
        if (!c.number(flag, 0, INT_MAX, n)) return false;
        o.frames = n;
        return true;
    }
    if (flag == "--screenshot") {
        if (!c.path(flag, o.screenshot)) return false;
        if (!hasExtension(*o.screenshot, ".png"))
            return c.fail("--screenshot: '" + o.screenshot->string() + "' is not a .png file");
        return true;
    }
    if (flag == "--dump-state") return c.path(flag, o.dumpState);
    if (flag == "--offline") {
        o.offline = true;
        return true;
    }
    if (flag == "--services") {
        std::string v;
        if (!c.value(flag, v)) return false;
        if (v != "none" && !v.starts_with("http://") && !v.starts_with("https://"))
            return c.fail("--services: '" + v + "' is neither none nor an http:// or https:// address");
        o.services = v;
        return true;
    }
    if (flag == "--link-code") {
        std::string v;
        if (!c.value(flag, v)) return false;
        // Counts bytes: 32 are accepted, 33 are not. The message quotes only the first 32, which
        // keeps it short.
        if (v.size() > 32) return c.fail("--link-code: '" + v.substr(0, 32) + "...' is too long for a link code");
        o.linkCode = v;
        return true;
    }
    if (flag == "--ads") {
        std::string v;
        if (!c.value(flag, v)) return false;
        if (v == "fill") o.ads = CommandLine::Ads::Fill;
        else if (v == "nofill") o.ads = CommandLine::Ads::NoFill;
        else return c.fail("--ads: '" + v + "' is neither fill nor nofill");
        return true;
    }
    return c.fail("unknown option " + flag);
}

}  // namespace

namespace {

// The options are returned only after each argument has been accepted, so a caller never sees a
// half-filled set.
Parsed parseAll(const std::vector<std::string>& args, int sceneCount, const SceneList* scenes) {
    // --help wins over everything else, mistakes included: whoever asks gets the usage.
    for (const std::string& a : args) {
        // Looks at values too: `--data-dir --help` gives the help, not a missing value.
        if (a != "--help") continue;
        // A fresh object, so options given beside --help keep their defaults in the result.
        CommandLine help;
        help.help = true;
        return {help, {}};
    }
    Cursor c(args, sceneCount, scenes);
    CommandLine options;
    for (; c.at < args.size(); ++c.at)
        if (!parseOne(c, options)) return {std::nullopt, c.error};
    return {options, {}};
}

// Starts at 1 to leave out the program name; an argc of 0 or 1 gives an empty list, which parses
// to the defaults.
std::vector<std::string> argList(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace

Parsed CommandLine::parse(const std::vector<std::string>& args, int sceneCount) {
    return parseAll(args, sceneCount, nullptr);
}

Parsed CommandLine::parse(int argc, const char* const* argv, int sceneCount) {
    // The temporary list lives until the end of this full expression, so the reference held by the
    // Cursor stays valid for the whole parse.
    return parseAll(argList(argc, argv), sceneCount, nullptr);
}

Parsed CommandLine::parse(const std::vector<std::string>& args, const SceneList& scenes) {
    return parseAll(args, scenes.size(), &scenes);
}

Parsed CommandLine::parse(int argc, const char* const* argv, const SceneList& scenes) {
    return parseAll(argList(argc, argv), scenes.size(), &scenes);
}

// Written by hand, apart from the tables that do the parsing, so a change to the options or the
// script commands has to be repeated here.
std::string CommandLine::usage(const std::string& program) {
    return "usage: " + program +
           " [--data-dir DIR] [--cache-dir DIR] [--scene N] [--headless] [--script FILE]\n"
           "       [--frames N] [--screenshot FILE.png] [--dump-state FILE.json] [--offline] [--ads fill|nofill]\n"
           "       [--services URL|none] [--link-code CODE]\n"
           "  --data-dir DIR        keep the saved progress in DIR (default: the per-user data folder)\n"
           "  --cache-dir DIR       keep the painted art and the sounds in DIR for the next start\n"
           "                        (default: the per-user cache folder)\n"
           "  --scene N|NAME        start in the scene with build index N (default 0, the home screen)\n"
           "                        or the scene named NAME (Demo: the engine's own demo scene)\n"
           "  --headless            no window, no sound, fixed 1/60 s frames as fast as possible\n"
           "  --script FILE         drive the input from FILE, one command a line\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE.png save the last frame\n"
           "  --dump-state FILE     write the game's state as JSON at exit\n"
           "  --offline             the network reads as not reachable\n"
           "  --ads fill|nofill     whether the simulated ad network has ads to show (default fill)\n"
           "  --services URL|none   the game services server (http://HOST:PORT), or none for the\n"
           "                        local stand-in (default: content/services.json's \"server\")\n"
           "  --link-code CODE      sign in to the player of another device with its link code\n"
           "                        (the link screen of that device shows it)\n"
           "  --help                show this and exit\n"
           "script commands, one a line, '#' starts a comment:\n"
           "  frames N | wait S | down X Y | move X Y | up | touch down|move|up X Y\n"
           "  shot DX DY | aim DX DY | tap NAME | online 0|1 | screenshot FILE.png | back\n"
           "  background | foreground | quit | again\n"
           "state dump: scene, frame, prefs, log, errors, shown, texts, counters, bottles, unsaved\n"
           "exit code: 0 done, 2 bad arguments or script (naming the line), 1 internal error\n";
}

}  // namespace engine
