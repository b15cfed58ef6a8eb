#pragma once
// The game's command line, which tests and tools rely on:
//
//   velmora [--data-dir DIR] [--cache-dir DIR] [--scene N] [--headless] [--script FILE] [--frames N]
//           [--screenshot FILE.png] [--dump-state FILE.json] [--offline] [--ads fill|nofill]
//   velmora --help
//
// --scene takes a build index or, given the scene list, a scene's name (scenes outside
// the game's numbered order, such as the engine's "Demo", are reached by name).
//
// Parsing is strict, so a typo in a test's or tool's arguments fails loudly instead of
// running something else: an unknown option, a missing or empty value, a number that is
// not a whole decimal number or out of range, a screenshot that is not a .png, an option
// given twice or a stray argument is an error naming the argument (the program then
// prints the usage and exits with 2). Values never start with "--", so a forgotten value
// is reported as missing rather than eating the next option.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneList;
struct CommandLineParse;

struct CommandLine {
    enum class Ads { Fill, NoFill };

    std::optional<std::filesystem::path> dataDir;  // else the platform's per-user folder
    std::optional<std::filesystem::path> cacheDir; // else the platform's per-user cache folder
    int scene = 0;                                 // build index started
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<int> frames;  // frames to run in all; see app/main.cpp for the ends of a run
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dumpState;
    bool offline = false;
    Ads ads = Ads::Fill;
    // The services server ("http://HOST:PORT"); "none" for the local stand-in whatever
    // content services.json says; unset: what services.json says.
    std::optional<std::string> services;
    std::optional<std::string> linkCode;  // sign in with another device's link code
    bool help = false;  // --help: print the usage and exit with 0, whatever else is given

    // `args` without the program name. Valid build indices are 0 .. sceneCount - 1.
    static CommandLineParse parse(const std::vector<std::string>& args, int sceneCount);
    static CommandLineParse parse(int argc, const char* const* argv, int sceneCount);
    // Against the real list: an index must have a scene, and a scene's name is taken too.
    static CommandLineParse parse(const std::vector<std::string>& args, const SceneList& scenes);
    static CommandLineParse parse(int argc, const char* const* argv, const SceneList& scenes);
    static std::string usage(const std::string& program = "velmora");
};

struct CommandLineParse {
    std::optional<CommandLine> options;  // set on success
    std::string error;                   // otherwise: what is wrong, naming the argument
};

}  // namespace engine
