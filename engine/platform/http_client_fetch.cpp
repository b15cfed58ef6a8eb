/*
 * Each request becomes one browser fetch, with its data kept in a Pending record until the
 * callback has run. send() starts the fetch and files the record under its handle; finished()
 * turns the result into an answer, drops the record and closes the handle. Fetches overlap, so
 * answers are queued in the order they end, not the order sent. There is no locking, as the
 * callbacks and the callers share the main thread.
 */
#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

#include "engine/platform/http_client.h"

namespace engine {
namespace {

// The page's fetch, asynchronous: its callbacks run on the main thread between frames
// and put the answers where poll() takes them. Cross-origin calls need the server (or
// its proxy) to allow the page's origin.
class FetchClient final : public HttpClient {
public:
    ~FetchClient() override {
        // The records die with the client while fetches may still run. With userData cleared,
        // finished() touches neither and just closes the handle.
        for (auto& [fetch, pending] : running_) {
            fetch->userData = nullptr;  // an answer after this goes nowhere
            (void)pending;
        }
    }

    uint64_t send(HttpRequest request) override {
        const uint64_t id = ++lastId_;
        if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
            // A refused address is answered through the same queue, so the caller gets an id and
            // finds the reason at the next poll().
            done_.push_back({id, 0, {}, "not an http:// or https:// address: " + request.url, -1});
            return id;
        }
        auto pending = std::make_unique<Pending>();
        pending->owner = this;
        pending->id = id;
        pending->request = std::move(request);
        for (const std::string& h : pending->request.headers) {
            auto colon = h.find(':');
            if (colon == std::string::npos) continue;
            // Names and values alternate in the list, as the fetch API wants them. "Accept:
            // text/plain" gives "Accept" and "text/plain"; a line without a colon is skipped.
            pending->headerText.push_back(h.substr(0, colon));
            pending->headerText.push_back(h.substr(h.find_first_not_of(' ', colon + 1)));
        }
        if (!pending->request.body.empty()) {
            pending->headerText.push_back("Content-Type");
            pending->headerText.push_back("application/json");
        }
        // The pointers are taken once headerText is complete: a later push_back could move the
        // strings and leave them dangling. The null marks the end of the list.
        for (const std::string& t : pending->headerText) pending->headers.push_back(t.c_str());
        pending->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // The attributes start zeroed and one byte is held back, so the method stays terminated
        // even when it is cut.
        std::strncpy(attr.requestMethod, pending->request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(kTimeout.count() * 1000);
        attr.requestHeaders = pending->headers.data();
        if (!pending->request.body.empty()) {
            attr.requestData = pending->request.body.data();
            attr.requestDataSize = pending->request.body.size();
        }
        attr.onsuccess = &FetchClient::finished;
        // The error callback also brings answers such as 404, which have a status and perhaps a
        // body, so one handler serves both.
        attr.onerror = &FetchClient::finished;
        Pending* raw = pending.get();
        attr.userData = raw;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, pending->request.url.c_str());
        // Moving the unique_ptr does not move the record, so the address in userData and the
        // pointers into its body and headers stay good until finished() erases it.
        running_[fetch] = std::move(pending);
        (void)raw;
        return id;
    }

    std::vector<HttpResponse> poll() override { return std::exchange(done_, {}); }
    size_t outstanding() const override { return running_.size() + done_.size(); }
    // Waiting here would block the thread the callbacks need, so the limit is ignored and the
    // present state is returned: true if no fetch is running.
    bool waitAnswered(std::chrono::milliseconds) override { return running_.empty(); }

private:
    struct Pending {
        FetchClient* owner = nullptr;
        uint64_t id = 0;
        HttpRequest request;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
    };

    static void finished(emscripten_fetch_t* fetch) {
        auto* pending = static_cast<Pending*>(fetch->userData);
        if (pending && pending->owner) {
            FetchClient& self = *pending->owner;
            HttpResponse answer;
            answer.id = pending->id;
            answer.status = fetch->status;  // 0 when the network or the page refused it
            if (fetch->status == 0) answer.error = "no answer from the server";
            // Too long an answer is turned into status 0 without a body, and its headers are then
            // not read either.
            if (fetch->numBytes > kMaxAnswerBytes) {
                answer.status = 0;
                answer.error = "the answer is too long";
            } else if (fetch->data) {
                answer.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            }
            if (size_t n = emscripten_fetch_get_response_headers_length(fetch); n > 0 && answer.status != 0) {
                std::string text(n + 1, '\0');
                emscripten_fetch_get_response_headers(fetch, text.data(), n + 1);
                // The headers come as one block of text; lowering all of it lets the search match
                // any spelling of the name. The 12 below is the length of "retry-after:".
                for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (auto at = text.find("retry-after:"); at != std::string::npos)
                    answer.retryAfter = std::atoi(text.c_str() + at + 12);
            }
            self.done_.push_back(std::move(answer));
            // This destroys the record, so pending must not be used after it. The body was copied
            // above because closing the fetch frees its data.
            self.running_.erase(fetch);
        }
        emscripten_fetch_close(fetch);
    }

    std::map<emscripten_fetch_t*, std::unique_ptr<Pending>> running_;
    std::vector<HttpResponse> done_;
    uint64_t lastId_ = 0;
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::create() { return std::make_unique<FetchClient>(); }

}  // namespace engine
#endif
