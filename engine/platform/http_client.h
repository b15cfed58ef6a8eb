#pragma once
// The network seam: HTTP requests that never block the frame. A request is handed over
// with send() and its answer is taken on the main thread with poll(), in the order the
// answers came. Natively the requests run on a worker thread of their own, one after the
// other, over libcurl (http_client_curl.cpp); in the browser over the page's fetch
// (http_client_fetch.cpp). Only http:// and https:// URLs are sent.
//
// status 0 means no answer: the network is down, the server does not listen, the
// request timed out (kTimeout); `error` then says why.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT
    std::string url;
    std::string body;                  // sent as application/json when not empty
    std::vector<std::string> headers;  // "Name: value"
};

struct HttpResponse {
    uint64_t id = 0;
    int status = 0;
    std::string body;
    std::string error;    // why there is no answer (status 0)
    int retryAfter = -1;  // the Retry-After header in seconds, -1 when absent
};

class HttpClient {
public:
    static constexpr std::chrono::seconds kTimeout{10};
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;  // a longer answer counts as no answer

    // The platform's client.
    static std::unique_ptr<HttpClient> create();
    virtual ~HttpClient() = default;

    // Never blocks; the id comes back with the answer.
    virtual uint64_t send(HttpRequest request) = 0;
    // The answers that came since the last call.
    virtual std::vector<HttpResponse> poll() = 0;
    // Requests sent and not yet taken by poll().
    virtual size_t outstanding() const = 0;
    // Waits at most `limit` for every request to be answered (a quitting game, tests);
    // true when none is left running. Where the platform cannot wait (the browser) false.
    virtual bool waitAnswered(std::chrono::milliseconds limit) = 0;
};

}  // namespace engine
