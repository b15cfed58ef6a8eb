/*
 * Checks how program arguments become options, mostly through tables of argument lists. A good
 * list is flattened by describe() into one string and compared whole, so a missing setting and one
 * that should not be there both fail the case. A bad list must give no options and an exact error
 * text. Scenes are checked in both ways the parser offers: against a plain count, and against a
 * SceneList, which also lets a scene be picked by name.
 */
#include "engine/runner/command_line.h"

#include <gtest/gtest.h>

#include "engine/core/scene_list.h"

namespace engine {
namespace {

// Indices run from 0 to kScenes - 1, so 81 is the last good scene in the tables and 82 the first
// bad one. The bound is also printed in the range errors, so a new count means new expected texts.
constexpr int kScenes = 82;  // home, map, 80 levels

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// The parsed options as one line, so a table shows what was expected and what came.
std::string describe(const CommandLine& o) {
    // The order of the output is fixed here and does not follow the arguments: "--cache-dir /tmp/c
    // --data-dir d" still prints data= before cache=. Scene and ads have defaults and are printed
    // in every case, the other settings only when they were given. The help flag is left out; it
    // has a test of its own.
    std::string s = "scene=" + std::to_string(o.scene);
    if (o.dataDir) s += " data=" + o.dataDir->string();
    if (o.cacheDir) s += " cache=" + o.cacheDir->string();
    if (o.headless) s += " headless";
    if (o.script) s += " script=" + o.script->string();
    if (o.frames) s += " frames=" + std::to_string(*o.frames);
    if (o.screenshot) s += " shot=" + o.screenshot->string();
    if (o.dumpState) s += " dump=" + o.dumpState->string();
    if (o.offline) s += " offline";
    s += o.ads == CommandLine::Ads::Fill ? " ads=fill" : " ads=nofill";
    if (o.services) s += " services=" + *o.services;
    if (o.linkCode) s += " link=" + *o.linkCode;
    return s;
}

TEST(CommandLine, GoodArgumentLists) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The rows also pin the defaults: an empty list means scene 0 with ads filled. "--frames 0"
    // differs from no --frames at all, because frames is optional and prints as soon as it holds a
    // value. 2147483647 is the largest 32-bit int and must still pass, and out.PNG shows that the
    // case of the extension does not matter.
    const Case cases[] = {
        {{}, "scene=0 ads=fill"},
        {{"--headless", "--frames", "10", "--dump-state", "s.json"}, "scene=0 headless frames=10 dump=s.json ads=fill"},
        {{"--data-dir", "/tmp/v", "--scene", "81", "--offline", "--ads", "nofill"},
         "scene=81 data=/tmp/v offline ads=nofill"},
        {{"--scene", "0", "--ads", "fill"}, "scene=0 ads=fill"},
        {{"--services", "http://127.0.0.1:8427", "--link-code", "k7qm-4xpd"},
         "scene=0 ads=fill services=http://127.0.0.1:8427 link=k7qm-4xpd"},
        {{"--services", "none"}, "scene=0 ads=fill services=none"},
        {{"--script", "play.txt", "--screenshot", "out.PNG", "--frames", "0"},
         "scene=0 script=play.txt frames=0 shot=out.PNG ads=fill"},
        {{"--frames", "2147483647"}, "scene=0 frames=2147483647 ads=fill"},
        {{"--dump-state", "state"}, "scene=0 dump=state ads=fill"},
        {{"--data-dir", "dir with spaces"}, "scene=0 data=dir with spaces ads=fill"},
        {{"--cache-dir", "/tmp/c", "--data-dir", "d"}, "scene=0 data=d cache=/tmp/c ads=fill"},
    };
    for (const Case& c : cases) {
        CommandLineParse p = CommandLine::parse(c.args, kScenes);
        // This has to stop the test, because the next line dereferences the options.
        ASSERT_TRUE(p.options) << joined(c.args) << ": " << p.error;
        EXPECT_EQ(describe(*p.options), c.expected) << joined(c.args);
    }
}

// Each of these makes the program print the usage and exit with 2.
TEST(CommandLine, BadArgumentListsNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several rows differ by one detail. A word starting with two dashes is not taken as a value,
    // so "--frames --headless" lacks one, while "-1" is taken and then fails the range check. An
    // empty value has its own message, apart from a missing one. 99999999999 does not fit a 32-bit
    // int but is still a whole number, so it is out of range and not malformed.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"level5"}, "unexpected argument 'level5'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a value, got an empty one"},
        {{"--cache-dir", ""}, "--cache-dir needs a value, got an empty one"},
        {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        {{"--frames", "10x"}, "--frames: '10x' is not a whole number"},
        {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
        {{"--frames", "+3"}, "--frames: '+3' is not a whole number"},
        {{"--frames", "-1"}, "--frames -1 is out of range (0 or more)"},
        {{"--frames", "99999999999"}, "--frames 99999999999 is out of range (0 or more)"},
        {{"--scene", "82"}, "--scene 82 is out of range (0 to 81)"},
        {{"--scene", "-1"}, "--scene -1 is out of range (0 to 81)"},
        {{"--scene", "one"}, "--scene: 'one' is not a whole number"},
        {{"--ads", "some"}, "--ads: 'some' is neither fill nor nofill"},
        {{"--ads"}, "--ads needs a value"},
        {{"--services", "127.0.0.1:8427"}, "--services: '127.0.0.1:8427' is neither none nor an http:// or https:// address"},
        {{"--link-code"}, "--link-code needs a value"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: 'shot.jpg' is not a .png file"},
        {{"--script"}, "--script needs a value"},
        {{"--headless", "--headless"}, "--headless is given more than once"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given more than once"},
        {{"--frames=10"}, "unknown option --frames=10"},
    };
    for (const Case& c : cases) {
        CommandLineParse p = CommandLine::parse(c.args, kScenes);
        EXPECT_FALSE(p.options) << joined(c.args);
        EXPECT_EQ(p.error, c.error) << joined(c.args);
    }
}

TEST(CommandLine, SceneRangeFollowsTheSceneList) {
    EXPECT_TRUE(CommandLine::parse({"--scene", "0"}, 1).options);
    // The upper bound in the message comes from the count passed in: one scene gives "0 to 0".
    EXPECT_EQ(CommandLine::parse({"--scene", "1"}, 1).error, "--scene 1 is out of range (0 to 0)");
}

// With the real list: a build index must have a scene behind it (the list may have gaps,
// such as the kit's scenes far after the levels), and a name picks its scene.
TEST(CommandLine, SceneByIndexOrNameAgainstTheList) {
    SceneList scenes;
    scenes.set(0, "Home", [](Scene&) {});
    scenes.set(1, "LevelMap", [](Scene&) {});
    scenes.set(5, "Main", [](Scene&) {});
    // add() takes the index after the highest one in use, here 6, and leaves the gap at 2 to 4
    // alone. That is why 3 is in range but has no scene, while 7 is beyond the end.
    scenes.add("Demo", [](Scene&) {});
    struct Case {
        std::string value;
        int scene;          // when taken
        std::string error;  // else
    };
    const Case cases[] = {
        {"1", 1, ""},
        {"5", 5, ""},
        {"Demo", 6, ""},
        {"Main", 5, ""},
        {"3", 0, "--scene 3: no scene has that build index"},
        {"7", 0, "--scene 7 is out of range (0 to 6)"},
        {"-1", 0, "--scene -1 is out of range (0 to 6)"},
        {"demo", 0, "--scene: 'demo' is neither a build index nor the name of a scene"},
        {"1x", 0, "--scene: '1x' is neither a build index nor the name of a scene"},
    };
    for (const Case& c : cases) {
        CommandLineParse p = CommandLine::parse(std::vector<std::string>{"--scene", c.value}, scenes);
        EXPECT_EQ(p.error, c.error) << c.value;
        // In the rows that expect an error the scene is just a filler 0 and is not compared.
        if (p.options) {
            EXPECT_EQ(p.options->scene, c.scene) << c.value;
        }
    }
}

TEST(CommandLine, HelpIsAskedForWhateverElseIsGiven) {
    // Help wins on both sides of a mistake: "ten" comes after it and "--bogus" before it, and each
    // would fail the parse on its own.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--headless", "--help", "--frames", "ten"},
                                                 {"--bogus", "--help"}}) {
        CommandLineParse p = CommandLine::parse(args, kScenes);
        ASSERT_TRUE(p.options) << joined(args) << ": " << p.error;
        EXPECT_TRUE(p.options->help) << joined(args);
    }
    EXPECT_FALSE(CommandLine::parse({"--headless"}, kScenes).options->help);
}

TEST(CommandLine, ArgvSkipsTheProgramName) {
    const char* argv[] = {"velmora", "--headless", "--frames", "3"};
    // The count includes the program name. Without the skip, "velmora" would be refused as an
    // unexpected argument, as "level5" is above.
    CommandLineParse p = CommandLine::parse(4, argv, kScenes);
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(describe(*p.options), "scene=0 headless frames=3 ads=fill");
}

TEST(CommandLine, UsageListsEveryOption) {
    std::string usage = CommandLine::usage();
    // A new option must be added to this list by hand to be covered.
    for (const char* flag : {"--data-dir", "--cache-dir", "--scene", "--headless", "--script", "--frames", "--screenshot",
                             "--dump-state", "--offline", "--ads", "--services", "--link-code", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace engine
