// End to end: the built game binary, run as tests and tools run it. CTest passes its
// path in VELMORA_BIN; without it, the velmora beside this test binary.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using nlohmann::json;

// What one run of the game leaves for a test to judge. exitCode stays -1 unless the shell exited
// normally, so it matches none of the codes the tests expect (0, 1 or 2). err is the whole of
// stderr.
struct Outcome {
    int exitCode = -1;
    std::string err;
};

// Makes one literal shell word out of s. Inside single quotes only the quote itself is special, so
// it is written as close, escaped quote, reopen: it's becomes 'it'\''s'. An empty argument becomes
// '' and is still passed on as an argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each test starts the real binary as a child process through run() and then reads the files it
// left. Script files go in through write() before the run; dumps come back through readJson()
// after it.
class VelmoraRun : public ::testing::Test {
protected:
    void SetUp() override {
        // An absolute path is needed here: the existence check below uses the test's own working
        // folder, while run() changes to the temporary folder before starting the binary.
        const char* bin = std::getenv("VELMORA_BIN");
        // With an error code read_symlink does not throw; it returns an empty path, and the name
        // tried is then plain "velmora".
        std::error_code ec;
        bin_ = bin ? bin : (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "velmora").string();
        // Building this test does not build the game; a targeted build may not have it.
        if (!std::filesystem::exists(bin_)) GTEST_SKIP() << "velmora is not built: " << bin_;
    }

    // Runs in the test's folder, with the preferences kept there too.
    Outcome run(const std::vector<std::string>& args, bool ownDataDir = true) {
        // The cd comes first, so relative names in the arguments, the data folder and the two
        // redirected files all land in the temporary folder. With && the game is not started if
        // the cd fails.
        std::string cmd = "cd " + shellQuoted(dir_.path().string()) + " && " + shellQuoted(bin_);
        // Turned off by tests that give their own --data-dir or want the bare command line.
        // Several runs in one test share this folder, so preferences saved by one are there for
        // the next.
        if (ownDataDir) cmd += " --data-dir data";
        for (const auto& a : args) cmd += " " + shellQuoted(a);
        // Both files are truncated by each run, so a test sees the output of its latest run only.
        cmd += " >out.txt 2>err.txt";
        int status = std::system(cmd.c_str());
        Outcome r;
        // std::system gives a wait status, not an exit code; WEXITSTATUS has a meaning only when
        // WIFEXITED holds.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = test::readFile(dir_.path() / "err.txt");
        return r;
    }
    void write(const std::string& name, const std::string& text) { test::writeFile(dir_.path() / name, text); }
    // Throws on text that is not JSON, which GoogleTest reports as a failure of the test.
    json readJson(const std::string& name) { return json::parse(test::readFile(dir_.path() / name)); }

    std::string bin_;
    // GoogleTest builds a new fixture for every test, so files are shared between the runs of one
    // test but not between tests.
    test::TempFolder dir_;
};

TEST_F(VelmoraRun, HeadlessFramesWriteTheStateDump) {
    Outcome r = run({"--headless", "--frames", "10", "--dump-state", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json d = readJson("s.json");
    EXPECT_EQ(d["scene"], 0);
    EXPECT_EQ(d["frame"], 10);
    // d is not const, so looking up a missing key adds a null instead of being undefined; the type
    // check then fails and names the key.
    for (const char* key : {"prefs", "texts", "counters"}) EXPECT_TRUE(d[key].is_object()) << key;
    for (const char* key : {"log", "errors", "shown"}) EXPECT_TRUE(d[key].is_array()) << key;
    EXPECT_EQ(d["errors"], json::array()) << d["errors"].dump();
    EXPECT_EQ(d["unsaved"], false);
}

// A data folder that cannot be made (its parent is a file): the run goes on in memory and
// the dump says that what it holds is not on disk.
TEST_F(VelmoraRun, TheDumpSaysWhenTheGameCouldNotSave) {
    write("file", "x");
    Outcome r = run({"--data-dir", "file/data", "--headless", "--frames", "10", "--dump-state", "s.json"}, false);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json d = readJson("s.json");
    EXPECT_EQ(d["unsaved"], true) << d["log"].dump();
}

TEST_F(VelmoraRun, BadArgumentsExitWithTwoAndTheUsage) {
    // The second element labels the failure messages, so each case needs at least two arguments.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--frames", "ten"}, {"--headless", "--bogus"}, {"--headless", "--scene", "9999"},
        {"--headless", "--frames"},        {"--headless", "stray"},   {"--headless", "--ads", "maybe"},
    };
    for (const auto& args : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_NE(r.err.find("usage: velmora"), std::string::npos) << args[1] << ": " << r.err;
    }
}

TEST_F(VelmoraRun, UnknownScriptCommandExitsWithTwoNamingTheLine) {
    write("play.txt", "frames 2\n# aim\njump 3\nframes 2\n");
    Outcome r = run({"--headless", "--script", "play.txt", "--dump-state", "s.json"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script:3: unknown command 'jump'"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "s.json")) << "a script that does not parse runs nothing";
}

TEST_F(VelmoraRun, MissingScriptFileExitsWithTwo) {
    Outcome r = run({"--headless", "--script", "nowhere.txt"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script: cannot read nowhere.txt"), std::string::npos) << r.err;
}

// These once hung for ever (a FIFO, an endless device) or ended as an internal error.
TEST_F(VelmoraRun, AScriptThatIsNotARegularFileExitsWithTwoAtOnce) {
    std::filesystem::create_directory(dir_.path() / "folder");
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here. run() has no time limit, so a game that opened it that way would hang this test rather
    // than fail it.
    ASSERT_EQ(::mkfifo((dir_.path() / "fifo").c_str(), 0600), 0);
    // A std::string, not a const char*, so that it can be joined into the expected message below.
    for (const std::string script : {"folder", "/dev/zero", "fifo"}) {
        Outcome r = run({"--headless", "--script", script});
        EXPECT_EQ(r.exitCode, 2) << script << ": " << r.err;
        EXPECT_NE(r.err.find("script: cannot read " + script + ": not a regular file"), std::string::npos) << r.err;
    }
}

TEST_F(VelmoraRun, ScriptDecidesTheEndOfAHeadlessRun) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> extra;
        int frames;
    };
    // The frames add up at 60 a second: in the first case 3, then one each for down, move and up,
    // then 6 for wait 0.1, which makes 12. background, foreground and online take none, so the
    // last case is its three single frames.
    const Case cases[] = {
        {"script end", "frames 3\ndown 10 10\nmove 20 10\nup\nwait 0.1\n", {}, 12},
        {"quit", "frames 2\nquit\nframes 50\n", {}, 2},
        {"--frames stops a longer script", "frames 100\n", {"--frames", "7"}, 7},
        {"--frames runs on after a shorter script", "frames 2\n", {"--frames", "5"}, 5},
        {"background and back", "frames 1\nbackground\nframes 1\nforeground\nonline 0\nframes 1\n", {}, 3},
    };
    for (const Case& c : cases) {
        write("play.txt", c.script);
        std::vector<std::string> args = {"--headless", "--script", "play.txt", "--dump-state", "s.json"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Outcome r = run(args);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        EXPECT_EQ(readJson("s.json")["frame"], c.frames) << c.name;
    }
}

// Width and height from a PNG's header; {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature, then the header chunk's length and type (4 bytes
    // each), so the width is at byte 16 and the height at 20. Both are read only if 24 bytes are
    // there.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        // Most significant byte first. The cast matters where char is signed: 720 is 00 00 02 D0,
        // and D0 would be sign-extended, turning the result into -48.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_F(VelmoraRun, ScreenshotsAreCanvasSizedPngs) {
    write("play.txt", "frames 1\nscreenshot mid.png\nframes 1\n");
    Outcome r = run({"--headless", "--script", "play.txt", "--screenshot", "end.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Two ways to a picture: mid.png comes from the script's command during the run, end.png from
    // the command line option.
    for (const char* file : {"mid.png", "end.png"})
        EXPECT_EQ(pngSize(test::readFile(dir_.path() / file)), std::make_pair(1280, 720)) << file;
}

// The first start paints the art and keeps it in the cache folder; the next reads it. Both
// play the same: the same state, the same pixels on the screen.
TEST_F(VelmoraRun, ARunWithTheArtCachedPlaysAndLooksAsTheOneThatPaintedIt) {
    write("play.txt", "frames 2\ntap Levelplay\nframes 5\nshot -2 -1\nframes 60\nscreenshot shot.png\n");
    std::string dumps[2], shots[2];
    for (int i = 0; i < 2; ++i) {
        Outcome r = run({"--headless", "--cache-dir", "cache", "--scene", "3", "--script", "play.txt", "--dump-state",
                         "s.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Read before the next pass, which writes the same two file names again.
        dumps[i] = test::readFile(dir_.path() / "s.json");
        shots[i] = test::readFile(dir_.path() / "shot.png");
        std::error_code ec;
        // Only the preferences go, so the second run starts from the same state as the first; the
        // cache folder stays for it to read.
        std::filesystem::remove_all(dir_.path() / "data", ec);
        size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "cache"))
            files += e.path().filename().string().starts_with("art-") && e.path().extension() == ".cache";
        // One file after the second run as well: it must not add another under a different name.
        EXPECT_EQ(files, 1u) << "run " << i;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Compared inside EXPECT_TRUE so that a difference does not print the bytes of two PNGs.
    EXPECT_TRUE(shots[0] == shots[1]) << "the screenshots differ";
}

TEST_F(VelmoraRun, TapOnAButtonNotShownExitsWithTwoNamingTheLine) {
    write("play.txt", "frames 1\ntap NoSuchButton\n");
    Outcome r = run({"--headless", "--script", "play.txt", "--dump-state", "s.json"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script:2: tap NoSuchButton: no shown button on an object named NoSuchButton"),
              std::string::npos)
        << r.err;
    // Unlike an unknown command, a missing button is found only while the script plays. The frame
    // before the tap has run by then, and the dump holds it.
    EXPECT_EQ(readJson("s.json")["frame"], 1) << "the state of a failed run is still written";
}

// True when an element equals item as a whole; part of a log line does not match. An empty or null
// list gives false.
bool has(const json& list, const std::string& item) {
    for (const auto& v : list)
        if (v == item) return true;
    return false;
}

// The engine's demo scene through the real binary: a tap by name opens the pop-up, the
// back key closes it again, and the bodies' contacts are in the log.
TEST_F(VelmoraRun, DemoSceneTapByNameAndBackKeyChangeTheDump) {
    struct Case {
        const char* name;
        std::string script;
        bool popupShown;
    };
    // Every case is a new process that plays from the start, so each script repeats the steps
    // before it. The 120 frames (2 seconds) come first because the contacts checked below must be
    // in the log in all three cases.
    const Case cases[] = {
        {"before", "frames 120\n", false},
        {"tap DemoInfo", "frames 120\ntap DemoInfo\n", true},
        {"then the back key", "frames 120\ntap DemoInfo\nback\n", false},
    };
    for (const Case& c : cases) {
        write("play.txt", c.script);
        Outcome r = run({"--headless", "--scene", "Demo", "--script", "play.txt", "--dump-state", "s.json"});
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        json d = readJson("s.json");
        EXPECT_EQ(has(d["shown"], "DemoInfoPopup"), c.popupShown) << c.name << ": " << d["shown"].dump();
        EXPECT_EQ(has(d["shown"], "DemoRestBar"), c.popupShown) << c.name;
        EXPECT_TRUE(has(d["shown"], "DemoLaunch")) << c.name;
        EXPECT_TRUE(has(d["log"], "demo: Ball begin Ground")) << c.name << ": " << d["log"].dump();
        EXPECT_TRUE(has(d["log"], "demo: Crate begin Shelf")) << c.name;
        if (c.popupShown) {
            EXPECT_EQ(d["texts"]["DemoInfoTitle"], "PHYSICS DEMO");
        } else {
            // contains() looks without adding the key, and shows that a closed pop-up's text is
            // left out of the dump, not just emptied.
            EXPECT_FALSE(d["texts"].contains("DemoInfoTitle")) << c.name;
        }
    }
}

TEST_F(VelmoraRun, DemoLaunchReachesTheGoal) {
    // wait 3 is 180 frames, the time the launched puck has to reach the goal before the script,
    // and with it the run, ends.
    write("play.txt", "frames 10\ntap DemoLaunch\nwait 3\n");
    Outcome r = run({"--headless", "--scene", "Demo", "--script", "play.txt", "--dump-state", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json d = readJson("s.json");
    EXPECT_EQ(d["texts"]["DemoGoals"], "GOALS 1");
    EXPECT_TRUE(has(d["log"], "demo: Puck launched"));
    EXPECT_TRUE(has(d["log"], "demo: Puck enters Goal"));
}

// Every script command once, in a level (its "Levelplay" button and the ball "Skull"
// are names the game's content promises), with the frames each takes added up.
TEST_F(VelmoraRun, EveryScriptCommandRunsInALevel) {
    write("play.txt",
          "frames 2\n"                                   // 2
          "tap Levelplay\n"                              // 2
          "frames 5\n"                                   // 5
          "down 640 360\nmove 650 370\nup\n"             // 3
          "touch down 100 100\ntouch move 300 100\ntouch up 300 100\n"  // 3
          "shot -2 -1\n"                                 // 8
          "online 0\nscreenshot mid.png\nback\n"         // 1
          "background\nframes 1\nforeground\nonline 1\n"  // 1
          "wait 0.5\n"                                   // 30
          "quit\nframes 100\n");
    Outcome r = run({"--headless", "--scene", "3", "--script", "play.txt", "--dump-state", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json d = readJson("s.json");
    // 2 + 2 + 5 + 3 + 3 + 8 + 1 + 1 + 30 = 55; the 100 frames after quit must not count. A change
    // to the frames any command takes changes this sum.
    EXPECT_EQ(d["frame"], 55);
    EXPECT_EQ(d["scene"], 3);
    EXPECT_FALSE(has(d["shown"], "Levelinfopop")) << "the tap on Levelplay closed it";
    for (const char* counter : {"lifeTotal", "BottleTotal", "GameOver", "timeLeft"})
        EXPECT_TRUE(d["counters"].contains(counter)) << counter << ": " << d["counters"].dump();
    EXPECT_EQ(pngSize(test::readFile(dir_.path() / "mid.png")), std::make_pair(1280, 720));
}

TEST_F(VelmoraRun, HelpPrintsTheUsageAndSucceeds) {
    Outcome r = run({"--help"}, /*ownDataDir=*/false);
    EXPECT_EQ(r.exitCode, 0);
    // Help that was asked for goes to stdout with exit code 0; the usage after bad arguments goes
    // to stderr with 2.
    EXPECT_NE(test::readFile(dir_.path() / "out.txt").find("usage: velmora"), std::string::npos);
}

TEST_F(VelmoraRun, SceneIndexWithoutASceneIsABadArgument) {
    // A well-formed number, refused only because no scene has it. Giving a scene the build index
    // 85 would break this test.
    Outcome r = run({"--headless", "--scene", "85"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--scene 85: no scene has that build index"), std::string::npos) << r.err;
}

TEST_F(VelmoraRun, UnwritableStateDumpIsAnInternalError) {
    Outcome r = run({"--headless", "--dump-state", "no/such/folder/s.json"});
    // Code 1 sets a failure to write the result apart from the 2 used for bad arguments and
    // scripts. The game does not create the missing folders of the path.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("dump-state: cannot write no/such/folder/s.json"), std::string::npos) << r.err;
}

TEST_F(VelmoraRun, HeadlessWithoutScriptOrFramesRunsOneFrame) {
    Outcome r = run({"--headless", "--dump-state", "s.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readJson("s.json")["frame"], 1);
}

}  // namespace
}  // namespace engine
