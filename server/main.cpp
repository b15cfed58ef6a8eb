// velmora-services: the game's leaderboard, achievements and cloud save over HTTP.
#include <csignal>
#include <iostream>
#include <thread>

#include "server/http_server.h"
#include "server/options.h"
#include "server/pool.h"
#include "server/schema.h"
#include "server/service.h"

int main(int argc, char** argv) {
    server::Options options;
    try {
        options = server::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        // Exit code 2 means a bad command line, 1 a failure to start or serve.
        std::cerr << "velmora-services: " << e.what() << "\n" << server::kUsage;
        return 2;
    }
    if (options.help) {
        std::cout << server::kUsage;
        return 0;
    }

    // SIGTERM and SIGINT end the serving loop from a thread of their own; the request
    // threads never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked before any thread is started, because new threads inherit the mask; a thread with
    // them unblocked could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer gives a write error instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    std::string where = server::isPostgresTarget(options.db.target) ? "PostgreSQL" : options.db.target;
    // The pool opens nothing yet, so its connections come after the migration below; its options
    // keep createSqlite false.
    server::Pool pool(options.db, options.http.threads);
    try {
        server::DbOptions first = options.db;
        first.createSqlite = true;
        auto c = server::openConnection(first);
        int before = server::migrate(*c);
        if (before != server::schemaVersion())
            std::cout << "velmora-services: " << where << ": schema " << before << " -> " << server::schemaVersion()
                      << "\n";
    } catch (const server::DbError& e) {
        std::cerr << "velmora-services: " << e.what() << "\n";
        return 1;
    }

    server::Service service(pool, options.limits);
    server::HttpServer http(service, options.http);
    int port = http.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "velmora-services: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    // Started only after bind has succeeded: returning with a joinable std::thread would terminate
    // the process.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        http.stop();
    });
    // port is the one really bound, also when 0 was asked for; endl flushes the line to a waiting
    // reader.
    std::cout << "velmora-services: listening on " << options.host << ":" << port << " (" << where << ")"
              << std::endl;
    bool ok = http.run();
    // Wake the stopper if the loop ended on its own.
    if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper uses http by reference, so it must end before http is destroyed.
    stopper.join();
    return ok ? 0 : 1;
}
