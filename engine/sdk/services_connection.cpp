/*
 * Queues calls to a services server, sends them one at a time and saves the state that must
 * survive a restart. keep() and ask() only append to one deque; frame() matches answers to the
 * request in flight, lets take() settle the head call, then sends the next head. The head stays in
 * the deque until its answer is settled, so whatever else changes the deque must leave it in place
 * while inFlight_ is set. open() has to run before changes reach disk, as the save functions do
 * nothing without a directory.
 */
#include "engine/sdk/services_connection.h"

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kQueueFile = "services_queue.json";
constexpr const char* kAccountFile = "services_account.json";
constexpr int kFormatVersion = 1;

// Decides whether a kept call stays queued: 0, 429 and 500 upwards do, so 502 is retried while 404
// drops the call.
bool keepsQueue(int status) { return status == 0 || status == 429 || status >= 500; }

// Lowercase digits only: a token with "A" to "F" is refused.
bool isHexToken(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The file's JSON object, or null (missing: quietly; broken: kept aside, logged).
std::optional<json> readState(const fs::path& file) {
    FileReadResult read = readWholeFile(file, kMaxStateFileBytes);
    if (read.status == FileReadResult::Status::Missing) return std::nullopt;
    // Text for the remaining status, a file over the limit; the branches below replace it for the
    // other failures.
    std::string problem = "larger than " + std::to_string(kMaxStateFileBytes) + " bytes";
    if (read.status == FileReadResult::Status::Failed) problem = read.error;
    if (read.status == FileReadResult::Status::Ok) {
        JsonText text = readJsonText(read.content);
        if (!text.ok())
            problem = "at " + text.place + ": " + text.problem;
        else if (!text.value.is_object() || !text.value.contains("version") || text.value["version"] != kFormatVersion)
            problem = "not a version 1 object";
        else
            return text.value;
    }
    // keepBrokenFileAside() is called inside the message, so removing the log line would also stop
    // the file from being set aside.
    LogError("services: " + file.string() + " is broken (" + problem + "); " + keepBrokenFileAside(file) +
             ", starting without it");
    return std::nullopt;
}

void writeState(const fs::path& file, const json& doc) {
    // The replace handler turns invalid UTF-8 into U+FFFD; the default one would throw from
    // dump().
    std::string error = replaceFileAtomically(file, doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n");
    if (!error.empty()) LogError("services: could not save " + file.string() + " (" + error + ")");
}

}  // namespace

std::string textMember(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ServicesConnection::ServicesConnection(std::string address, std::unique_ptr<HttpClient> http)
    : address_(std::move(address)), http_(std::move(http)) {
    while (!address_.empty() && address_.back() == '/') address_.pop_back();
}

ServicesConnection::~ServicesConnection() = default;

void ServicesConnection::open(const fs::path& dir) {
    dir_ = dir;
    // Members are checked one by one, so a bad token leaves the player signed out but still
    // restores the save version and base.
    if (std::optional<json> doc = readState(dir / kAccountFile)) {
        const json& a = *doc;
        if (a.contains("token") && a["token"].is_string() && isHexToken(a["token"].get<std::string>()))
            account_ = Account{a["token"].get<std::string>(), textMember(a, "player"), textMember(a, "name")};
        if (a.contains("saveVersion") && a["saveVersion"].is_number_integer())
            saveVersion_ = a["saveVersion"].get<int64_t>();
        if (a.contains("saveBase") && a["saveBase"].is_object()) saveBase_ = a["saveBase"];
    }
    if (std::optional<json> doc = readState(dir / kQueueFile)) {
        // A missing "calls" member becomes null here, which the array test then skips.
        const json& list = (*doc)["calls"];
        if (list.is_array())
            for (const json& c : list) {
                // An entry of the wrong shape is skipped alone; the rest of the list still loads.
                if (!c.is_object() || !c.contains("method") || !c["method"].is_string() || !c.contains("path") ||
                    !c["path"].is_string() || c["path"].get<std::string>().rfind("/v1/", 0) != 0)
                    continue;
                calls_.push_back({c["method"].get<std::string>(), c["path"].get<std::string>(), c.value("body", json()),
                                  true, true, {}});
            }
        if (!calls_.empty()) Log("services: " + std::to_string(calls_.size()) + " calls waiting from an earlier run");
    }
}

void ServicesConnection::setAccount(Account account) {
    account_ = std::move(account);
    saveAccount();
}

// Version and document are set together, so the stored merge base belongs to the stored version.
void ServicesConnection::setSave(int64_t version, json document) {
    saveVersion_ = version;
    saveBase_ = std::move(document);
    saveAccount();
}

void ServicesConnection::saveAccount() {
    if (dir_.empty()) return;
    json doc = {{"version", kFormatVersion}, {"saveVersion", saveVersion_}, {"saveBase", saveBase_}};
    // Without an account the token is left out, and the next open() then finds nobody signed in.
    if (account_) {
        doc["token"] = account_->token;
        doc["player"] = account_->player;
        doc["name"] = account_->name;
    }
    writeState(dir_ / kAccountFile, doc);
}

// Rewrites the whole file from the kept calls. A head in flight is included, so a run that ends
// before its answer sends it again next time.
void ServicesConnection::saveQueue() {
    if (dir_.empty()) return;
    json list = json::array();
    for (const Call& c : calls_)
        if (c.kept) list.push_back({{"method", c.method}, {"path", c.path}, {"body", c.body}});
    writeState(dir_ / kQueueFile, {{"version", kFormatVersion}, {"calls", std::move(list)}});
}

size_t ServicesConnection::keptQueued() const {
    size_t n = 0;
    for (const Call& c : calls_) n += c.kept;
    return n;
}

void ServicesConnection::keep(const std::string& method, const std::string& path, json body) {
    // With the head in flight the search starts at the second call, because take() will pop the
    // front when the answer comes.
    if (keptQueued() >= kMaxQueued) {
        // The head may be in flight: drop the oldest kept call behind it.
        for (auto it = calls_.begin() + (inFlight_ ? 1 : 0); it != calls_.end(); ++it)
            if (it->kept) {
                LogError("services: the queue is full; " + it->method + " " + it->path + " is dropped");
                calls_.erase(it);
                break;
            }
    }
    calls_.push_back({method, path, std::move(body), true, true, {}});
    saveQueue();
}

void ServicesConnection::ask(const std::string& method, const std::string& path, json body, Answer answer,
                             bool signedIn) {
    calls_.push_back({method, path, std::move(body), false, signedIn, std::move(answer)});
}

void ServicesConnection::send(const Call& call) {
    HttpRequest r;
    r.method = call.method;
    r.url = address_ + call.path;
    // A null body means a request without one; an empty object is still sent as "{}".
    if (!call.body.is_null()) r.body = call.body.dump(-1, ' ', false, json::error_handler_t::replace);
    if (call.signedIn && account_) r.headers.push_back("Authorization: Bearer " + account_->token);
    inFlight_ = http_->send(std::move(r));
}

// Settles the head call with its answer. A body that does not parse is passed on as null JSON.
void ServicesConnection::take(const HttpResponse& response, double now) {
    inFlight_.reset();
    if (calls_.empty()) return;
    json body;
    if (!response.body.empty()) {
        JsonText text = readJsonText(response.body);
        if (text.ok()) body = std::move(text.value);
    }
    if (calls_.front().kept) {
        const Call& call = calls_.front();
        if (keepsQueue(response.status)) {  // stays at the head
            // A refusal at 10 s is retried from 12 s, or from 40 s if the server asked for 30.
            retryAt_ = now + (response.retryAfter > 0 ? response.retryAfter : kRetrySeconds);
            return;
        }
        if (response.status >= 300) {
            std::string reason = body.is_object() && body.contains("error") ? body["error"].dump() : response.body;
            LogError("services: " + call.method + " " + call.path + " refused (" + std::to_string(response.status) +
                     " " + reason + "); dropped");
        }
        // Reached on success and on a final refusal alike; `call` refers to the front, so it must
        // not be used after this.
        calls_.pop_front();
        saveQueue();
        return;
    }
    // Moved out and popped before the callback runs, so the callback may queue further calls.
    Call call = std::move(calls_.front());
    calls_.pop_front();
    if (response.status == 0) Log("services: " + call.method + " " + call.path + ": no answer (" + response.error + ")");
    if (call.answer) call.answer(response.status, body);
}

void ServicesConnection::frame(double now, bool online) {
    now_ = now;
    // Answers whose id is not the current request's are ignored.
    for (const HttpResponse& r : http_->poll())
        if (inFlight_ && r.id == *inFlight_) take(r, now);
    if (inFlight_ || calls_.empty()) return;
    // One-off calls are not held: they learn at once that there is no answer.
    while (!calls_.empty() && !calls_.front().kept && (!online || (calls_.front().signedIn && !account_))) {
        Call call = std::move(calls_.front());
        calls_.pop_front();
        if (call.answer) call.answer(0, json());
    }
    // The retry time holds the entire queue, one-off calls included, which keeps the order.
    if (calls_.empty() || !online || now < retryAt_) return;
    if (calls_.front().signedIn && !account_) return;  // kept calls wait for an account
    send(calls_.front());
}

// Runs frame() in a blocking loop with time frozen at the last frame's value, until the queue
// empties, the limit passes or no progress is possible.
bool ServicesConnection::drain(std::chrono::milliseconds limit, bool online) {
    if (!online) return idle();
    const auto end = std::chrono::steady_clock::now() + limit;
    double t = now_;
    // Clears an earlier retry wait so the head goes out at once.
    retryAt_ = 0;
    while (!idle() && std::chrono::steady_clock::now() < end) {
        const size_t before = keptQueued();
        frame(t, true);
        if (!inFlight_ && !calls_.empty()) break;  // waiting for an account
        const bool answered = http_->waitAnswered(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
        frame(t, true);
        if (!answered && inFlight_) break;  // timed out, or a platform that cannot wait
        // As t stands still, a retry time above it was set during this drain: at t = 50 a 503
        // gives at least 50 plus the wait, and an unchanged kept count ends the loop.
        if (retryAt_ > t && keptQueued() >= before) break;  // the server is not taking them now
    }
    return idle();
}

}  // namespace engine
