#pragma once
// The built game binary (CTest passes its path in VELMORA_BIN) run headless on a
// content folder with a script, on a fresh install, and the state it dumped at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace game::testing {

struct GameRun {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;  // null when no dump was written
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

// Runs `bin` headless from build index `scene` with `script`, the levels and settings of
// `content`, and a data folder of its own that starts empty (a fresh install). The
// script, the dump and the error output are kept in `dir`.
inline GameRun runGame(const std::string& bin, const std::filesystem::path& dir,
                       const std::filesystem::path& content, int scene, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path scriptFile = dir / "script.txt", dump = dir / "dump.json", err = dir / "stderr.txt",
                   data = dir / "data";
    std::ofstream(scriptFile) << script;
    fs::remove(dump);
    fs::remove_all(data);
    const std::string cmd = "VELMORA_CONTENT=" + shellQuoted(content.string()) + " " + shellQuoted(bin) +
                            " --headless --scene " + std::to_string(scene) + " --data-dir " +
                            shellQuoted(data.string()) + " --script " + shellQuoted(scriptFile.string()) +
                            " --dump-state " + shellQuoted(dump.string()) + " 2> " +
                            shellQuoted(err.string());
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(err);
    if (fs::exists(dump)) r.dump = nlohmann::json::parse(slurp(dump));
    return r;
}

}  // namespace game::testing
