/*
 * Requests queue under one mutex and a single worker thread carries them out in the order sent, so
 * answers come back in that order too. send() appends a job and wakes the worker; the worker takes
 * it, runs the transfer with the mutex released, then files the answer where poll() collects it.
 * The main thread therefore waits on the mutex for short list operations but not on the network.
 * The curl handle belongs to the worker alone: it is made, used and cleaned up inside run().
 */
#if !defined(__EMSCRIPTEN__)
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include <curl/curl.h>

#include "engine/platform/http_client.h"

namespace engine {
namespace {

// What the two callbacks below gather during one transfer. perform makes a fresh one for each
// request, so no body or delay carries over to the next.
struct Exchange {
    std::string body;
    int retryAfter = -1;
    bool tooBig = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit: exactly 262144 bytes still
    // pass, one more ends the transfer.
    if (x->body.size() + n > HttpClient::kMaxAnswerBytes) {
        x->tooBig = true;
        return 0;  // ends the transfer
    }
    x->body.append(data, n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    static constexpr std::string_view kName = "retry-after:";
    std::string line(data, n);
    // Header names come in whatever case the server chose, so the first 12 characters are lowered
    // before comparing. For "Retry-After: 120" stoi then skips the space and stops at the line
    // end, giving 120.
    if (line.size() > kName.size()) {
        std::string head = line.substr(0, kName.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kName) {
            try {
                x->retryAfter = std::stoi(line.substr(kName.size()));
            } catch (...) {
                x->retryAfter = -1;  // a date or garbage: the caller's own delay
            }
        }
    }
    // Returning less than the full size would make curl abort the transfer, so lines of no
    // interest are reported as consumed as well.
    return n;
}

class CurlClient final : public HttpClient {
public:
    CurlClient() : worker_([this] { run(); }) {}
    // Jobs still queued are dropped, as run() tests stopping_ before it takes another. The join
    // waits for a transfer already under way, which its own timeout bounds. A caller that wants
    // its requests delivered calls waitAnswered first.
    ~CurlClient() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    uint64_t send(HttpRequest request) override {
        std::lock_guard lock(mutex_);
        const uint64_t id = ++lastId_;
        todo_.push_back({id, std::move(request)});
        ++outstanding_;
        wake_.notify_all();
        return id;
    }

    std::vector<HttpResponse> poll() override {
        std::lock_guard lock(mutex_);
        std::vector<HttpResponse> out(std::make_move_iterator(done_.begin()), std::make_move_iterator(done_.end()));
        done_.clear();
        // The count covers queued, running and finished requests, so it falls here, when answers
        // are taken, and not when they arrive.
        outstanding_ -= out.size();
        return out;
    }

    size_t outstanding() const override {
        std::lock_guard lock(mutex_);
        return outstanding_;
    }

    bool waitAnswered(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the last job has left it while its transfer still runs.
        // busy_ is set under the same lock that removes the job, so no moment shows both as idle
        // in between.
        return answered_.wait_for(lock, limit, [this] { return todo_.empty() && !busy_; });
    }

private:
    struct Job {
        uint64_t id;
        HttpRequest request;
    };

    void run() {
        CURL* curl = curl_easy_init();
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
                if (stopping_) break;
                job = std::move(todo_.front());
                todo_.pop_front();
                busy_ = true;
            }
            // The mutex is free during this call, which can take seconds; send() and poll() go on
            // meanwhile.
            HttpResponse answer = curl ? perform(curl, job) : HttpResponse{job.id, 0, {}, "libcurl did not start", -1};
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(answer));
                busy_ = false;
            }
            answered_.notify_all();
        }
        if (curl) curl_easy_cleanup(curl);
    }

    static HttpResponse perform(CURL* curl, const Job& job) {
        HttpResponse answer;
        answer.id = job.id;
        const HttpRequest& r = job.request;
        if (r.url.rfind("http://", 0) != 0 && r.url.rfind("https://", 0) != 0) {
            answer.error = "not an http:// or https:// address: " + r.url;
            return answer;
        }
        // Clears the options of the previous request, among them pointers to its finished Exchange
        // and header list, but keeps open connections for reuse.
        curl_easy_reset(curl);
        Exchange x;
        curl_slist* headers = nullptr;
        for (const std::string& h : r.headers) headers = curl_slist_append(headers, h.c_str());
        if (!r.body.empty()) headers = curl_slist_append(headers, "Content-Type: application/json");
        // A name without a value removes the header curl would add itself. With "Expect:
        // 100-continue" it may hold back a larger body while it waits for the server's consent.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its timeouts, which do not go with threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(kTimeout.count() * 1000));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (r.method != "GET") {
            // curl keeps this pointer without copying, so the job must outlive the transfer. The
            // length is given apart, so a zero byte does not cut the body short. PUT takes this
            // way too, with the method's name replaced above.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &x);
        const CURLcode rc = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        // Tested before rc: the aborted transfer also reports a write error, which would hide the
        // real reason.
        if (x.tooBig) {
            answer.error = "the answer is longer than " + std::to_string(kMaxAnswerBytes) + " bytes";
            return answer;
        }
        if (rc != CURLE_OK) {
            answer.error = curl_easy_strerror(rc);
            return answer;
        }
        // An HTTP error such as 404 is still an answer and keeps its status and body; only a
        // failed transfer leaves status 0.
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.status = static_cast<int>(status);
        answer.body = std::move(x.body);
        answer.retryAfter = x.retryAfter;
        return answer;
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_, answered_;
    std::deque<Job> todo_;
    std::vector<HttpResponse> done_;
    uint64_t lastId_ = 0;
    size_t outstanding_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once the rest is made
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::create() {
    // A function's static is initialised once, so further clients do not repeat the global set-up,
    // and it is done before the first worker asks for a handle.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
    return std::make_unique<CurlClient>();
}

}  // namespace engine
#endif
