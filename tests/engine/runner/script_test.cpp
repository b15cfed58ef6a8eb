/*
 * Checks scripted play in two stages: text is parsed into commands, then a runner carries the
 * commands out against a host. Each command keeps the line it came from, and the runner needs that
 * number when a step fails later. FakeHost records the calls made on it, and transcript() weaves
 * them together with a mark for each frame, so a single string pins the order of calls, their
 * timing and how the script ended.
 */
#include "engine/runner/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/runner/script_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

std::string point(Vec2 p) {
    char buf[64];
    // %g drops trailing zeros, so 640 prints as "640" and 1e2 as "100", which keeps the expected
    // strings short. Two such numbers with six significant digits fit easily in 64 bytes.
    std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
    return buf;
}

std::string describe(const ScriptCommand& c) {
    switch (c.op) {
        case ScriptOp::Frames: return "frames " + std::to_string(c.frames);
        // The parser has already turned seconds into frames, so "wait 0.5" shows up here as 30.
        case ScriptOp::Wait: return "wait " + std::to_string(c.frames) + " frames";
        case ScriptOp::Down: return "down " + point(c.point);
        case ScriptOp::Move: return "move " + point(c.point);
        case ScriptOp::Up: return "up";
        case ScriptOp::TouchDown: return "touch down " + point(c.point);
        case ScriptOp::TouchMove: return "touch move " + point(c.point);
        case ScriptOp::TouchUp: return "touch up " + point(c.point);
        case ScriptOp::Shot: return "shot " + point(c.point);
        case ScriptOp::Aim: return "aim " + point(c.point);
        case ScriptOp::Tap: return "tap [" + c.text + "]";
        case ScriptOp::Online: return std::string("online ") + (c.online ? "1" : "0");
        case ScriptOp::Screenshot: return "screenshot [" + c.text + "]";
        case ScriptOp::Back: return "back";
        case ScriptOp::Background: return "background";
        case ScriptOp::Foreground: return "foreground";
        case ScriptOp::Quit: return "quit";
        case ScriptOp::Again: return "again";
    }
    // Reached only by a value that is none of the enumerators above; the function still has to
    // return something then.
    return "?";
}

TEST(Script, EveryCommandParses) {
    struct Case {
        std::string line, expected;
    };
    // Waits count 60 frames to the second and round to the nearest: 0.5 gives 30, and 0.008 gives
    // 0.48, hence no frame at all. Names and file names are the rest of the line with the outer
    // blanks cut and the inner ones kept, so "tap  Level Play " finds "Level Play". A comment may
    // follow a command, and the carriage return of a Windows line ending is dropped.
    const Case cases[] = {
        {"frames 12", "frames 12"},
        {"frames 0", "frames 0"},
        {"wait 0.5", "wait 30 frames"},
        {"wait 1.0083", "wait 60 frames"},   // 60.498 rounds down
        {"wait 0.01", "wait 1 frames"},      // 0.6 rounds up
        {"wait 0.008", "wait 0 frames"},
        {"wait 2", "wait 120 frames"},
        {"down 640 360", "down 640,360"},
        {"down -5.5 1e2", "down -5.5,100"},
        {"move 10 20", "move 10,20"},
        {"up", "up"},
        {"touch down 1 2", "touch down 1,2"},
        {"touch move 3 4", "touch move 3,4"},
        {"touch up 5 6", "touch up 5,6"},
        {"shot -3 -1.5", "shot -3,-1.5"},
        {"aim -1.25 0.5", "aim -1.25,0.5"},
        {"tap Levelplay", "tap [Levelplay]"},
        {"tap 12", "tap [12]"},
        {"tap  Level Play ", "tap [Level Play]"},
        {"online 0", "online 0"},
        {"online 1", "online 1"},
        {"screenshot out/level 1.png", "screenshot [out/level 1.png]"},
        {"screenshot A.PNG", "screenshot [A.PNG]"},
        {"back", "back"},
        {"background", "background"},
        {"foreground", "foreground"},
        {"quit", "quit"},
        {"again", "again"},
        {"\t down\t1   2  ", "down 1,2"},
        {"frames 3   # settle", "frames 3"},
        {"frames 4\r", "frames 4"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScript(c.line);
        ASSERT_TRUE(p.ok()) << c.line << ": " << p.error;
        // Checked before commands[0] is read, which would be out of bounds in an empty list.
        ASSERT_EQ(p.commands.size(), 1u) << c.line;
        EXPECT_EQ(describe(p.commands[0]), c.expected) << c.line;
        EXPECT_EQ(p.commands[0].line, 1) << c.line;
    }
}

TEST(Script, CommentsAndBlankLinesKeepLineNumbers) {
    ScriptParse p = parseScript("# a shot\n\n   \nframes 2\n# next\nup\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 2u);
    EXPECT_EQ(p.commands[0].line, 4);
    EXPECT_EQ(p.commands[1].line, 6);
    // A script with nothing in it is valid and simply has no commands.
    EXPECT_TRUE(parseScript("").ok());
    EXPECT_TRUE(parseScript("# only a comment").commands.empty());
}

TEST(Script, BadLinesAreReportedWithTheirLineNumber) {
    struct Case {
        std::string text, error;
    };
    // Command words are case-sensitive, so "Frames" is unknown. Comments are cut before the
    // arguments are looked at, which is why "tap # no name" lacks a name. "inf" and "nan" are
    // refused although number parsers commonly accept them. "wait 1e30" is a proper number of
    // seconds, but it would come to 6e31 frames, so it gets a message of its own.
    const Case cases[] = {
        {"jump 3", "script:1: unknown command 'jump'"},
        {"frames 1\n\n# c\nFrames 2", "script:4: unknown command 'Frames'"},
        {"frames", "script:1: frames wants: frames N (a whole number, 0 or more)"},
        {"frames -1", "script:1: frames wants: frames N (a whole number, 0 or more)"},
        {"frames 1.5", "script:1: frames wants: frames N (a whole number, 0 or more)"},
        {"frames 2 3", "script:1: frames wants: frames N (a whole number, 0 or more)"},
        {"frames 99999999999", "script:1: frames wants: frames N (a whole number, 0 or more)"},
        {"wait soon", "script:1: wait wants: wait S (seconds, 0 or more)"},
        {"wait -1", "script:1: wait wants: wait S (seconds, 0 or more)"},
        {"wait inf", "script:1: wait wants: wait S (seconds, 0 or more)"},
        {"wait 1e30", "script:1: wait 1e30 is too long"},
        {"down 10", "script:1: down wants: down X Y (numbers)"},
        {"down 10 y", "script:1: down wants: down X Y (numbers)"},
        {"down nan 1", "script:1: down wants: down X Y (numbers)"},
        {"move 1 2 3", "script:1: move wants: move X Y (numbers)"},
        {"up 1 2", "script:1: up takes nothing after it, got '1 2'"},
        {"touch", "script:1: touch wants: touch down|move|up X Y"},
        {"touch press 1 2", "script:1: touch wants: touch down|move|up X Y"},
        {"touch up", "script:1: touch wants: touch down|move|up X Y"},
        {"shot 1", "script:1: shot wants: shot DX DY (world units)"},
        {"aim 1 x", "script:1: aim wants: aim DX DY (world units)"},
        {"tap", "script:1: tap wants: tap NAME"},
        {"tap # no name", "script:1: tap wants: tap NAME"},
        {"online yes", "script:1: online wants: online 0|1"},
        {"online", "script:1: online wants: online 0|1"},
        {"screenshot", "script:1: screenshot wants: screenshot FILE.png"},
        {"screenshot shot.bmp", "script:1: screenshot: 'shot.bmp' is not a .png file"},
        {"quit now", "script:1: quit takes nothing after it, got 'now'"},
        {"back 2", "script:1: back takes nothing after it, got '2'"},
        {"up\nup\nup\nfoo", "script:4: unknown command 'foo'"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScript(c.text);
        EXPECT_EQ(p.error, c.error) << c.text;
        // An error leaves no commands behind, not even the good ones before it: the last row has
        // three valid "up" lines ahead of the bad one. A caller therefore can't run half a script
        // by accident.
        EXPECT_TRUE(p.commands.empty()) << c.text;
    }
}

TEST(Script, UnreadableFileIsNamed) {
    ScriptParse p = loadScript("/nonexistent/velmora/play.txt");
    EXPECT_EQ(p.error, "script: cannot read /nonexistent/velmora/play.txt");
}

TEST(Script, LoadsAFile) {
    test::TempFolder folder;
    auto file = folder.path() / "play.txt";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before loadScript() opens it.
    std::ofstream(file) << "frames 2\ntap Levelplay\n";
    ScriptParse p = loadScript(file);
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 2u);
    EXPECT_EQ(describe(p.commands[1]), "tap [Levelplay]");
    EXPECT_EQ(p.commands[1].line, 2);
}

// Records what the runner asks for; the world is 72 pixels a unit around the canvas
// centre, the ball at (-5, 1), one button "Levelplay" at (200, 100).
class FakeHost : public ScriptHost {
public:
    // Calls in the order they were made. Only requests that act on the game are recorded; lookups
    // such as objectPosition() leave no entry.
    std::vector<std::string> calls;
    bool hasBall = true;
    bool hasCamera = true;
    std::string screenshotError;

    void pointer(PointerAction a, Vec2 at) override { calls.push_back("pointer " + name(a) + " " + point(at)); }
    void touch(PointerAction a, Vec2 at) override { calls.push_back("touch " + name(a) + " " + point(at)); }
    std::optional<Vec2> objectPosition(const std::string& n) override {
        if (n == "Skull" && hasBall) return Vec2{-5, 1};
        return std::nullopt;
    }
    ScreenPoint worldToScreen(Vec2 w) override {
        // A ScreenPoint carries either a point or the reason there is none; the runner puts that
        // reason into its own error.
        if (!hasCamera) return {std::nullopt, "no main camera"};
        // World y points up and screen y down, hence the minus. The ball at (-5, 1) lands at 640 -
        // 360 = 280 and 360 - 72 = 288, where the shots below begin.
        return {Vec2{640 + 72 * w.x, 360 - 72 * w.y}, {}};
    }
    ScreenPoint shownButtonCentre(const std::string& n) override {
        if (n == "Levelplay") return {Vec2{200, 100}, {}};
        return {std::nullopt, "no shown button on an object named " + n};
    }
    std::string screenshot(const std::filesystem::path& f) override {
        calls.push_back("screenshot " + f.string());
        // An empty string means success. The call is recorded before the result is known, so a
        // transcript shows the attempt even when it fails.
        return screenshotError;
    }
    void setOnline(bool on) override { calls.push_back(on ? "online" : "offline"); }
    void goToBackground() override { calls.push_back("background"); }
    void comeBack() override { calls.push_back("foreground"); }
    std::string pressBack() override {
        calls.push_back("back");
        return backError;
    }
    // What pressBack() returns; empty, and so a success, unless a test sets it.
    std::string backError;

private:
    static std::string name(PointerAction a) {
        return a == PointerAction::Down ? "down" : a == PointerAction::Move ? "move" : "up";
    }
};

// Runs a script to its end: host calls in order, "|" for every frame, then how it ended.
std::string transcript(const std::string& text, FakeHost& host) {
    ScriptParse p = parseScript(text);
    if (!p.ok()) return "parse: " + p.error;
    ScriptRunner runner(p.commands, host);
    std::string s;
    // How many calls are already in the transcript. Each step adds only the calls made since the
    // last one, so they stand in front of the frame mark of that step.
    size_t seen = 0;
    // The bound turns a script that doesn't end, such as one with "again", into the result
    // "runaway" in place of a hanging test.
    for (int guard = 0; guard < 10000; ++guard) {
        ScriptRunner::Step step = runner.next();
        for (; seen < host.calls.size(); ++seen) s += host.calls[seen] + "; ";
        switch (step) {
            // The continue belongs to the outer loop: a frame is the one outcome after which the
            // runner is asked again.
            case ScriptRunner::Step::Frame: s += "| "; continue;
            case ScriptRunner::Step::Quit: return s + "quit";
            case ScriptRunner::Step::Finished: return s + "end";
            case ScriptRunner::Step::Failed: return s + "failed: " + runner.error();
        }
    }
    return s + "runaway";
}

// A long session from a short file: the commands again from the first, a frame between.
TEST(ScriptRunner, AgainStartsTheScriptOverAfterAFrame) {
    FakeHost host;
    ScriptParse p = parseScript("back\nagain");
    ASSERT_TRUE(p.ok()) << p.error;
    ScriptRunner runner(p.commands, host);
    // This script has no end, so it is stepped a fixed number of times and not through
    // transcript(). "back" takes one frame and "again" another, so six steps are three rounds and
    // three presses.
    for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(runner.next(), ScriptRunner::Step::Frame) << frame;
    EXPECT_EQ(host.calls, (std::vector<std::string>{"back", "back", "back"}));
}

TEST(ScriptRunner, FramesEachCommandTakes) {
    struct Case {
        const char* name;
        std::string script, expected;
    };
    // In the first row 0.05 seconds is 3 frames, which with "frames 2" makes five marks; "frames
    // 0" adds none. The shot of (-3, -1.5) units is (-216, 108) pixels at 72 a unit, so each of
    // the six steps moves by (-36, 18), from 280,288 to 64,396. The release has a frame of its own
    // at that last point, eight in all. Commands without a frame, such as "online", all run within
    // one step.
    const Case cases[] = {
        {"frames and wait", "frames 2\nwait 0.05\nframes 0", "| | | | | end"},
        {"pointer: one frame each, up where the pointer was",
         "down 10 20\nmove 30 20\nup",
         "pointer down 10,20; | pointer move 30,20; | pointer up 30,20; | end"},
        {"touch", "touch down 1 2\ntouch move 3 4\ntouch up 5 6",
         "touch down 1,2; | touch move 3,4; | touch up 5,6; | end"},
        {"frameless commands run between frames",
         "frames 1\nonline 0\nscreenshot a.png\nbackground\nforeground\nonline 1\nframes 1",
         "| offline; screenshot a.png; background; foreground; online; | end"},
        {"quit stops before the rest", "frames 1\nquit\nframes 5", "| quit"},
        {"back: pressed for the coming frame", "back\nframes 1", "back; | | end"},
        {"tap: press and release on the button's centre", "tap Levelplay",
         "pointer down 200,100; | pointer up 200,100; | end"},
        {"shot: press on the ball, six even drag steps, release at the end", "shot -3 -1.5",
         "pointer down 280,288; | pointer move 244,306; | pointer move 208,324; | pointer move 172,342; | "
         "pointer move 136,360; | pointer move 100,378; | pointer move 64,396; | pointer up 64,396; | end"},
        {"aim: the same drag, held until an up", "aim -3 -1.5\nup",
         "pointer down 280,288; | pointer move 244,306; | pointer move 208,324; | pointer move 172,342; | "
         "pointer move 136,360; | pointer move 100,378; | pointer move 64,396; | pointer up 64,396; | end"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        EXPECT_EQ(transcript(c.script, host), c.expected) << c.name;
    }
}

TEST(ScriptRunner, FailuresNameTheLine) {
    struct Case {
        const char* name;
        std::string script;
        // Ball first, then camera: the rows give them as two bare bools, so the order matters.
        bool ball = true, camera = true;
        std::string screenshotError;
        std::string expected;
    };
    const Case cases[] = {
        {"tap on a button not shown", "frames 1\ntap Levelplay\ntap OnLevelPause", true, true, "",
         "| pointer down 200,100; | pointer up 200,100; | failed: script:3: tap OnLevelPause: no shown button on an "
         "object named OnLevelPause"},
        {"shot without a ball", "\nshot 1 1", false, true, "", "failed: script:2: shot: no active object named Skull"},
        {"shot without a camera", "shot 1 1", true, false, "", "failed: script:1: shot: no main camera"},
        {"aim without a ball", "aim 1 1", false, true, "", "failed: script:1: aim: no active object named Skull"},
        {"screenshot that cannot be saved", "screenshot x.png", true, true, "disk full",
         "screenshot x.png; failed: script:1: screenshot x.png: disk full"},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.hasBall = c.ball;
        host.hasCamera = c.camera;
        host.screenshotError = c.screenshotError;
        EXPECT_EQ(transcript(c.script, host), c.expected) << c.name;
    }
    // Case has no field for a failing back key, so this one is set up by hand.
    FakeHost noKey;
    noKey.backError = "no scripted input in this run";
    EXPECT_EQ(transcript("frames 1\nback", noKey), "| back; failed: script:2: back: no scripted input in this run");
}

}  // namespace
}  // namespace engine
