/*
 * Carries HTTP requests to Service::handle and its answers back as JSON. The constructor sets the
 * limits and one handler for all paths; worker threads then copy each request into a Request, and
 * answer writes out the Response. bind must come before run, which blocks until stop is called
 * from another thread or the socket fails.
 */
#include "server/http_server.h"

#include <httplib.h>

namespace server {

namespace {

std::string clientAddress(const httplib::Request& req, bool behindProxy) {
    if (behindProxy && req.has_header("X-Forwarded-For")) {
        std::string chain = req.get_header_value("X-Forwarded-For");
        std::size_t comma = chain.rfind(',');
        // "a, b" gives "b"; a blank last entry falls through to the peer's address, and the result
        // is cut to 64 characters.
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        std::size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
        if (a != std::string::npos) return last.substr(a, b - a + 1).substr(0, 64);
    }
    return req.remote_addr;
}

void answer(httplib::Response& res, const Response& out) {
    res.status = out.status;
    if (out.retryAfter > 0) res.set_header("Retry-After", std::to_string(out.retryAfter));
    res.set_header("Cache-Control", "no-store");
    // Invalid UTF-8 in a string is replaced, where dump would by default throw.
    res.set_content(out.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

}  // namespace

HttpServer::HttpServer(Service& service, const HttpOptions& options) : http_(std::make_unique<httplib::Server>()) {
    int threads = std::max(1, options.threads);
    // The queue is made when listening starts, when options may be gone, so the thread count is
    // captured by value; the library deletes the queue.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_read_timeout(kReadTimeoutSeconds, 0);
    http_->set_write_timeout(kReadTimeoutSeconds, 0);
    http_->set_keep_alive_max_count(1000);
    // A kept-alive connection holds its worker thread, so an idle one gives it back after 5
    // seconds.
    http_->set_keep_alive_timeout(5);
    bool behindProxy = options.behindProxy;
    // service is held by reference and must outlive the server.
    auto handler = [&service, behindProxy](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        r.authorization = req.get_header_value("Authorization");
        r.body = req.body;
        r.address = clientAddress(req, behindProxy);
        answer(res, service.handle(r));
    };
    http_->Get(".*", handler);
    http_->Post(".*", handler);
    http_->Put(".*", handler);
    http_->Delete(".*", handler);
    http_->Patch(".*", handler);
    // What the library itself refuses (a body too big, a method it does not route, a
    // request it cannot read) still answers in JSON with a reason.
    http_->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // This also runs for the service's own error answers; those already have a body and pass
        // unchanged.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        std::string reason = res.status == 413   ? "body larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                             : res.status == 404 ? "no such call: " + req.method + " " + req.path.substr(0, 200)
                             : res.status == 405 ? "method not allowed: " + req.method
                                                 : "bad request";
        answer(res, Response{res.status, nlohmann::json{{"error", reason}}, 0});
        return httplib::Server::HandlerResponse::Handled;
    }));
}

// Defined here because unique_ptr needs the full httplib::Server type to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() { return http_->listen_after_bind(); }
void HttpServer::stop() { http_->stop(); }

}  // namespace server
