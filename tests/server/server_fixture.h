/*
 * Runs a whole server inside the test process and gives tests short helpers to talk to it. SetUp
 * picks a fresh database, start() migrates it and builds pool, service, HTTP server and client in
 * that order, and stop() takes them down again. Requests travel over a real loopback socket to a
 * server on its own thread, while the test moves time through a shared atomic clock.
 */
#pragma once
// A velmora-services in the test process: its own database (a fresh SQLite file, or a
// fresh schema in the test PostgreSQL cluster when VELMORA_TEST_DB names its url file), a
// clock the test turns, and an HTTP client on its loopback port.
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/db.h"
#include "server/http_server.h"
#include "server/pool.h"
#include "server/schema.h"
#include "server/service.h"

namespace server::test {

using nlohmann::json;

// One answer as the tests see it. Status 0 means that none arrived, and retryAfter is empty when
// the header was not sent.
struct Reply {
    int status = 0;
    json body;
    std::string retryAfter;
};

inline std::string randomSuffix() {
    std::random_device rd;
    return std::to_string(rd()) + std::to_string(rd());
}

// Where this run's databases live: "sqlite", or the file holding the cluster's url.
inline std::string testDb() {
    // An unset and an empty variable both select SQLite.
    const char* v = std::getenv("VELMORA_TEST_DB");
    return v && *v ? v : "sqlite";
}
inline bool onPostgres() { return testDb() != "sqlite"; }

// Takes the first line without its newline. A missing file would give an empty url, so SetUp
// checks that it exists first.
inline std::string postgresBase() {
    std::ifstream in(testDb());
    std::string url;
    std::getline(in, url);
    return url;
}

// Runs one statement on the test cluster outside the server (schemas of the tests).
inline void postgresExec(const std::string& sql) {
    PGconn* c = PQconnectdb(postgresBase().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    // PGRES_COMMAND_OK is the result of statements that return no rows; a SELECT would be reported
    // as a failure here.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

// A test calls start() itself, so it can choose limits first or work on the bare database.
// dbTarget_ is valid from SetUp on, and stays so after stop().
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (onPostgres()) {
            ASSERT_TRUE(std::filesystem::exists(testDb())) << "no PostgreSQL test cluster: " << testDb();
            // The leading letter is needed because an unquoted SQL name cannot begin with a digit.
            schema_ = "t" + randomSuffix();
            postgresExec("CREATE SCHEMA " + schema_);
            // %3D is an encoded "=", so each connection starts with search_path set to this test's
            // schema. The url in the file must not have a query part of its own.
            dbTarget_ = postgresBase() + "?options=-csearch_path%3D" + schema_;
        } else {
            dir_ = std::filesystem::temp_directory_path() / ("velmora-services-test-" + randomSuffix());
            std::filesystem::create_directories(dir_);
            dbTarget_ = (dir_ / "services.db").string();
        }
    }
    void TearDown() override {
        // Connections have to be closed before the schema or the folder under them is removed.
        stop();
        if (!schema_.empty()) postgresExec("DROP SCHEMA " + schema_ + " CASCADE");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    void start(Limits limits = generous(), int64_t maxSqliteBytes = 0, bool behindProxy = false) {
        DbOptions db{dbTarget_, maxSqliteBytes};
        pool_ = std::make_unique<Pool>(db, 8);
        {
            // Just this copy may create the file. The pool keeps the plain options, so a file that
            // disappears later is not silently made anew.
            DbOptions first = db;
            first.createSqlite = true;
            migrate(*openConnection(first));
        }
        // The service reads the test's clock at each use, so adding to now takes effect on a
        // running server.
        service_ = std::make_unique<Service>(*pool_, limits, [this] { return now.load(); });
        http_ = std::make_unique<HttpServer>(*service_, HttpOptions{8, behindProxy});
        // Port 0 lets the system pick a free port, so parallel runs do not collide. Binding before
        // the thread starts means the port is known when the client is made.
        port_ = http_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { http_->run(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(30, 0);
    }
    void stop() {
        // Stopping makes run() return so that the join can finish. The objects then go in reverse
        // order of creation, as the server refers to the service and the service to the pool. The
        // checks let TearDown call this again after a test already has.
        if (http_) http_->stop();
        if (thread_.joinable()) thread_.join();
        client_.reset();
        http_.reset();
        service_.reset();
        pool_.reset();
    }

    // Limits too high for a test to hit, so that just the tests about limits meet them.
    static Limits generous() {
        Limits l;
        l.callsPerSecond = l.callBurst = 1e6;
        l.signInsPerMinute = l.signInBurst = 1e6;
        l.addressCallsPerSecond = l.addressBurst = 1e6;
        return l;
    }

    Reply call(const std::string& method, const std::string& path, const std::string& token = "",
               const std::string& body = "") {
        return callOn(*client_, method, path, token, body);
    }
    // The same from a client of the caller's (one a thread: a client is not shared).
    static Reply callOn(httplib::Client& client, const std::string& method, const std::string& path,
                        const std::string& token = "", const std::string& body = "") {
        auto* client_ = &client;
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        // A GET carries no body, and a method other than GET, POST or PUT is sent as DELETE.
        httplib::Result res = method == "GET"    ? client_->Get(path.c_str(), headers)
                              : method == "POST" ? client_->Post(path.c_str(), headers, body, "application/json")
                              : method == "PUT"  ? client_->Put(path.c_str(), headers, body, "application/json")
                                                 : client_->Delete(path.c_str(), headers, body, "application/json");
        Reply r;
        if (!res) {
            ADD_FAILURE() << method << " " << path << ": no answer (" << httplib::to_string(res.error()) << ")";
            return r;
        }
        r.status = res->status;
        // With exceptions off, bad JSON gives a discarded value, which the next line reports with
        // the raw text.
        r.body = json::parse(res->body, nullptr, false);
        EXPECT_FALSE(r.body.is_discarded()) << method << " " << path << " answered not JSON: " << res->body;
        r.retryAfter = res->get_header_value("Retry-After");
        return r;
    }
    // Sends the header exactly as given. It records no failure when there is no answer; the status
    // stays 0 for the caller's check to catch.
    Reply callWithHeader(const std::string& path, const std::string& authorization) {
        httplib::Headers headers{{"Authorization", authorization}};
        auto res = client_->Get(path.c_str(), headers);
        Reply r;
        if (res) r = Reply{res->status, json::parse(res->body, nullptr, false), ""};
        return r;
    }

    int port() const { return port_; }

    // A new player: its token.
    std::string signUp(const std::string& name = "") {
        // Without a name the body is empty and the server makes one up.
        auto r = call("POST", "/v1/accounts", "", name.empty() ? "" : json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.body.dump();
        return r.body.value("token", "");
    }
    Reply report(const std::string& token, int64_t score) {
        return call("POST", "/v1/leaderboards/leaderboard_velmora/scores", token, json{{"score", score}}.dump());
    }

    // Atomic because the server's threads read it while the test changes it.
    std::atomic<int64_t> now{1'800'000'000'000'000};  // Unix microseconds
    std::string dbTarget_;
    std::filesystem::path dir_;

private:
    std::string schema_;
    std::unique_ptr<Pool> pool_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> http_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

}  // namespace server::test
