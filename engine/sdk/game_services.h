#pragma once
// A simulated game-services client: sign-in, leaderboards, achievements and their
// screens, with the data a remote service would keep for the player.
//
//  * The service's data lives in DIR/services.json beside the preference store, not in
//    it: like a remote service it outlasts a reinstall, so a player who loses the
//    preference store and signs in again finds their best scores. Writes are atomic
//    (temp file, fsync, rename); a file that does not read is kept aside as
//    services.json.broken-<unix time>, logged, and the service starts empty. Without
//    open() the data lives in memory only.
//  * Leaderboards and achievements are known by the names the game uses; the catalogue
//    maps each name to the service's identifier (the key in the file) and the title its
//    screens show. A name not in the catalogue is refused with an error line.
//  * Sign-in and the own-score request are answered kReplySeconds of unscaled time later,
//    counted frame by frame (30 frames headless). Answers and the user-signed-in event are
//    delivered on the main thread in GameServices::beginFrame, never from inside a call.
//    Sign-in succeeds unless offline (set here, or the platform reporting no network).
//  * Scores and unlocks need a signed-in player; others are dropped (recorded, and
//    logged once until the next sign-in). A leaderboard keeps the player's best score.
//  * The leaderboard and achievement screens are full-screen overlays with a close button
//    ("ServicesClose"); while one is up, taps do not reach the game.
//
// With a services server (useServer: content services.json's "server", or the command
// line), the same calls go to it over the network (services_connection.h): sign-in makes
// an anonymous account once per install, or signs in to another device's player with
// its link code; scores and unlocks are queued and sent, offline first; the own score
// and the leaderboard screen (the top 10 and the player's rank) are read from it; the
// cloud save (setCloudSave) is put after sign-in, every kSyncSeconds while it changed,
// and at the end of the run, and the merged answer is taken into the game's save. The
// local file still holds the best scores and unlocks for the screens when offline.
//
// Install it after the input subsystems; the game finds it with GameServices::current().
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/subsystem.h"
#include "engine/platform/http_client.h"
#include "engine/sdk/overlay_input.h"
#include "engine/sdk/platform_event.h"

namespace engine {

class Engine;
class ServicesConnection;
class ServicesOverlay;

struct LeaderboardInfo {
    std::string name;   // as the game asks for it
    std::string id;     // the service's identifier
    std::string title;  // shown on the leaderboard screen
};

struct AchievementInfo {
    std::string name;
    std::string id;
    std::string title;
    std::string description;
};

struct ServicesCatalogue {
    std::vector<LeaderboardInfo> leaderboards;
    std::vector<AchievementInfo> achievements;
};

// A score the game reported, whether the service took it or not. The service keeps the
// recent ones (at least the last kHistory), in order: a cleared timed level reports every
// frame while its panel is up, so an unbounded list would grow for as long as it stays.
struct ScoreReport {
    std::string leaderboard;
    int64_t score = 0;
    bool accepted = false;
};

// One row of the server's leaderboard screen.
struct RankEntry {
    int64_t rank = 0;
    std::string name;
    int64_t score = 0;
};

// The game's save as the cloud save sees it. snapshot: the save's values object now.
// merge: take `theirs` (the server's merged save) into the game's save, three-way from
// `base` (what the server was last given or gave); called on the main thread.
struct CloudSave {
    std::function<nlohmann::json()> snapshot;
    std::function<void(const nlohmann::json& base, const nlohmann::json& theirs)> merge;
};

class GameServices : public Subsystem {
public:
    static constexpr double kReplySeconds = 0.5;
    static constexpr size_t kHistory = 256;
    using ScoreCallback = std::function<void(const std::string& leaderboard, std::optional<int64_t> score)>;
    static constexpr double kSyncSeconds = 10.0;
    enum class Screen { None, Leaderboards, Achievements, Link };

    explicit GameServices(Engine& engine);
    ~GameServices() override;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The running engine's client; null when none is installed.
    static GameServices* current();

    // Loads DIR/services.json (creating DIR). False, logged, only when the folder cannot be
    // used or the file cannot be read; the data then stays in memory and the file is
    // never overwritten. A broken file is kept aside and counts as success.
    bool open(const std::filesystem::path& dir);
    // The last save failed: what is on disk is not what the service holds.
    bool saveFailing() const { return saveFailing_; }
    void setCatalogue(ServicesCatalogue catalogue);
    const ServicesCatalogue& catalogue() const { return catalogue_; }
    void setOffline(bool offline) { offline_ = offline; }
    // Speaks to the services server at `address` ("http://127.0.0.1:8427") over `http`
    // (the platform's client when null). Call before open(), which reads the account and
    // the queue from the same folder.
    void useServer(const std::string& address, std::unique_ptr<HttpClient> http = nullptr);
    bool usesServer() const { return connection_ != nullptr; }
    ServicesConnection* connection() { return connection_.get(); }
    void setCloudSave(CloudSave save) { cloudSave_ = std::move(save); }
    // The next sign-in (or this call's, when signed in) signs in to the player whose
    // link code this is, instead of this install's own account.
    void linkWithCode(const std::string& code);
    // Asks the server for a link code for this player; shown on the link screen.
    void requestLinkCode();
    const std::string& linkCode() const { return linkCode_; }
    const std::string& linkProblem() const { return linkProblem_; }
    // Puts the game's save to the server now (when signed in and it has changed).
    void syncSave();
    // The end of the run: the save put and the queue sent, waiting at most `limit`.
    // True when nothing is left queued.
    bool finish(std::chrono::milliseconds limit);
    bool offline() const;

    // --- the player -------------------------------------------------------------------
    // Starts a sign-in; one already under way answers this one too. Each sign-in that
    // succeeds raises userSignedIn, also for a player who was signed in already.
    void signIn();
    bool isSignedIn() const { return signedIn_; }
    // The client is ready for its screens. There is no sign-out, so this is the same as
    // being signed in.
    bool isInitialised() const { return signedIn_; }
    bool signInPending() const { return signInDue_.has_value(); }
    PlatformEvent<>& userSignedIn() { return userSignedIn_; }

    // --- leaderboards and achievements ---------------------------------------------------
    void reportScore(const std::string& leaderboard, int64_t score);
    void unlockAchievement(const std::string& achievement);
    // The signed-in player's score, answered later; empty when they have none, are not
    // signed in, the client is offline or the leaderboard is unknown.
    void loadOwnScore(const std::string& leaderboard, ScoreCallback callback);

    // --- screens ------------------------------------------------------------------------
    // Need a signed-in player (else logged and ignored) and no other screen up.
    void showLeaderboardUI();
    void showAchievementsUI();
    // The link screen: this player's code for a second device (asked for when shown).
    void showLinkUI();
    Screen screenShown() const { return screen_; }
    // What the screen's close button does; tools and tests call it as a tap.
    void closeScreen();

    // --- what the service holds (screens, tests, tools) -------------------------------------
    std::optional<int64_t> storedScore(const std::string& leaderboard) const;
    bool isUnlocked(const std::string& achievement) const;
    const std::vector<ScoreReport>& scoreReports() const { return reports_; }
    const std::vector<std::string>& unlockRequests() const { return unlockRequests_; }
    // Every leaderboard whose own score was asked for, in order.
    const std::vector<std::string>& ownScoreRequests() const { return ownScoreRequests_; }
    const std::filesystem::path& folder() const { return dir_; }
    // The server's leaderboard as last read (the screen shows it) and the player's rank.
    const std::vector<RankEntry>& topEntries() const { return top_; }
    std::optional<int64_t> ownRank() const { return ownRank_; }
    // The services' part of the state dump.
    nlohmann::json stateDump() const;

    void beginFrame(Engine& engine) override;

private:
    struct PendingScore {
        std::string leaderboard;
        ScoreCallback callback;
        double due;
    };
    const LeaderboardInfo* leaderboard(const std::string& name) const;
    const AchievementInfo* achievement(const std::string& name) const;
    bool acceptsWrites(const std::string& what);
    void showScreen(Screen screen);
    void finishSignIn();
    void answerScores();
    void save();
    double now() const;
    void syncOverlay();
    void finishServerSignIn();
    void signedInNow();
    void loadTop();
    void putSave(bool afterConflict);

    Engine& engine_;
    ServicesCatalogue catalogue_;
    bool offline_ = false;
    bool signedIn_ = false;
    std::optional<double> signInDue_;
    bool droppedLogged_ = false;
    PlatformEvent<> userSignedIn_;
    std::vector<PendingScore> pendingScores_;
    std::map<std::string, int64_t> scores_;  // by leaderboard id
    std::set<std::string> unlocked_;         // achievement ids
    std::vector<ScoreReport> reports_;
    std::vector<std::string> unlockRequests_;
    std::vector<std::string> ownScoreRequests_;
    std::filesystem::path dir_;  // empty: memory only
    bool saveFailing_ = false;
    Screen screen_ = Screen::None;
    OverlayInputGuard inputGuard_;
    std::unique_ptr<ServicesOverlay> overlay_;
    std::unique_ptr<ServicesConnection> connection_;
    CloudSave cloudSave_;
    nlohmann::json lastPut_;  // the document last put, null before any
    bool putInFlight_ = false;
    double nextSync_ = 0;
    std::string pendingLink_;
    bool linking_ = false;
    std::string linkCode_, linkProblem_;
    std::vector<RankEntry> top_;
    std::optional<int64_t> ownRank_;
    bool topLoading_ = false;
    std::map<std::string, int64_t> sentBest_;  // by leaderboard name: the best queued
};

}  // namespace engine
