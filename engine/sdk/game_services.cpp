/*
 * Keeps a player's best scores, unlocked achievements and sign-in state, either alone in a local
 * JSON file or together with a remote server when a connection has been set up. Public calls
 * mostly record a request, a due time or a queued server call, and beginFrame moves the pending
 * work forward once per frame: overlay input, then a due sign-in, then due score answers, then the
 * connection and the periodic cloud save. Successful sign-ins pass through signedInNow, which
 * opens the gate for writes and raises the event. Changes to scores and unlocks update the
 * in-memory maps first, then save() rewrites the file and syncOverlay() rebuilds the visible
 * screen. With a server, useServer must run before open, because open also opens the connection's
 * data and may start a sign-in.
 */
#include "engine/sdk/game_services.h"

#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/platform.h"
#include "engine/platform/http_client.h"
#include "engine/sdk/services_connection.h"
#include "engine/sdk/services_overlay.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file:
//   {
//     "version": 1,
//     "leaderboards": {"<leaderboard id>": best score, ...},
//     "achievements": ["<achievement id>", ...]
//   }
// Keyed by the service's identifiers, as the remote service would keep them. Unknown
// members are ignored; another version is refused rather than guessed at.
constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "services.json";
constexpr double kSlack = 1e-6;  // see the ad network: float frame times summed
constexpr size_t kMaxCloudSaveBytes = 64 * 1024;  // the server's cap on a save

// Raised for text that is valid JSON but has the wrong shape. Its message is written for the log,
// so open() uses it as it stands, while the JSON library's exceptions go through jsonErrorDetail
// first.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Data {
    std::map<std::string, int64_t> scores;
    std::set<std::string> unlocked;
};

// Turns the file's text into a complete Data or throws, so a caller never sees half a file. An
// absent "leaderboards" or "achievements" leaves that part empty, but one of the wrong type is an
// error.
Data decode(const std::string& text) {
    JsonText read = readJsonText(text);
    if (!read.ok()) throw FormatError("at " + read.place + ": " + read.problem);
    const json& doc = read.value;
    if (!doc.is_object()) throw FormatError("the file is not a JSON object");
    auto version = doc.find("version");
    if (version == doc.end()) throw FormatError("\"version\" is missing");
    // The comparison is between JSON values, so the string "1" does not match the number 1 and is
    // refused.
    if (*version != kFormatVersion) throw FormatError("\"version\" is " + version->dump() + ", this build reads 1");
    Data data;
    if (auto boards = doc.find("leaderboards"); boards != doc.end()) {
        if (!boards->is_object()) throw FormatError("\"leaderboards\" is not an object");
        for (const auto& [id, score] : boards->items()) {
            if (!score.is_number_integer()) throw FormatError("leaderboard \"" + id + "\" holds a non-integer score");
            // The JSON library holds large non-negative integers as unsigned, and
            // is_number_integer accepts those too. Without this check 9223372036854775808, one
            // more than INT64_MAX, would turn into a negative score in the conversion below.
            if (score.is_number_unsigned() && score.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
                throw FormatError("leaderboard \"" + id + "\" holds a score beyond 64 bits");
            data.scores[id] = score.get<int64_t>();
        }
    }
    if (auto achievements = doc.find("achievements"); achievements != doc.end()) {
        if (!achievements->is_array()) throw FormatError("\"achievements\" is not a list");
        for (const json& id : *achievements) {
            if (!id.is_string()) throw FormatError("\"achievements\" holds " + id.dump() + ", not an id");
            data.unlocked.insert(id.get<std::string>());
        }
    }
    return data;
}

std::string encode(const std::map<std::string, int64_t>& scores, const std::set<std::string>& unlocked) {
    // The ordered variant writes members in the order they are added, so "version" stays at the
    // top of the file.
    nlohmann::ordered_json doc;
    doc["version"] = kFormatVersion;
    // Created explicitly so that an empty map is written as {} and, below, an empty set as []. A
    // null in either place would be refused by decode() on the next run.
    doc["leaderboards"] = nlohmann::ordered_json::object();
    for (const auto& [id, score] : scores) doc["leaderboards"][id] = score;
    doc["achievements"] = nlohmann::ordered_json::array();
    for (const std::string& id : unlocked) doc["achievements"].push_back(id);
    // The replace handler swaps invalid UTF-8 in an id for the replacement character. The default
    // handler would throw out of save() instead.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Paths and system error texts can contain line breaks; flattening them keeps each message a
// single log line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

GameServices::GameServices(Engine& engine) : engine_(engine), overlay_(std::make_unique<ServicesOverlay>(engine)) {}

// What is queued stays in the data folder for the next run; finish() is the hand-over.
GameServices::~GameServices() = default;

void GameServices::useServer(const std::string& address, std::unique_ptr<HttpClient> http) {
    connection_ = std::make_unique<ServicesConnection>(address, http ? std::move(http) : HttpClient::create());
    Log("services: speaking to the server at " + address);
}

GameServices* GameServices::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<GameServices>() : nullptr;
}

// Without a Platform subsystem only the flag set by setOffline counts, and the network is taken as
// reachable.
bool GameServices::offline() const {
    if (offline_) return true;
    Platform* platform = engine_.subsystem<Platform>();
    return platform && !platform->internetReachable();
}

// Unscaled time, so slowing or pausing the game's clock does not hold back sign-ins, score answers
// or syncs.
double GameServices::now() const { return engine_.time().unscaledTime; }

bool GameServices::open(const fs::path& dir) {
    // State is cleared before anything can fail, so opening a second folder cannot mix in data
    // from the first. With dir_ empty, save() does nothing until the folder has proved usable.
    scores_.clear();
    unlocked_.clear();
    dir_.clear();
    saveFailing_ = false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        LogError(oneLine("services: cannot use folder " + dir.string() + (ec ? ": " + ec.message() : ": not a folder") +
                         "; the service's data is kept in memory only"));
        return false;
    }
    fs::path file = dir / kFileName;
    FileReadResult read = readWholeFile(file, kMaxStateFileBytes);
    if (read.status == FileReadResult::Status::Failed) {
        LogError(oneLine("services: cannot read " + read.error + "; kept in memory only so the file is not overwritten"));
        return false;
    }
    // Set only after the read did not fail. Setting it earlier would let the next save() replace a
    // file whose contents were never seen.
    dir_ = dir;
    if (connection_) {
        connection_->open(dir);
        // An install that has its account signs in by itself, as a phone's services do.
        if (connection_->account()) signIn();
    }
    removeLeftoverTempFiles(file);
    if (read.status == FileReadResult::Status::Missing) return true;
    // The default reason for the one case that reaches the log below without being parsed, a file
    // over the size limit. The catch blocks replace it when parsing fails.
    std::string problem = "larger than " + std::to_string(kMaxStateFileBytes) + " bytes";
    if (read.status == FileReadResult::Status::Ok) {
        try {
            // Decoded into a local first, so an exception part way through leaves both member maps
            // empty, as the log message promises.
            Data data = decode(read.content);
            scores_ = std::move(data.scores);
            unlocked_ = std::move(data.unlocked);
            return true;
        } catch (const json::exception& e) {
            problem = jsonErrorDetail(e.what());
        } catch (const FormatError& e) {
            problem = e.what();
        }
    }
    // Moving the broken file away happens inside this expression, while the message is being
    // built. Dropping or disabling the log line would leave the file in place for the next save()
    // to replace.
    LogError(oneLine("services: " + file.string() + " is broken (" + problem + "); " +
                     keepBrokenFileAside(file) + ", the service starts empty"));
    return true;
}

void GameServices::setCatalogue(ServicesCatalogue catalogue) { catalogue_ = std::move(catalogue); }

// The pointer refers into catalogue_, so it must not be kept across setCatalogue. Each unknown
// name logs an error, which makes this unsuitable as a silent test for existence.
const LeaderboardInfo* GameServices::leaderboard(const std::string& name) const {
    for (const LeaderboardInfo& l : catalogue_.leaderboards)
        if (l.name == name) return &l;
    LogError("services: no leaderboard named \"" + name + "\" in the catalogue");
    return nullptr;
}

const AchievementInfo* GameServices::achievement(const std::string& name) const {
    for (const AchievementInfo& a : catalogue_.achievements)
        if (a.name == name) return &a;
    LogError("services: no achievement named \"" + name + "\" in the catalogue");
    return nullptr;
}

// --- sign-in ---------------------------------------------------------------------------

void GameServices::signIn() {
    // Only a due time is stored here. Calls at 10.0 and 10.3 both end in the one sign-in due at
    // 10.5, because a pending time is not pushed back.
    if (!signInDue_) signInDue_ = now() + kReplySeconds;
}

// Picks the first way that applies: an existing account with no link code waiting, failure when
// offline, the server, or the purely local service. A waiting link code skips the first way
// because it needs the network; when offline it stays in pendingLink_ for a later sign-in.
void GameServices::finishSignIn() {
    // Cleared before the event can be raised, so a handler that calls signIn() starts a new
    // sign-in rather than having its due time wiped afterwards.
    signInDue_.reset();
    // Offline first: an install that has its account plays signed in without the
    // network; what it reports waits in the queue.
    if (connection_ && connection_->account() && pendingLink_.empty()) {
        // Must come before syncSave(), which does nothing until signedIn_ is set.
        signedInNow();
        syncSave();
        return;
    }
    if (offline()) {
        Log("services: sign-in failed: network unreachable");
        return;
    }
    if (connection_) {
        finishServerSignIn();
        return;
    }
    signedInNow();
}

// The flags change before the event is raised, so handlers already see a signed-in player and can
// report scores. Clearing droppedLogged_ lets the next dropped write be logged again.
void GameServices::signedInNow() {
    signedIn_ = true;
    droppedLogged_ = false;
    userSignedIn_.raise();
}

namespace {
// Accepts an answer as an account only when it carries a text token.
std::optional<ServicesConnection::Account> accountIn(const json& body) {
    if (!body.is_object() || !body.contains("token") || !body["token"].is_string()) return std::nullopt;
    return ServicesConnection::Account{body["token"].get<std::string>(), textMember(body, "player"),
                                       textMember(body, "name")};
}
}  // namespace

// A link code first; else this install's account, made on its first sign-in.
void GameServices::finishServerSignIn() {
    if (linking_) return;  // the link's answer finishes this sign-in
    if (!pendingLink_.empty()) {
        // The code is taken out before the request goes, so it is sent once. After a failed link
        // the next sign-in falls back to the ordinary account path unless a new code was given.
        std::string code = std::exchange(pendingLink_, {});
        linking_ = true;
        connection_->ask("POST", "/v1/link", {{"code", code}}, [this](int status, const json& body) {
            linking_ = false;
            std::optional<ServicesConnection::Account> account = accountIn(body);
            if (status != 200 || !account) {
                linkProblem_ = status == 404 ? "That code is unknown, used or expired" : "The link did not go through";
                Log("services: link failed (" + std::to_string(status) + ")");
                syncOverlay();
                return;
            }
            linkProblem_.clear();
            connection_->setAccount(*account);
            connection_->setSave(0, json::object());  // the player's save is new to this device
            // Null matches no save document, so the sync below is not skipped as unchanged.
            // Otherwise a save equal to the one last put for the previous player would not be sent
            // to this one.
            lastPut_ = nullptr;
            Log("services: signed in to player " + account->player + " with a link code");
            signedInNow();
            syncSave();
        }, /*signedIn=*/false);
        return;
    }
    if (connection_->account()) {
        signedInNow();
        syncSave();
        return;
    }
    // Marked as not signed in because the account this call would need is exactly what its answer
    // brings.
    connection_->ask("POST", "/v1/accounts", json::object(), [this](int status, const json& body) {
        std::optional<ServicesConnection::Account> account = accountIn(body);
        if (status != 201 || !account) {
            Log("services: sign-in failed: the server answered " + std::to_string(status));
            return;
        }
        connection_->setAccount(*account);
        Log("services: a new player " + account->player + " (" + account->name + ")");
        signedInNow();
        syncSave();
    }, /*signedIn=*/false);
}

// A signed-in, online player is linked at once; otherwise the code waits for the next sign-in. A
// second call replaces a code that has not been sent yet.
void GameServices::linkWithCode(const std::string& code) {
    pendingLink_ = code;
    linkProblem_.clear();
    if (connection_ && signedIn_ && !offline()) finishServerSignIn();
}

void GameServices::requestLinkCode() {
    if (!connection_ || !signedIn_) return;
    connection_->ask("POST", "/v1/link-codes", nullptr, [this](int status, const json& body) {
        if (status == 201 && body.is_object() && body.contains("code") && body["code"].is_string()) {
            linkCode_ = body["code"].get<std::string>();
            Log("services: link code " + linkCode_);
        } else {
            linkProblem_ = "No code: the server cannot be reached";
        }
        syncOverlay();
    });
}

// --- the cloud save ---------------------------------------------------------------------

void GameServices::syncSave() { putSave(false); }

// Sends the save along with the server version it was based on, so the server can detect that
// another device saved in between. One put runs at a time, and the other guards simply leave the
// work to a later sync.
void GameServices::putSave(bool afterConflict) {
    if (!connection_ || !signedIn_ || !cloudSave_.snapshot || putInFlight_ || offline()) return;
    json mine = cloudSave_.snapshot();
    // After a conflict the put goes ahead even if the merged save happens to equal lastPut_, since
    // the server has not accepted it on top of its newest version.
    if (!afterConflict && mine == lastPut_) return;
    std::string text = mine.dump();
    if (text.size() > kMaxCloudSaveBytes) {
        LogError("services: the save is " + std::to_string(text.size()) + " bytes, more than the cloud save takes");
        // Remembered as if it had been put, so a save over 65536 bytes logs one error per changed
        // content instead of one at every sync.
        lastPut_ = mine;
        return;
    }
    putInFlight_ = true;
    json body = {{"base_version", connection_->saveVersion()}, {"document", mine}};
    connection_->ask("PUT", "/v1/save", std::move(body), [this, mine](int status, const json& answer) {
        // Cleared for every outcome, failures included. If it stayed set, the guard at the top of
        // putSave would stop all later puts, including the retry after a conflict.
        putInFlight_ = false;
        if (status == 200 && answer.is_object() && answer.contains("document") && answer["document"].is_object() &&
            answer.contains("version") && answer["version"].is_number_integer()) {
            // The copy taken when the request was sent is the merge base, so the merge can tell
            // changes the game made while the answer was under way from those that came from the
            // server.
            if (cloudSave_.merge) cloudSave_.merge(mine, answer["document"]);
            connection_->setSave(answer["version"].get<int64_t>(), answer["document"]);
            lastPut_ = cloudSave_.snapshot ? cloudSave_.snapshot() : answer["document"];
            return;
        }
        if (status != 409) return;  // no answer, 429, 503: the next sync tries again
        // The server no longer keeps our base: take the newest save, merge, put again.
        connection_->ask("GET", "/v1/save", nullptr, [this](int got, const json& newest) {
            if (got != 200 || !newest.is_object() || !newest.contains("document") || !newest["document"].is_object() ||
                !newest.contains("version") || !newest["version"].is_number_integer())
                return;
            // Merge before setSave, which records the newest document as the new base. For
            // example, a put based on version 3 meets a server at version 7: the game merges from
            // its old base, version 7 is recorded, and the second put names 7 as its base.
            if (cloudSave_.merge) cloudSave_.merge(connection_->saveBase(), newest["document"]);
            connection_->setSave(newest["version"].get<int64_t>(), newest["document"]);
            putSave(true);
        });
    });
}

bool GameServices::finish(std::chrono::milliseconds limit) {
    if (!connection_) return true;
    // Started before draining so that this last put is among the calls the wait covers.
    syncSave();
    return connection_->drain(limit, !offline());
}

// --- scores and achievements -------------------------------------------------------------

bool GameServices::acceptsWrites(const std::string& what) {
    if (signedIn_ && (!offline() || connection_)) return true;  // a server's calls queue offline
    // Level clears report every frame for a while; one line says it all.
    if (!droppedLogged_) Log("services: " + what + " not sent: " + (signedIn_ ? "offline" : "not signed in"));
    droppedLogged_ = true;
    return false;
}

namespace {
// Keeps at least the last `keep` entries; trims in halves so a report costs O(1) on average.
template <typename T>
void keepRecent(std::vector<T>& history, size_t keep) {
    // With keep = 256 the list grows to 512, and the next report cuts it to the newest 256 before
    // adding its own. Call it before the push, so the new entry is not part of the trim.
    if (history.size() >= 2 * keep) history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(keep));
}
}  // namespace

void GameServices::reportScore(const std::string& name, int64_t score) {
    // The report is recorded before any check, so the history also shows unknown names and refused
    // scores with accepted still false.
    keepRecent(reports_, kHistory);
    reports_.push_back({name, score, false});
    const LeaderboardInfo* board = leaderboard(name);
    if (!board || !acceptsWrites("score for " + name)) return;
    // The entry pushed above is still the last one, as neither check adds to the list. Accepted
    // means the service took the report, not that it was a new best.
    reports_.back().accepted = true;
    if (connection_) {
        // Tracks what was queued in this run, separately from the stored best, because the server
        // may not have the score in the local file. With 900 stored, reports of 500, 700 and 600
        // queue 500 and 700, while the stored best stays 900.
        auto [sent, first] = sentBest_.try_emplace(name, score);
        if (first || score > sent->second) {
            sent->second = score;
            connection_->keep("POST", "/v1/leaderboards/" + name + "/scores", {{"score", score}});
        }
    }
    auto [it, inserted] = scores_.try_emplace(board->id, score);
    if (!inserted) {
        // Returning on equal scores as well matters because reports can arrive every frame, and
        // each save() rewrites the whole file.
        if (score <= it->second) return;  // a leaderboard keeps the best
        it->second = score;
    }
    save();
    syncOverlay();
}

void GameServices::unlockAchievement(const std::string& name) {
    keepRecent(unlockRequests_, kHistory);
    unlockRequests_.push_back(name);
    const AchievementInfo* a = achievement(name);
    if (!a || !acceptsWrites("achievement " + name)) return;
    // The insert doubles as the duplicate check: an achievement already held is neither queued
    // again nor saved.
    if (!unlocked_.insert(a->id).second) return;
    if (connection_) connection_->keep("POST", "/v1/achievements/" + name, json::object());
    save();
    syncOverlay();
}

void GameServices::loadOwnScore(const std::string& name, ScoreCallback callback) {
    ownScoreRequests_.push_back(name);
    if (connection_) {
        if (!signedIn_ || !leaderboard(name)) {
            if (callback) callback(name, std::nullopt);
            return;
        }
        // Server paths use the catalogue name, whereas the local maps and the file are keyed by
        // the service's id.
        connection_->ask("GET", "/v1/leaderboards/" + name + "/me", nullptr,
                         [name, callback = std::move(callback)](int status, const json& body) {
                             std::optional<int64_t> score;
                             if (status == 200 && body.is_object() && body.contains("score") &&
                                 body["score"].is_number_integer())
                                 score = body["score"].get<int64_t>();
                             if (callback) callback(name, score);
                         });
        return;
    }
    // Each request gets its own entry and answer, even when the same leaderboard is asked for
    // twice.
    pendingScores_.push_back({name, std::move(callback), now() + kReplySeconds});
}

// Moves the due requests out of the list before calling anyone. A callback may call loadOwnScore
// again, which would grow pendingScores_ while it was being walked.
void GameServices::answerScores() {
    std::vector<PendingScore> due;
    double t = now();
    std::erase_if(pendingScores_, [&](PendingScore& p) {
        if (t + kSlack < p.due) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (PendingScore& p : due) {
        std::optional<int64_t> score;
        // Sign-in and network are judged when the answer is due, not when the question was asked,
        // so a request made just before a sign-in completes can still get its score.
        if (signedIn_ && !offline()) score = storedScore(p.leaderboard);
        if (p.callback) p.callback(p.leaderboard, score);
    }
}

// Empty for an unknown name as well as for no score yet; the unknown name is also logged.
std::optional<int64_t> GameServices::storedScore(const std::string& name) const {
    const LeaderboardInfo* board = leaderboard(name);
    if (!board) return std::nullopt;
    auto it = scores_.find(board->id);
    if (it == scores_.end()) return std::nullopt;
    return it->second;
}

bool GameServices::isUnlocked(const std::string& name) const {
    const AchievementInfo* a = achievement(name);
    return a && unlocked_.count(a->id) != 0;
}

// Writes the complete state each time, so a save that failed is made good by the next one that
// succeeds.
void GameServices::save() {
    if (dir_.empty()) return;
    fs::path file = dir_ / kFileName;
    std::string error = replaceFileAtomically(file, encode(scores_, unlocked_));
    if (!error.empty()) {
        // Only the first failure in a row is logged. A success clears the flag, so a later failure
        // is reported again.
        if (!saveFailing_)
            LogError(oneLine("services: could not save " + file.string() + " (" + error + "); " + whatIsOnDisk(file) +
                             ", the data stays in memory and is saved with the next change"));
        saveFailing_ = true;
        return;
    }
    saveFailing_ = false;
}

// --- screens ------------------------------------------------------------------------------

void GameServices::showLeaderboardUI() { showScreen(Screen::Leaderboards); }
void GameServices::showAchievementsUI() { showScreen(Screen::Achievements); }
void GameServices::showLinkUI() { showScreen(Screen::Link); }

// Reads the ranking of the catalogue's first leaderboard only. topLoading_ keeps a screen that is
// closed and reopened from starting a second request while one is running.
void GameServices::loadTop() {
    if (!connection_ || topLoading_ || catalogue_.leaderboards.empty()) return;
    topLoading_ = true;
    const std::string& name = catalogue_.leaderboards.front().name;
    connection_->ask("GET", "/v1/leaderboards/" + name + "/top", nullptr, [this](int status, const json& body) {
        topLoading_ = false;
        if (status != 200 || !body.is_object() || !body.contains("entries") || !body["entries"].is_array()) {
            Log("services: the leaderboard did not load (" + std::to_string(status) + ")");
            return;
        }
        // The old entries go only once a usable answer has arrived, so a failed load leaves the
        // previous ranking on the screen. Single malformed entries are skipped.
        top_.clear();
        for (const json& e : body["entries"])
            if (e.is_object() && e.contains("rank") && e["rank"].is_number_integer() && e.contains("score") &&
                e["score"].is_number_integer() && e.contains("name") && e["name"].is_string())
                top_.push_back({e["rank"].get<int64_t>(), e["name"].get<std::string>(), e["score"].get<int64_t>()});
        // Reset first, so a player the server now gives no rank does not keep an earlier one.
        ownRank_.reset();
        if (const json& me = body.value("me", json()); me.is_object() && me.contains("rank") && me["rank"].is_number_integer())
            ownRank_ = me["rank"].get<int64_t>();
        syncOverlay();
    });
}

void GameServices::showScreen(Screen screen) {
    const char* what = screen == Screen::Leaderboards ? "leaderboards"
                       : screen == Screen::Link       ? "link"
                                                      : "achievements";
    if (!signedIn_) {
        Log(std::string("services: ") + what + " screen needs a signed-in player");
        return;
    }
    // One screen at a time: a request made while another is up is ignored, not queued.
    if (screen_ != Screen::None) return;
    screen_ = screen;
    if (screen == Screen::Leaderboards) loadTop();
    if (screen == Screen::Link && linkCode_.empty()) requestLinkCode();
    // Shows the screen at once with what is already held; the server's answers refresh it through
    // the same call.
    syncOverlay();
}

void GameServices::closeScreen() {
    // Both the close button and the back key can lead here, so a second close is harmless.
    if (screen_ == Screen::None) return;
    screen_ = Screen::None;
    syncOverlay();
}

// Rebuilds the whole view from the members instead of patching it, so any code that changes
// something shown must call this afterwards.
void GameServices::syncOverlay() {
    if (!overlay_) return;
    ServicesScreen view;
    view.screen = screen_;
    view.ranked = connection_ != nullptr;
    view.top = top_;
    view.ownRank = ownRank_;
    view.linkCode = linkCode_;
    view.linkProblem = linkProblem_;
    if (connection_ && connection_->account()) view.playerName = connection_->account()->name;
    if (screen_ == Screen::Leaderboards)
        for (const LeaderboardInfo& l : catalogue_.leaderboards) {
            // A missing entry becomes an empty score rather than 0, because 0 can be a real score.
            auto it = scores_.find(l.id);
            view.rows.push_back({l.title.empty() ? l.name : l.title, "",
                                 it == scores_.end() ? std::nullopt : std::optional<int64_t>(it->second), false});
        }
    if (screen_ == Screen::Achievements)
        for (const AchievementInfo& a : catalogue_.achievements)
            view.rows.push_back({a.title.empty() ? a.name : a.title, a.description, std::nullopt,
                                 unlocked_.count(a.id) != 0});
    overlay_->show(view, *this);
}

// --- the frame -----------------------------------------------------------------------------

void GameServices::beginFrame(Engine& engine) {
    InputState& in = engine.input();
    // Sampled before the screen can close. The input guard then still treats this as an overlay
    // frame, and the tap or back press that closed the screen is not taken for game input.
    bool up = screen_ != Screen::None;
    if (up) {
        if (overlay_) overlay_->handleInput(in, *this);
        if (in.backPressed) closeScreen();
    }
    // Runs after the overlay has read the input, since the guard's job is to keep that input from
    // the game.
    inputGuard_.apply(in, up);
    // The slack absorbs rounding in summed frame times: with a due time of 0.5, a clock at
    // 0.4999999 already counts. Sign-in comes before the score answers, so signIn() and
    // loadOwnScore() called in the same frame fall due together and the score lookup sees a
    // signed-in player.
    if (signInDue_ && now() + kSlack >= *signInDue_) finishSignIn();
    answerScores();
    if (connection_) {
        connection_->frame(now(), !offline());
        if (signedIn_ && now() >= nextSync_) {
            // Counted from the current time, not from the missed due time. If a sync due at 20
            // runs at 27, the next is at 37, with no burst to catch up.
            nextSync_ = now() + kSyncSeconds;
            syncSave();
        }
    }
}

json GameServices::stateDump() const {
    json out = {{"server", connection_ ? connection_->address() : ""}, {"signedIn", signedIn_}};
    // Without a server the dump ends here, so readers must expect the members below to be absent.
    if (!connection_) return out;
    out["queued"] = connection_->keptQueued();
    out["saveVersion"] = connection_->saveVersion();
    out["player"] = connection_->account() ? connection_->account()->player : "";
    out["linkCode"] = linkCode_;
    // Written as null when no rank is known, so the member is present whenever a server is in use.
    out["rank"] = ownRank_ ? json(*ownRank_) : json();
    return out;
}

}  // namespace engine
