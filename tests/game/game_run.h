#pragma once
// The built game binary (CTest passes its path in VELMORA_BIN) run headless on a
// content folder with a script, on a fresh install (or the one an earlier run left), and
// the state it dumped at the end, with readers for what the cases look at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace game::testing {

struct GameRun {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;  // null when no dump was written

    // --- reading the dump -------------------------------------------------------------
    const nlohmann::json& prefs() const { return field("prefs"); }
    // The object of that name was shown at the end of the run.
    bool shown(const std::string& name) const { return entries("shown", name) > 0; }
    // The text of that name at the end; "<none>" when there is no such text.
    std::string text(const std::string& name) const {
        const nlohmann::json& texts = field("texts");
        return texts.is_object() ? texts.value(name, std::string("<none>")) : std::string("<none>");
    }
    // The log holds that line (once or more).
    bool logged(const std::string& line) const { return count(line) > 0; }
    // How often the log holds that line.
    long count(const std::string& line) const { return entries("log", line); }

  private:
    const nlohmann::json& field(const char* key) const {
        static const nlohmann::json none;
        return dump.is_object() && dump.contains(key) ? dump[key] : none;
    }
    long entries(const char* list, const std::string& entry) const {
        const nlohmann::json& l = field(list);
        return l.is_array() ? static_cast<long>(std::count(l.begin(), l.end(), entry)) : 0;
    }
};

inline std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A fresh folder for the running test, named after it and this process: other builds'
// suites may run the same test at the same time.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                      std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A content folder in `dir` holding one fixture level (a path under the source tree)
// under the file name `levelFile`, and the shipped settings files beside it (menus,
// store, services), which a run reads from the same folder.
inline std::filesystem::path fixtureContent(const std::filesystem::path& dir, const std::filesystem::path& source,
                                            const std::string& fixture, const std::string& levelFile) {
    namespace fs = std::filesystem;
    const fs::path content = dir / "content";
    fs::create_directories(content / "levels");
    fs::copy_file(source / fixture, content / "levels" / levelFile);
    for (const auto& entry : fs::directory_iterator(source / "content"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            fs::copy_file(entry.path(), content / entry.path().filename());
    return content;
}

// How a run starts where it is not the usual fresh install at a chosen scene.
struct RunSetup {
    std::optional<int> scene;       // the build index to start at; none: the game's first screen
    std::filesystem::path content;  // the levels and settings; empty: the binary's own content
    std::string options;            // more of the command line, as it is: "--offline"
    bool keepData = false;          // the data folder the last run left: the same install again
};

// Runs `bin` headless with `script` as `setup` has it; the data folder is `dir`/data,
// emptied first (a fresh install) unless the setup keeps it. The script, the dump and
// the error output are kept in `dir`.
inline GameRun runGame(const std::string& bin, const std::filesystem::path& dir, const std::string& script,
                       const RunSetup& setup) {
    namespace fs = std::filesystem;
    const fs::path scriptFile = dir / "script.txt", dump = dir / "dump.json", err = dir / "stderr.txt",
                   data = dir / "data";
    std::ofstream(scriptFile) << script;
    fs::remove(dump);
    if (!setup.keepData) fs::remove_all(data);
    std::string cmd;
    if (!setup.content.empty()) cmd += "VELMORA_CONTENT=" + shellQuoted(setup.content.string()) + " ";
    cmd += shellQuoted(bin) + " --headless";
    if (setup.scene) cmd += " --scene " + std::to_string(*setup.scene);
    cmd += " --data-dir " + shellQuoted(data.string()) + " --script " + shellQuoted(scriptFile.string()) +
           " --dump-state " + shellQuoted(dump.string());
    if (!setup.options.empty()) cmd += " " + setup.options;
    cmd += " 2> " + shellQuoted(err.string());
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(err);
    if (fs::exists(dump)) r.dump = nlohmann::json::parse(slurp(dump));
    return r;
}

// Runs `bin` headless from build index `scene` with `script`, the levels and settings of
// `content`, on a fresh install (see above).
inline GameRun runGame(const std::string& bin, const std::filesystem::path& dir,
                       const std::filesystem::path& content, int scene, const std::string& script) {
    RunSetup setup;
    setup.scene = scene;
    setup.content = content;
    return runGame(bin, dir, script, setup);
}

}  // namespace game::testing
