// load_services: simulated players against real velmora-services processes on this
// machine's loopback, on SQLite or on a throw-away PostgreSQL cluster.
//
//   load_services [--db sqlite|postgres] [--servers N] [--players N] [--rounds R]
//                 [--connections C] [--seconds S] [--kills K] [--outage]
//
// Load: every player signs up, then R rounds of reporting a score, putting its save and
// reading its own rank, and at the end the top 10; C connections at once, spread over the
// servers as a balancer would. Prints requests, throughput, p50/p99 latency and errors.
// Kills (--kills K): writers put saves and report scores while a server process is
// killed with SIGKILL K times and started again; then every write the server had answered
// is looked for. Outage (--outage): the database is taken away under the servers (the
// SQLite file moved, the PostgreSQL cluster stopped): calls must answer 503 with the
// reason, and work again once it is back.
//
// Bounded in count and time: at most 100 000 players, 10 000 kills, S seconds a phase;
// it only ever talks to the servers it started, on 127.0.0.1.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/child_process.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Filled by main() from the command line, which also checks the ranges. kills = 0 and outage =
// false leave those two phases out; serverBin gets its default in main().
struct Args {
    std::string db = "sqlite";
    int servers = 1;
    int players = 1000;
    int rounds = 3;
    int connections = 16;
    int seconds = 120;
    int kills = 0;
    bool outage = false;
    std::string serverBin;
    std::string clusterScript = VELMORA_CLUSTER_SCRIPT;
};

// Binding to port 0 lets the kernel choose a free port, which getsockname() then reads back. The
// socket is closed again so that a server can take the port. 0 means that no port could be had.
int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        close(s);
        return 0;
    }
    close(s);
    return ntohs(a.sin_port);
}

// The server processes of a run, each on a port of its own.
class Servers {
public:
    Servers(const Args& args, std::string target) : args_(args), target_(std::move(target)) {}
    // Ends each process with SIGTERM and waits for it, so none of them still uses the database
    // once the object is gone.
    ~Servers() {
        for (auto& s : procs_) stopOne(s, SIGTERM);
    }
    bool startAll() {
        for (int i = 0; i < args_.servers; ++i) {
            procs_.push_back(Proc{freePort(), 0});
            if (!start(i)) return false;
        }
        return true;
    }
    // Starts process i on the port it was first given, so clients made before a kill reach the
    // restarted server at the same address. True is returned only after /v1/health has answered
    // 200, within about 20 s.
    bool start(int i) {
        Proc& p = procs_[i];
        p.pid = tools::startChild({args_.serverBin, "--db", target_, "--listen", "127.0.0.1:" + std::to_string(p.port),
                                   "--threads", "16", "--calls-per-second", "100000", "--sign-ins-per-minute",
                                   "10000000"});
        if (p.pid <= 0) return false;
        httplib::Client c("127.0.0.1", p.port);
        c.set_connection_timeout(0, 200000);
        auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            auto r = c.Get("/v1/health");
            if (r && r->status == 200) return true;
            int status = 0;
            // WNOHANG asks without waiting whether the child has already exited, instead of
            // polling health for the full 20 s. The child is then reaped, so its pid is cleared:
            // the system may give that number to another process.
            if (waitpid(p.pid, &status, WNOHANG) == p.pid) {
                p.pid = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The child may still be running here. Its pid is kept so that stopOne() can end it.
        return false;
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or close anything. Returns
    // once the process has been reaped.
    void kill9(int i) { stopOne(procs_[i], SIGKILL); }
    int count() const { return static_cast<int>(procs_.size()); }
    int port(int i) const { return procs_[i].port; }

private:
    struct Proc {
        int port;
        pid_t pid;
    };
    static void stopOne(Proc& p, int sig) {
        // The guard matters: kill() with pid 0 would signal this whole process group, and with -1
        // every process it may reach. Clearing the pid at the end makes a second call do nothing.
        if (p.pid <= 0) return;
        ::kill(p.pid, sig);
        int status = 0;
        waitpid(p.pid, &status, 0);
        p.pid = 0;
    }
    const Args& args_;
    std::string target_;
    std::vector<Proc> procs_;
};

// One connection a server, as a player's phone keeps it.
class Player {
public:
    std::string token;
    // The save version the server last confirmed, sent as base_version with the next save.
    int64_t version = 0;
    int64_t best = 0;
    int writes = 0;
};

// Each load worker fills one of its own without a lock; add() merges them after the threads are
// joined.
struct Stats {
    std::vector<double> ms;
    std::map<std::string, std::vector<double>> byCall;
    std::map<int, int> errors;  // status (0: no answer) -> count
    void add(const Stats& o) {
        ms.insert(ms.end(), o.ms.begin(), o.ms.end());
        for (auto& [k, v] : o.byCall) byCall[k].insert(byCall[k].end(), v.begin(), v.end());
        for (auto& [k, v] : o.errors) errors[k] += v;
    }
};

struct Reply {
    int status = 0;
    json body;
};

// Makes one call and records how long it took under both `ms` and the call's name, failed calls
// included. A status outside 200 to 299 counts as an error, with 0 standing for no answer at all.
// Any method other than GET or POST is sent as PUT, and `body` is not used for GET.
Reply timed(httplib::Client& c, Stats& st, const char* call, const std::string& method, const std::string& path,
            const std::string& token, const std::string& body = "") {
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    auto t0 = Clock::now();
    httplib::Result r = method == "GET"    ? c.Get(path.c_str(), h)
                        : method == "POST" ? c.Post(path.c_str(), h, body, "application/json")
                                           : c.Put(path.c_str(), h, body, "application/json");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Reply out;
    if (r) {
        out.status = r->status;
        // With exceptions off, a body that is not JSON becomes a discarded value, so the timing
        // below is still recorded.
        out.body = json::parse(r->body, nullptr, false);
    }
    st.ms.push_back(ms);
    st.byCall[call].push_back(ms);
    if (out.status < 200 || out.status >= 300) st.errors[out.status]++;
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

// The save grows with the round, and the stars stop one level short of levelReached. Player 4 in
// round 1 gets levelReached 3, coins 10, Ballno 4, star1 = 1 + 5 % 3 = 3 and star2 = 1 + 6 % 3 =
// 1. From round 78 on, levelReached stays at 80 and the last star at level 79.
json saveOf(int player, int round) {
    json doc = {{"levelReached", {{"int", std::min(80, 2 + round)}}}, {"coins", {{"int", 10 * round}}},
                {"Sound", {{"int", 1}}}, {"Music", {{"int", 1}}}, {"Ballno", {{"int", player % 5}}}};
    for (int l = 1; l <= std::min(79, round + 1); ++l) doc["star" + std::to_string(l)] = {{"int", 1 + (l + player) % 3}};
    return doc;
}

const std::string kBoard = "/v1/leaderboards/leaderboard_velmora";

// --- Load ------------------------------------------------------------------------------
int runLoad(const Args& args, Servers& servers) {
    auto deadline = Clock::now() + std::chrono::seconds(args.seconds);
    std::vector<Stats> stats(args.connections);
    std::atomic<bool> late{false};
    auto t0 = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < args.connections; ++w) {
        workers.emplace_back([&, w] {
            std::vector<std::unique_ptr<httplib::Client>> clients;
            for (int s = 0; s < servers.count(); ++s) {
                clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", servers.port(s)));
                clients.back()->set_read_timeout(30, 0);
            }
            Stats& st = stats[w];
            std::vector<Player> mine;
            std::vector<int> ids;
            // Deals the players out in turn: with 16 connections, worker 3 has players 3, 19, 35
            // and so on. No player has two workers, so its calls come one after another and its
            // save version cannot be raced.
            for (int p = w; p < args.players; p += args.connections) ids.push_back(p);
            auto client = [&](int p) -> httplib::Client& { return *clients[p % clients.size()]; };
            for (int p : ids) {
                auto r = timed(client(p), st, "sign-up", "POST", "/v1/accounts", "", "{}");
                Player pl;
                if (r.status == 201) pl.token = r.body.value("token", "");
                // Added even after a failed sign-up, so that mine[i] and ids[i] stay the same
                // player.
                mine.push_back(pl);
            }
            for (int round = 1; round <= args.rounds; ++round) {
                for (std::size_t i = 0; i < mine.size(); ++i) {
                    // Checked before each player's turn, so calls under way are finished. A worker
                    // that runs out of time also skips the top 10, and `late` makes the whole
                    // phase fail.
                    if (Clock::now() > deadline) {
                        late = true;
                        return;
                    }
                    Player& pl = mine[i];
                    if (pl.token.empty()) continue;
                    int p = ids[i];
                    // With 2 servers, player 5 goes to server 0 in round 1 and server 1 in round
                    // 2, so a save can be based on a version another server handed out.
                    auto& c = client(p + round);  // a balancer may send a player anywhere
                    timed(c, st, "score", "POST", kBoard + "/scores", pl.token,
                          json{{"score", std::min(80, 2 + round)}}.dump());
                    auto s = timed(c, st, "save", "PUT", "/v1/save", pl.token,
                                   json{{"base_version", pl.version}, {"document", saveOf(p, round)}}.dump());
                    if (s.status == 200) pl.version = s.body.value("version", pl.version);
                    timed(c, st, "me", "GET", kBoard + "/me", pl.token);
                }
            }
            for (std::size_t i = 0; i < mine.size(); ++i)
                if (!mine[i].token.empty()) timed(client(ids[i]), st, "top", "GET", kBoard + "/top", mine[i].token);
        });
    }
    for (auto& t : workers) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    Stats all;
    for (auto& s : stats) all.add(s);
    int errors = 0;
    for (auto& [status, n] : all.errors) errors += n;
    std::printf("load: %s, %d server process%s, %d players, %d rounds, %d connections%s\n", args.db.c_str(),
                args.servers, args.servers == 1 ? "" : "es", args.players, args.rounds, args.connections,
                late ? " (stopped at the time limit)" : "");
    std::printf("  %-8s %9s %9s %9s %8s\n", "call", "requests", "p50 ms", "p99 ms", "errors");
    for (auto& [call, v] : all.byCall)
        std::printf("  %-8s %9zu %9.2f %9.2f\n", call.c_str(), v.size(), percentile(v, 0.5), percentile(v, 0.99));
    std::printf("  %-8s %9zu %9.2f %9.2f %8d   %.0f requests/s over %.1f s\n", "all", all.ms.size(),
                percentile(all.ms, 0.5), percentile(all.ms, 0.99), errors, static_cast<double>(all.ms.size()) / seconds,
                seconds);
    for (auto& [status, n] : all.errors) std::printf("  status %d: %d\n", status, n);
    return errors == 0 && !late ? 0 : 1;
}

// --- Kills -----------------------------------------------------------------------------
struct Acked {
    std::mutex m;
    int64_t version = 0;
    int64_t best = 0;
    std::set<std::string> keys;
};

int runKills(const Args& args, Servers& servers) {
    const int players = std::min(args.players, 64);
    std::vector<std::string> tokens;
    {
        httplib::Client c("127.0.0.1", servers.port(0));
        for (int p = 0; p < players; ++p) {
            auto r = c.Post("/v1/accounts", "{}", "application/json");
            if (!r || r->status != 201) {
                std::fprintf(stderr, "kills: cannot sign up\n");
                return 1;
            }
            tokens.push_back(json::parse(r->body)["token"]);
        }
    }
    // One record a player of what the servers confirmed. A mutex cannot be moved, so the vector
    // gets its final size here.
    std::vector<Acked> acked(players);
    std::atomic<bool> stop{false};
    std::atomic<long> ackedWrites{0}, unanswered{0}, refused{0};
    auto deadline = Clock::now() + std::chrono::seconds(args.seconds);
    std::vector<std::thread> writers;
    // No more writers than players, so each writer has at least one player and the modulus below
    // is not 0.
    const int nWriters = std::min(args.connections, players);
    for (int w = 0; w < nWriters; ++w) {
        writers.emplace_back([&, w] {
            std::vector<std::unique_ptr<httplib::Client>> clients;
            for (int s = 0; s < servers.count(); ++s) {
                clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", servers.port(s)));
                clients.back()->set_connection_timeout(0, 300000);
                clients.back()->set_read_timeout(5, 0);
            }
            std::mt19937 rng(static_cast<unsigned>(w));
            std::vector<int64_t> version(players, 0);
            for (long n = 0; !stop; ++n) {
                // Picks among the players whose index leaves remainder w. With 10 players and 4
                // writers, writer 1 has (10 - 1 + 3) / 4 = 3 of them: 1, 5 and 9. One writer a
                // player means that version[p] needs no sharing.
                int p = w + nWriters * static_cast<int>(rng() % ((players - w + nWriters - 1) / nWriters));
                auto& c = *clients[rng() % clients.size()];
                httplib::Headers h{{"Authorization", "Bearer " + tokens[p]}};
                // The key is new for each save, so a single missing write can be told apart later.
                // n grows after a failed write too, so a key is not sent twice.
                std::string key = "w" + std::to_string(w) + "_" + std::to_string(n);
                if (n % 2 == 0) {
                    json body = {{"base_version", version[p]}, {"document", {{key, {{"int", static_cast<int>(n)}}}}}};
                    auto r = c.Put("/v1/save", h, body.dump(), "application/json");
                    if (!r) {
                        // No answer leaves open whether the write was stored, so it is counted but
                        // not looked for later. The short sleep keeps the loop from spinning while
                        // the server is down.
                        ++unanswered;
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    } else if (r->status == 200) {
                        int64_t v = json::parse(r->body)["version"];
                        version[p] = v;
                        // Recorded only now that the 200 has arrived: this is the promise the
                        // final check holds the server to.
                        std::lock_guard lock(acked[p].m);
                        acked[p].version = std::max(acked[p].version, v);
                        acked[p].keys.insert(key);
                        ++ackedWrites;
                    } else {
                        ++refused;
                        // On 409, the HTTP status for a conflict, the version held here is dropped
                        // and the next save of this player sends base_version 0.
                        if (r->status == 409) version[p] = 0;
                    }
                } else {
                    // Odd n run through the scores 1 to 80: n = 1 gives 1, n = 159 gives 80 and n
                    // = 161 starts again at 1.
                    int64_t score = 1 + static_cast<int64_t>(n / 2 % 80);
                    auto r = c.Post((kBoard + "/scores").c_str(), h, json{{"score", score}}.dump(), "application/json");
                    if (!r) {
                        ++unanswered;
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    } else if (r->status == 200) {
                        std::lock_guard lock(acked[p].m);
                        acked[p].best = std::max(acked[p].best, score);
                        ++ackedWrites;
                    } else {
                        ++refused;
                    }
                }
            }
        });
    }
    std::mt19937 rng(26);
    int kills = 0, restartFailures = 0;
    auto t0 = Clock::now();
    while (kills < args.kills && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + rng() % 80));
        int i = kills % servers.count();
        servers.kill9(i);
        ++kills;
        if (!servers.start(i)) ++restartFailures;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // The writers see this before their next write. They must be joined before the records are
    // read, so that no answer comes in after its player was checked.
    stop = true;
    for (auto& t : writers) t.join();

    // Every answered write must be there, read through a server started afresh.
    servers.kill9(0);
    servers.start(0);
    httplib::Client c("127.0.0.1", servers.port(0));
    long lost = 0, keys = 0, bests = 0;
    for (int p = 0; p < players; ++p) {
        httplib::Headers h{{"Authorization", "Bearer " + tokens[p]}};
        auto save = c.Get("/v1/save", h);
        auto me = c.Get((kBoard + "/me").c_str(), h);
        if (!save || save->status != 200 || !me || me->status != 200) {
            std::fprintf(stderr, "kills: cannot read player %d back\n", p);
            return 1;
        }
        json s = json::parse(save->body), m = json::parse(me->body);
        std::lock_guard lock(acked[p].m);
        keys += static_cast<long>(acked[p].keys.size());
        bests += acked[p].best > 0;
        // Lower is lost, higher is not: a write that got no answer may still have been stored and
        // raised the version. The same holds for the best score below.
        if (s["version"].get<int64_t>() < acked[p].version) ++lost;
        // Each save sent a single key, so this expects the service to keep the earlier keys when a
        // new one comes in.
        for (const auto& k : acked[p].keys)
            if (!s["document"].contains(k)) ++lost;
        if (acked[p].best > 0 && (m["score"].is_null() || m["score"].get<int64_t>() < acked[p].best)) ++lost;
    }
    std::printf("kills: %s, %d server process%s, %d players, %d writers: %d kill -9 in %.1f s (%d restarts failed)\n",
                args.db.c_str(), servers.count(), servers.count() == 1 ? "" : "es", players, nWriters, kills, seconds,
                restartFailures);
    std::printf("  acknowledged writes %ld; looked for %ld saved keys, %ld save versions and %ld best scores; "
                "unanswered %ld, refused %ld; lost %ld\n",
                ackedWrites.load(), keys, static_cast<long>(players), bests, unanswered.load(), refused.load(), lost);
    // Too few kills before the deadline, or a restart that failed, also fails the phase, as the
    // run would then have shown less than was asked.
    return lost == 0 && kills >= args.kills && restartFailures == 0 ? 0 : 1;
}

// --- Outage ----------------------------------------------------------------------------
int runOutage(const Args& args, Servers& servers, const std::function<bool()>& takeAway,
              const std::function<bool()>& giveBack) {
    httplib::Client c("127.0.0.1", servers.port(0));
    c.set_read_timeout(10, 0);
    auto r = c.Post("/v1/accounts", "{}", "application/json");
    if (!r || r->status != 201) return 1;
    std::string token = json::parse(r->body)["token"];
    httplib::Headers h{{"Authorization", "Bearer " + token}};
    if (!takeAway()) {
        std::fprintf(stderr, "outage: could not take the database away\n");
        return 1;
    }
    std::map<std::string, int> reasons;
    int calls = 0, unavailable = 0;
    // Alternates a score (even i) with a read of the save (odd i), so both writing and reading are
    // tried. A 503 counts only if it carries Retry-After, and one call without it fails the phase.
    for (int i = 0; i < 20; ++i, ++calls) {
        auto a = i % 2 ? c.Get("/v1/save", h) : c.Post((kBoard + "/scores").c_str(), h, R"({"score": 5})", "application/json");
        if (a && a->status == 503 && a->has_header("Retry-After")) {
            ++unavailable;
            reasons[json::parse(a->body).value("error", "")]++;
        }
    }
    giveBack();
    int afterOk = 0, after = 0;
    auto until = Clock::now() + std::chrono::seconds(10);
    // Tried about every 100 ms for up to 10 s or so, as a server may need a moment to get its
    // database back.
    while (afterOk == 0 && Clock::now() < until) {
        auto a = c.Get("/v1/save", h);
        ++after;
        if (a && a->status == 200) ++afterOk;
        else std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("outage: %s: %d of %d calls answered 503 while the database was away; %s once it was back\n",
                args.db.c_str(), unavailable, calls, afterOk ? "served again" : "NOT served again");
    for (auto& [reason, n] : reasons) std::printf("  %dx \"%s\"\n", n, reason.c_str());
    (void)args;
    return unavailable == calls && afterOk ? 0 : 1;
}

// The whole text must be a number: 12x leaves `end` on the x and is refused. A value too large for
// a long comes back as LONG_MAX, which lies above hi. Both end the program with code 2.
int number(const std::string& flag, const char* text, int lo, int hi) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < lo || v > hi) {
        std::fprintf(stderr, "load_services: %s: expected %d to %d, got \"%s\"\n", flag.c_str(), lo, hi, text);
        std::exit(2);
    }
    return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    // Found from the tool's own place: a tool at /b/tools/load_services looks for
    // /b/server/velmora-services. --server overrides it.
    args.serverBin = (fs::canonical("/proc/self/exe").parent_path().parent_path() / "server" / "velmora-services").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "load_services: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--db") args.db = value();
        else if (a == "--servers") args.servers = number(a, value(), 1, 8);
        else if (a == "--players") args.players = number(a, value(), 1, 100000);
        else if (a == "--rounds") args.rounds = number(a, value(), 1, 100);
        else if (a == "--connections") args.connections = number(a, value(), 1, 256);
        else if (a == "--seconds") args.seconds = number(a, value(), 1, 900);
        else if (a == "--kills") args.kills = number(a, value(), 0, 10000);
        else if (a == "--outage") args.outage = true;
        else if (a == "--server") args.serverBin = value();
        else {
            std::fprintf(stderr, "load_services: unknown argument \"%s\" (see the top of tools/load_services.cpp)\n", a.c_str());
            return 2;
        }
    }
    if (args.db != "sqlite" && args.db != "postgres") {
        std::fprintf(stderr, "load_services: --db: sqlite or postgres\n");
        return 2;
    }
    // Writing to a socket whose server has just been killed can raise SIGPIPE, which by default
    // would end this process.
    std::signal(SIGPIPE, SIG_IGN);
    tools::TempDir dir("velmora-load");
    if (dir.path().empty()) return 1;
    std::string target, cluster = (dir.path() / "pg").string();
    if (args.db == "sqlite") {
        target = (dir.path() / "services.db").string();
    } else {
        // The cluster runs as the postgres user when we are root: it must reach its folder.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        if (!tools::runChild({args.clusterScript, "start", cluster}).ok) {
            std::fprintf(stderr, "load_services: the PostgreSQL cluster did not start (%s)\n", args.clusterScript.c_str());
            return 1;
        }
        // The script leaves the connection string in the first line of this file; it becomes the
        // servers' --db value.
        std::ifstream in(cluster + "/url");
        std::getline(in, target);
    }
    int rc = 0;
    {
        // The enclosing block ends this object's lifetime, and so the server processes, before the
        // cluster is stopped below.
        Servers servers(args, target);
        if (!servers.startAll()) {
            std::fprintf(stderr, "load_services: %s did not start\n", args.serverBin.c_str());
            rc = 1;
        } else {
            // Each phase gives 0 or 1, so or-ing them keeps an earlier failure. The later phases
            // run on the same servers and database.
            rc |= runLoad(args, servers);
            if (args.kills > 0) rc |= runKills(args, servers);
            if (args.outage) {
                fs::path db = target, away = target + ".away";
                auto takeAway = [&] {
                    if (args.db == "postgres") return tools::runChild({args.clusterScript, "halt", cluster}).ok;
                    std::error_code ec;
                    fs::rename(db, away, ec);
                    return !ec;
                };
                auto giveBack = [&] {
                    if (args.db == "postgres") return tools::runChild({args.clusterScript, "resume", cluster}).ok;
                    std::error_code ec;
                    fs::rename(away, db, ec);
                    return !ec;
                };
                rc |= runOutage(args, servers, takeAway, giveBack);
            }
        }
    }
    // Reached also when a server did not start, so the cluster is told to stop in that case too.
    if (args.db == "postgres") tools::runChild({args.clusterScript, "stop", cluster});
    return rc;
}
