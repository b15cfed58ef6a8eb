#pragma once
// The services behind HTTP: every request goes to Service::handle, every answer is JSON.
// Bodies over kMaxBodyBytes are refused before they are read in full (413); a client that
// sends nothing for kReadTimeoutSeconds is dropped.
#include <memory>
#include <string>

#include "server/service.h"

namespace httplib {
class Server;
}

namespace server {

struct HttpOptions {
    int threads = 16;
    // Behind a reverse proxy every client comes from the proxy's address: take the
    // client's from the last X-Forwarded-For entry instead (the one the proxy added).
    bool behindProxy = false;
};

class HttpServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 72 * 1024;
    static constexpr int kReadTimeoutSeconds = 10;

    HttpServer(Service& service, const HttpOptions& options);
    ~HttpServer();
    // Binds host:port (port 0: any free port); returns the port, or -1 when it cannot.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when the socket failed.
    bool run();
    void stop();

private:
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
