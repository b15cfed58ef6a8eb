/*
 * Drives the game services client frame by frame in an engine and checks what it stores, logs,
 * answers and draws. Most tests build a GameRun, an engine holding the client and the sample
 * catalogue, with its data in memory or in a folder. Sign-in and score queries are answered while
 * frames run, so tests step the engine up to the reply and then look, whereas reports and unlocks
 * show up as soon as the call returns. Tests of saving open a second run on the same folder to
 * read what the first one left. The log outlives a test, so the fixture empties it first.
 */
#include "engine/sdk/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/engine/sdk/fake_finger.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::errorLines;
using test::FakeFinger;
using test::readFile;
using test::TempFolder;
using test::writeFile;

constexpr int kReplyFrames = 30;  // half a second at 1/60 s a frame

// Entries pair the name the game passes in calls with the id the service uses. The tests report to
// "board_main", while the data file holds "svc.board.main", so changing an id here breaks the file
// expectations further down.
ServicesCatalogue sampleCatalogue() {
    return {{{"board_main", "svc.board.main", "Highest level"}, {"board_other", "svc.board.other", "Other"}},
            {{"first_steps", "svc.ach.first", "First steps", "Clear a level"},
             {"far_away", "svc.ach.far", "Far away", "Reach level 50"}}};
}

// Finds the copies set aside from a broken data file. Searching backwards from position 0 can
// match only at the start of the name, which makes this a prefix test. Directory order is
// unspecified, so callers check that there is one entry before using the first.
std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("services.json.broken-", 0) == 0) out.push_back(e.path());
    return out;
}

// A run of the game: an engine with the client, its data in a folder (or in memory).
struct GameRun {
    // The engine member is built before this body runs, so the client can be added to it here. The
    // engine owns the client, and the services pointer is good only as long as the run lives. An
    // empty folder path skips open(), which leaves the data in memory.
    explicit GameRun(const fs::path& dir = {}) {
        services = &engine.addSubsystem(std::make_unique<GameServices>(engine));
        services->setCatalogue(sampleCatalogue());
        if (!dir.empty()) services->open(dir);
    }
    // Returns after the reply is due, so the caller finds the sign-in decided, whether it
    // succeeded or failed.
    void signIn() {
        services->signIn();
        engine.runFrames(kReplyFrames);
    }
    Engine engine;
    GameServices* services = nullptr;
};

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is reached through static calls and would carry lines from one test into the
        // next, upsetting the checks that count messages or compare the whole error list.
        LogBook::setEcho(false);
        LogBook::clear();
    }
};

// --- sign-in -------------------------------------------------------------------------------

TEST_F(GameServicesTest, SignInCompletesHalfASecondLaterAndRaisesTheSignedInEventThen) {
    // Frames add up to 10 + 19 + 1 = 30. The second call at frame 10 must not restart the wait, or
    // the event would come at frame 40, nor may it raise a second event at 30.
    GameRun run;
    std::vector<uint64_t> raisedAt;
    run.services->userSignedIn().subscribe([&] { raisedAt.push_back(run.engine.time().frameCount); });
    run.services->signIn();
    run.engine.runFrames(10);
    run.services->signIn();  // joins the one under way
    EXPECT_TRUE(run.services->signInPending());
    run.engine.runFrames(kReplyFrames - 11);
    EXPECT_FALSE(run.services->isSignedIn());
    EXPECT_FALSE(run.services->isInitialised());
    run.engine.runFrames(1);
    EXPECT_TRUE(run.services->isSignedIn());
    EXPECT_TRUE(run.services->isInitialised());
    EXPECT_EQ(raisedAt, std::vector<uint64_t>{30});
    // Signing in again succeeds again and says so again.
    run.signIn();
    // The player was already signed in, yet the second request takes its own 30 frames and raises
    // the event again at 60. Subscribers must therefore cope with hearing it more than once.
    EXPECT_EQ(raisedAt, (std::vector<uint64_t>{30, 60}));
}

TEST_F(GameServicesTest, SignInFailsOfflineAndRaisesNothing) {
    struct Case {
        const char* name;
        std::function<void(GameRun&)> goOffline;
    };
    std::vector<Case> cases = {
        {"client offline", [](GameRun& r) { r.services->setOffline(true); }},
        {"device without network",
         [](GameRun& r) {
             // The platform joins after the client was built, so the client has to find out about
             // the network later than its own construction.
             r.engine.addSubsystem(std::make_unique<Platform>(r.engine, PlatformOptions{true, true}));
         }},
    };
    for (const Case& c : cases) {
        GameRun run;
        c.goOffline(run);
        int raised = 0;
        run.services->userSignedIn().subscribe([&] { ++raised; });
        run.signIn();
        // Waits another 30 frames beyond the reply, so an event raised late would be counted too.
        run.engine.runFrames(kReplyFrames);
        EXPECT_FALSE(run.services->isSignedIn()) << c.name;
        EXPECT_EQ(raised, 0) << c.name;
        EXPECT_TRUE(LogBook::contains("services: sign-in failed: network unreachable")) << c.name;
    }
}

TEST_F(GameServicesTest, AnUnsubscribedHandlerHearsNoMoreSignIns) {
    GameRun run;
    int a = 0, b = 0;
    int id = run.services->userSignedIn().subscribe([&] { ++a; });
    run.services->userSignedIn().subscribe([&] { ++b; });
    run.signIn();
    // The id returned by subscribe() removes that one handler. The first counter stops at 1 while
    // the other goes on to 2.
    run.services->userSignedIn().unsubscribe(id);
    run.signIn();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// --- scores -----------------------------------------------------------------------------------

TEST_F(GameServicesTest, ALeaderboardKeepsThePlayersBestScore) {
    struct Case {
        const char* name;
        std::vector<int64_t> reports;
        std::optional<int64_t> best;
    };
    // Reports are made in the order listed. In the case beyond 32 bits, the low 32 bits of 2^40
    // are all zero, so a score cut to 32 bits would become 0 and the later 3 would wrongly win.
    std::vector<Case> cases = {
        {"one report", {7}, 7},
        {"rising", {2, 3, 11}, 11},
        {"a lower one later", {12, 5}, 12},
        {"beyond 32 bits", {int64_t{1} << 40, 3}, int64_t{1} << 40},
        {"never reported", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.signIn();
        for (int64_t s : c.reports) run.services->reportScore("board_main", s);
        EXPECT_EQ(run.services->storedScore("board_main"), c.best) << c.name;
        // A report must touch its own board alone. An unreported board reads as no value, which
        // differs from a score of 0.
        EXPECT_EQ(run.services->storedScore("board_other"), std::nullopt) << c.name;
    }
}

TEST_F(GameServicesTest, ScoresAndUnlocksNeedASignedInPlayerAndAKnownName) {
    GameRun run;
    run.services->reportScore("board_main", 9);
    run.services->unlockAchievement("first_steps");
    EXPECT_EQ(run.services->storedScore("board_main"), std::nullopt);
    EXPECT_FALSE(run.services->isUnlocked("first_steps"));
    // A refused report is logged once. The exact error list checked below shows that this message
    // is not counted as an error, unlike an unknown name.
    EXPECT_EQ(LogBook::count("services: score for board_main not sent: not signed in"), 1);

    run.signIn();
    run.services->reportScore("board_main", 9);
    run.services->unlockAchievement("first_steps");
    run.services->reportScore("no_such_board", 4);
    run.services->unlockAchievement("no_such_achievement");
    EXPECT_EQ(run.services->storedScore("board_main"), std::optional<int64_t>(9));
    EXPECT_TRUE(run.services->isUnlocked("first_steps"));
    EXPECT_FALSE(run.services->isUnlocked("far_away"));
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"services: no leaderboard named \"no_such_board\" in the catalogue",
                                                       "services: no achievement named \"no_such_achievement\" in the catalogue"}));
    // The history records requests, not successes: the 9 refused before sign-in, the 9 accepted
    // after it, and the report to the unknown board. Unlock requests are likewise kept by name
    // even when refused.
    ASSERT_EQ(run.services->scoreReports().size(), 3u);
    EXPECT_FALSE(run.services->scoreReports()[0].accepted);
    EXPECT_TRUE(run.services->scoreReports()[1].accepted);
    EXPECT_EQ(run.services->unlockRequests(),
              (std::vector<std::string>{"first_steps", "first_steps", "no_such_achievement"}));
}

TEST_F(GameServicesTest, AMinuteOfReportsEveryFrameKeepsOnlyTheRecentHistory) {
    GameRun run;
    run.signIn();
    // Makes 3600 calls without running the engine, as many as a minute has frames at 60 a second.
    for (int frame = 1; frame <= 3600; ++frame) {
        run.services->reportScore("board_main", frame);
        run.services->unlockAchievement("first_steps");
    }
    const auto& reports = run.services->scoreReports();
    // The history may grow past kHistory but must stay below twice that, so the exact length is
    // left open and the next check works from the actual size.
    ASSERT_GE(reports.size(), GameServices::kHistory);
    ASSERT_LT(reports.size(), 2 * GameServices::kHistory);
    // Checks that the entries kept are the newest, in order and without gaps. With 100 entries,
    // index 0 must hold 3600 - 100 + 1 + 0 = 3501 and index 99 must hold 3600.
    for (size_t i = 0; i < reports.size(); ++i)
        ASSERT_EQ(reports[i].score, static_cast<int64_t>(3600 - reports.size() + 1 + i)) << i;
    EXPECT_LT(run.services->unlockRequests().size(), 2 * GameServices::kHistory);
    EXPECT_EQ(run.services->storedScore("board_main"), std::optional<int64_t>(3600));
}

TEST_F(GameServicesTest, OwnScoreIsAnsweredHalfASecondLater) {
    struct Case {
        const char* name;
        bool signedIn;
        std::vector<int64_t> reported;
        bool offlineWhenAsked;
        std::string board;
        std::optional<int64_t> answer;
    };
    std::vector<Case> cases = {
        {"reported before", true, {12}, false, "board_main", 12},
        {"never reported", true, {}, false, "board_main", std::nullopt},
        {"not signed in", false, {}, false, "board_main", std::nullopt},
        {"offline", true, {12}, true, "board_main", std::nullopt},
        {"unknown board", true, {12}, false, "no_such_board", std::nullopt},
    };
    for (const Case& c : cases) {
        GameRun run;
        if (c.signedIn) run.signIn();
        for (int64_t s : c.reported) run.services->reportScore("board_main", s);
        // Goes offline after the reports, so the score of 12 is already stored and the missing
        // answer is due to the query alone.
        run.services->setOffline(c.offlineWhenAsked);
        int answers = 0;
        std::string answeredBoard;
        // Starts at -1, a value no case expects. Starting empty would let the cases that expect no
        // score pass without the callback setting anything.
        std::optional<int64_t> answer{-1};
        run.services->loadOwnScore(c.board, [&](const std::string& board, std::optional<int64_t> score) {
            ++answers;
            answeredBoard = board;
            answer = score;
        });
        // Failures keep to the same timing as successes: even an unknown board or a signed-out
        // player gets no answer by frame 29, and exactly one at frame 30.
        run.engine.runFrames(kReplyFrames - 1);
        EXPECT_EQ(answers, 0) << c.name;
        run.engine.runFrames(1);
        EXPECT_EQ(answers, 1) << c.name;
        EXPECT_EQ(answeredBoard, c.board) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

// --- the data file --------------------------------------------------------------------------------

TEST_F(GameServicesTest, TheServicesDataOutlivesTheLossOfThePreferenceStore) {
    TempFolder folder;
    {
        // The first run and the preference store both end with this block, so the next run can
        // know only what reached the folder.
        PrefStore prefs;
        prefs.open(folder.path());
        prefs.setInt("levelReached", 12);
        prefs.flush();
        GameRun run(folder.path());
        run.signIn();
        run.services->reportScore("board_main", 12);
        run.services->unlockAchievement("far_away");
    }
    // A reinstall: the preference store is gone, the service's data is not.
    fs::remove(folder.path() / "prefs.json");
    GameRun again(folder.path());
    again.signIn();
    EXPECT_EQ(again.services->storedScore("board_main"), std::optional<int64_t>(12));
    EXPECT_TRUE(again.services->isUnlocked("far_away"));
    EXPECT_FALSE(again.services->isUnlocked("first_steps"));
    // Compares the file byte for byte, so a change of indentation, member order or final newline
    // in the writer fails here. Scores and unlocks are stored under service ids, not catalogue
    // names.
    EXPECT_EQ(readFile(folder.path() / "services.json"),
              "{\n  \"version\": 1,\n  \"leaderboards\": {\n    \"svc.board.main\": 12\n  },\n  \"achievements\": [\n"
              "    \"svc.ach.far\"\n  ]\n}\n");
    for (const auto& e : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("services.json.tmp")) << e.path();
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(GameServicesTest, ABrokenDataFileIsKeptAsideAndTheServiceStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
        // Text that must occur somewhere in the logged error, not the whole message.
        std::string problem;
    };
    // Positions are line:column, counted from 1. The first text has 32 characters, so its error
    // lies just past the end at 33. In the nested one the object is level 1 and the lists start at
    // column 13; the 31st list, at column 43, reaches level 32, and the one at column 44 is
    // refused. The overflow is reported at the last character of 1e400, column 42.
    std::vector<Case> cases = {
        {"not JSON", "{\"version\": 1, \"leaderboards\": {", "at 1:33: syntax error"},
        {"deep nesting", "{\"version\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "at 1:44: nested deeper than 32"},
        {"number beyond a double", "{\"version\": 1, \"leaderboards\": {\"b\": 1e400}}",
         "at 1:42: number overflow parsing '1e400'"},
        {"other version", "{\"version\": 2}", "\"version\" is 2, this build reads 1"},
        {"no version", "{\"leaderboards\": {}}", "\"version\" is missing"},
        {"score not a number", "{\"version\": 1, \"leaderboards\": {\"svc.board.main\": \"12\"}}",
         "leaderboard \"svc.board.main\" holds a non-integer score"},
        {"achievements not a list", "{\"version\": 1, \"achievements\": {\"svc.ach.far\": true}}",
         "\"achievements\" is not a list"},
        {"a list", "[1, 2]", "the file is not a JSON object"},
    };
    for (const Case& c : cases) {
        // Each case expects exactly one error and one copy set aside, so it needs an empty log and
        // a new folder.
        LogBook::clear();
        TempFolder folder;
        writeFile(folder.path() / "services.json", c.content);
        GameRun run(folder.path());
        run.signIn();
        EXPECT_EQ(run.services->storedScore("board_main"), std::nullopt) << c.name;
        auto aside = keptAside(folder.path());
        ASSERT_EQ(aside.size(), 1u) << c.name;
        // The copy must hold the player's data unchanged, so that it can still be inspected or
        // repaired.
        EXPECT_EQ(readFile(aside[0]), c.content) << c.name;
        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find((folder.path() / "services.json").string() + " is broken ("), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << c.name << ": " << errors[0];
        EXPECT_NE(errors[0].find("kept it as " + aside[0].filename().string()), std::string::npos) << errors[0];
        // The service goes on, and its next write makes a good file.
        run.services->reportScore("board_main", 3);
        // The earlier run is still alive and has run no frames since the report, so the score must
        // be in the file by the time reportScore() returns.
        GameRun after(folder.path());
        EXPECT_EQ(after.services->storedScore("board_main"), std::optional<int64_t>(3)) << c.name;
    }
}

TEST_F(GameServicesTest, UnknownMembersOfTheFileAreIgnored) {
    TempFolder folder;
    writeFile(folder.path() / "services.json",
              "{\"version\": 1, \"leaderboards\": {\"svc.board.main\": 40}, \"player\": {\"name\": \"x\"}}");
    GameRun run(folder.path());
    // No sign-in happens here: saved scores can be read as soon as the folder is open. The extra
    // "player" member must neither hide the score nor make the file count as broken.
    EXPECT_EQ(run.services->storedScore("board_main"), std::optional<int64_t>(40));
    EXPECT_TRUE(keptAside(folder.path()).empty());
}

// --- screens --------------------------------------------------------------------------------------

TEST_F(GameServicesTest, ScreensNeedASignedInPlayerAndCloseAgain) {
    // This engine has no UI system, so the test covers which screen the client says is shown, not
    // what is drawn.
    GameRun run;
    run.services->showLeaderboardUI();
    EXPECT_EQ(run.services->screenShown(), GameServices::Screen::None);
    EXPECT_TRUE(LogBook::contains("services: leaderboards screen needs a signed-in player"));
    run.signIn();
    run.services->showAchievementsUI();
    EXPECT_EQ(run.services->screenShown(), GameServices::Screen::Achievements);
    run.services->showLeaderboardUI();  // one screen at a time
    EXPECT_EQ(run.services->screenShown(), GameServices::Screen::Achievements);
    run.services->closeScreen();
    EXPECT_EQ(run.services->screenShown(), GameServices::Screen::None);
}

class InputSeen : public Component {
public:
    void update() override {
        const InputState& in = Engine::current().input();
        // Adds the three flags as 0 or 1, so a frame in which the pointer is both down and held
        // counts 2.
        contacts += in.pointerDown + in.pointerHeld + in.pointerUp;
    }
    int contacts = 0;
};

TEST_F(GameServicesTest, AScreenTakesTheTapsUntilItsCloseButtonIsTapped) {
    // Builds its own engine instead of a GameRun, because the finger has to be added before the
    // client for its input to be in place when later subsystems run.
    Engine engine;
    auto& finger = engine.addSubsystem(std::make_unique<FakeFinger>());
    auto& services = engine.addSubsystem(std::make_unique<GameServices>(engine));
    engine.addSubsystem(std::make_unique<ui::UiSystem>());
    services.setCatalogue(sampleCatalogue());
    services.signIn();
    engine.runFrames(kReplyFrames);
    auto* seen = engine.scene().createObject("game")->addComponent<InputSeen>();
    // One tap takes three frames: two with the finger on the screen and one for the release.
    auto tap = [&](Vec2 at) {
        finger.press(at);
        engine.runFrames(2);
        finger.release();
        engine.runFrames(1);
    };
    services.showLeaderboardUI();
    EXPECT_EQ(engine.scene().find("ServicesRow1Title")->getComponent<ui::Text>()->text(), "Highest level");
    // A board without a score shows a dash. The first row belongs to the first board of the
    // catalogue.
    EXPECT_EQ(engine.scene().find("ServicesRow1Value")->getComponent<ui::Text>()->text(), "-");
    // This point lies off the close button, so the screen must swallow the tap and stay open.
    tap({640, 400});
    EXPECT_EQ(services.screenShown(), GameServices::Screen::Leaderboards);
    auto close = ui::shownButtonCentre(engine.scene(), "ServicesClose");
    ASSERT_TRUE(close.has_value());
    tap(*close);
    EXPECT_EQ(services.screenShown(), GameServices::Screen::None);
    EXPECT_EQ(engine.scene().find("ServicesScreen"), nullptr);
    // Covers both taps so far, including the release of the one that closed the screen, which must
    // not leak through to the game.
    EXPECT_EQ(seen->contacts, 0);
    tap({640, 400});
    EXPECT_EQ(seen->contacts, 4);  // down and held, held, up
}

}  // namespace
}  // namespace engine
