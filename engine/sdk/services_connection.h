#pragma once
// The game services' link to a services server (server/README.md): its account, its
// queue of calls and the cloud save's version, over the platform's HttpClient.
//
//  * Offline first. A kept call (a score, an unlock, the cloud save's put) waits in the
//    queue while there is no network, and is sent when it comes back; it stays at the
//    head of the queue, resent every kRetrySeconds (or the server's Retry-After), while
//    the answer is none, 429 or 503, and is dropped, logged, on any other refusal (a 4xx
//    the server will always give). The queue is kept in DIR/services_queue.json, so it
//    outlasts a restart; the account (token, player, name) and the cloud save's version
//    and base in DIR/services_account.json. Both are written atomically.
//  * A one-off call (sign-in, link, a read) is asked once: its answer callback gets the
//    status and the JSON body, status 0 when there is no answer (offline included).
//  * One call is in flight at a time, in the order they were made, so the server sees
//    a player's reports in order. Nothing here blocks the frame: answers are taken in
//    frame(), on the main thread.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/http_client.h"

namespace engine {

// The text member `key` of `object`, or "" when it is missing or not text.
std::string textMember(const nlohmann::json& object, const char* key);

class ServicesConnection {
public:
    static constexpr double kRetrySeconds = 2.0;
    static constexpr size_t kMaxQueued = 512;  // beyond this the oldest kept call goes
    using Answer = std::function<void(int status, const nlohmann::json& body)>;

    struct Account {
        std::string token;  // 64 hex digits
        std::string player;
        std::string name;
    };

    // `address` is the server's base URL ("http://127.0.0.1:8427").
    ServicesConnection(std::string address, std::unique_ptr<HttpClient> http);
    ~ServicesConnection();

    // Reads DIR's account and queue; a file that does not read is kept aside, logged.
    void open(const std::filesystem::path& dir);
    const std::string& address() const { return address_; }

    const std::optional<Account>& account() const { return account_; }
    void setAccount(Account account);

    // The cloud save: the version of the last save this device took from the server and
    // that save's document (the base of the next merge).
    int64_t saveVersion() const { return saveVersion_; }
    const nlohmann::json& saveBase() const { return saveBase_; }
    void setSave(int64_t version, nlohmann::json document);

    // A call kept until the server has it. `path` is "/v1/...".
    void keep(const std::string& method, const std::string& path, nlohmann::json body);
    // A one-off call; `signedIn` calls carry the account's token and are answered 0
    // without an account.
    void ask(const std::string& method, const std::string& path, nlohmann::json body, Answer answer,
             bool signedIn = true);

    // Takes the answers, sends the next call. `online` false holds the queue.
    void frame(double now, bool online);
    size_t queued() const { return calls_.size(); }
    size_t keptQueued() const;
    bool idle() const { return calls_.empty() && !inFlight_; }
    // Sends what is queued and waits, at most `limit` (the end of a run); true when the
    // queue emptied.
    bool drain(std::chrono::milliseconds limit, bool online);

private:
    struct Call {
        std::string method;
        std::string path;
        nlohmann::json body;
        bool kept = false;
        bool signedIn = true;
        Answer answer;
    };
    void send(const Call& call);
    void take(const HttpResponse& response, double now);
    void saveQueue();
    void saveAccount();

    std::string address_;
    std::unique_ptr<HttpClient> http_;
    std::filesystem::path dir_;
    std::optional<Account> account_;
    int64_t saveVersion_ = 0;
    nlohmann::json saveBase_ = nlohmann::json::object();
    std::deque<Call> calls_;
    std::optional<uint64_t> inFlight_;  // the id of the head call's request
    double retryAt_ = 0;
    double now_ = 0;
};

}  // namespace engine
