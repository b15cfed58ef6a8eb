/*
 * Answers the calls of the game's online service. handle charges the caller's address, route
 * matches the path and method, authenticate turns the token into a player, and one method per call
 * then does the work on a leased connection. Refusals travel back as ready Response values, while
 * failures are thrown and become 503 or 500 in handle. A request holds at most one lease at a
 * time: helpers that need the database while a lease is out are given its Connection, because a
 * second acquire could wait on a pool that the waiting requests themselves have emptied.
 */
#include "server/service.h"

#include <chrono>
#include <iostream>
#include <vector>

#include "game/rules/service_rules.h"
#include "server/save_document.h"
#include "server/save_merge.h"
#include "server/secrets.h"

namespace server {

namespace {

using nlohmann::json;

// retryAfter is in seconds and stays 0 when no wait is suggested.
Response error(int status, std::string reason, int retryAfter = 0) {
    return Response{status, json{{"error", std::move(reason)}}, retryAfter};
}

int64_t systemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Skips the first character, taken to be the leading slash: "/v1/save" gives "v1" and "save". A
// trailing slash adds an empty last part, so "/v1/save/" has three parts and does not match the
// two-part route.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Nesting deeper than any document of ours is refused before parsing, so a body of
// 70 000 '[' costs nothing.
bool tooDeep(const std::string& body, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char ch = body[i];
        if (inString) {
            // Steps over the escaped character, so \" does not end the string and brackets inside
            // text are not counted.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // With limit 8 the eighth open bracket passes and the ninth is refused.
            if (++depth > limit) return true;
        } else if (ch == ']' || ch == '}') {
            // Stray closers can push depth below zero, but such a body is not JSON and the parser
            // stops at the first of them.
            --depth;
        }
    }
    return false;
}

// The body as a JSON object, or the 400 saying why not. An empty body reads as {}.
std::variant<json, Response> parseBody(const Request& r) {
    if (r.body.empty()) return json::object();
    if (tooDeep(r.body, 8)) return error(400, "body: nested deeper than 8 levels");
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    json j = json::parse(r.body, nullptr, false);
    if (j.is_discarded()) return error(400, "body is not JSON");
    if (!j.is_object()) return error(400, "body: expected a JSON object");
    return j;
}

std::optional<int64_t> integerField(const json& body, const char* name) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer() || it->is_number_unsigned()) {
        if (it != body.end() && it->is_number_unsigned() && it->get<uint64_t>() <= INT64_MAX)
            return static_cast<int64_t>(it->get<uint64_t>());
        return std::nullopt;
    }
    return it->get<int64_t>();
}

// A NULL column reads as 0; text that is not a number makes stoll throw, which handle answers with
// 500.
int64_t toInt(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }

// Needs an id that starts with hex digits, as newPlayerId makes them. An id starting "0000ff"
// gives 255, padded to "Player 0255".
std::string defaultName(const std::string& playerId) {
    // Four digits from the random id: names are for the leaderboard's eyes, not unique.
    unsigned v = static_cast<unsigned>(std::stoul(playerId.substr(0, 6), nullptr, 16)) % 10000;
    std::string digits = std::to_string(v);
    return "Player " + std::string(4 - digits.size(), '0') + digits;
}

}  // namespace

// The clock given here does not drive the limiters, which read their own steady clock. Sign-ins
// are configured per minute but RateLimiter counts per second: 6 a minute becomes 0.1 a second, so
// an empty bucket asks for a wait of about 10 seconds.
Service::Service(Pool& pool, const Limits& limits, Clock clock)
    : pool_(pool),
      clock_(clock ? std::move(clock) : Clock(systemMicros)),
      perToken_(limits.callsPerSecond, limits.callBurst),
      perAddress_(limits.addressCallsPerSecond, limits.addressBurst),
      signIns_(limits.signInsPerMinute / 60.0, limits.signInBurst) {}

Response Service::handle(const Request& r) {
    // Charged before routing, so unknown paths, health checks and calls with bad tokens count too.
    if (int wait = perAddress_.take(r.address)) return error(429, "too many calls from this address", wait);
    try {
        return route(r);
    } catch (const DbError& e) {
        // These two kinds are passed on to the client with a hint to retry in 5 seconds. For the
        // others the detail goes to the log only, and the client sees a plain 500.
        if (e.kind == DbError::Kind::Unavailable || e.kind == DbError::Kind::Full)
            return error(503, e.what(), 5);
        std::cerr << "velmora-services: " << r.method << " " << r.path << ": database: " << e.what() << "\n";
        return error(500, "internal error");
    } catch (const std::exception& e) {
        std::cerr << "velmora-services: " << r.method << " " << r.path << ": " << e.what() << "\n";
        return error(500, "internal error");
    }
}

Response Service::route(const Request& r) {
    auto parts = split(r.path);
    // Matches the whole path, part by part. "*" accepts any part, even an empty one; the name
    // found there is checked further down.
    auto is = [&](std::initializer_list<const char*> want) {
        if (parts.size() != want.size()) return false;
        std::size_t i = 0;
        for (const char* w : want) {
            if (*w != '*' && parts[i] != w) return false;
            ++i;
        }
        return true;
    };
    auto wrongMethod = [&](const char* allowed) {
        return error(405, r.method + " " + r.path + ": only " + allowed);
    };
    // These three are answered before authenticate, since a client needs them before it has a
    // token.
    if (is({"v1", "health"})) return r.method == "GET" ? health() : wrongMethod("GET");
    if (is({"v1", "accounts"})) return r.method == "POST" ? createAccount(r) : wrongMethod("POST");
    if (is({"v1", "link"})) return r.method == "POST" ? link(r) : wrongMethod("POST");

    enum class Call { None, LinkCode, Score, Me, Top, Unlock, Achievements, GetSave, PutSave };
    // None after a path has matched means the method was wrong. allowed is set either way, so the
    // 405 can say which method to use, while a path that matches nothing gets the 404.
    Call call = Call::None;
    const char* allowed = nullptr;
    std::string name;
    if (is({"v1", "link-codes"})) {
        call = r.method == "POST" ? Call::LinkCode : Call::None, allowed = "POST";
    } else if (is({"v1", "leaderboards", "*", "scores"})) {
        call = r.method == "POST" ? Call::Score : Call::None, allowed = "POST", name = parts[2];
    } else if (is({"v1", "leaderboards", "*", "me"})) {
        call = r.method == "GET" ? Call::Me : Call::None, allowed = "GET", name = parts[2];
    } else if (is({"v1", "leaderboards", "*", "top"})) {
        call = r.method == "GET" ? Call::Top : Call::None, allowed = "GET", name = parts[2];
    } else if (is({"v1", "achievements", "*"})) {
        call = r.method == "POST" ? Call::Unlock : Call::None, allowed = "POST", name = parts[2];
    } else if (is({"v1", "achievements"})) {
        call = r.method == "GET" ? Call::Achievements : Call::None, allowed = "GET";
    } else if (is({"v1", "save"})) {
        call = r.method == "GET" ? Call::GetSave : r.method == "PUT" ? Call::PutSave : Call::None;
        allowed = "GET and PUT";
    } else {
        return error(404, "no such call: " + r.method + " " + r.path.substr(0, 200));
    }
    if (call == Call::None) return wrongMethod(allowed);

    // Comes after routing, so a wrong path or method is refused without touching the database.
    auto who = authenticate(r);
    if (auto* refused = std::get_if<Response>(&who)) return *refused;
    // Refers into who, which lives until route returns.
    const Player& p = std::get<Player>(who);

    // Names are checked once here, so the score and achievement methods can store and query them
    // as they are.
    bool board = call == Call::Score || call == Call::Me || call == Call::Top;
    if (board && !game::rules::isLeaderboard(name))
        return error(404, "no leaderboard named \"" + name.substr(0, 64) + "\"");
    if (call == Call::Unlock && !game::rules::isAchievement(name))
        return error(404, "no achievement named \"" + name.substr(0, 64) + "\"");
    switch (call) {
        case Call::LinkCode: return createLinkCode(p);
        case Call::Score: return reportScore(p, name, r);
        case Call::Me: return ownScore(p, name);
        case Call::Top: return top(p, name);
        case Call::Unlock: return unlock(p, name);
        case Call::Achievements: return achievements(p);
        case Call::GetSave: return getSave(p);
        case Call::PutSave: return putSave(p, r);
        case Call::None: break;
    }
    return error(500, "internal error");
}

// Goes from cheap to costly: the header's form, the token's form, the hash, the rate limit, and
// only then a connection. The lease ends with this method, before the call's own method takes one.
std::variant<Service::Player, Response> Service::authenticate(const Request& r) {
    constexpr std::string_view kBearer = "Bearer ";
    if (r.authorization.empty()) return error(401, "no token: send Authorization: Bearer <token>");
    if (r.authorization.rfind(kBearer, 0) != 0) return error(401, "Authorization: expected Bearer <token>");
    std::string token = r.authorization.substr(kBearer.size());
    if (!looksLikeToken(token)) return error(401, "token: expected 64 hexadecimal digits");
    std::string hash = sha256Hex(token);
    // Keyed by the hash, so the limiter's table holds no usable token. The charge comes before the
    // lookup, so an unknown but well-formed token uses up a bucket as well.
    if (int wait = perToken_.take(hash)) return error(429, "too many calls", wait);
    auto lease = pool_.acquire();
    auto rows = lease->query(
        "SELECT p.id, p.name FROM tokens t JOIN players p ON p.id = t.player_id WHERE t.hash = $1", {hash});
    if (rows.empty()) return error(401, "unknown token");
    return Player{*rows[0][0], *rows[0][1]};
}

// Works on the caller's connection so that the token row belongs to the caller's transaction. The
// player's row must already exist, because tokens refers to it. The reply is the one place the
// token itself appears; the table gets its hash.
json Service::issueToken(Connection& c, const std::string& player, const std::string& name) {
    std::string token = newToken();
    c.query("INSERT INTO tokens (hash, player_id, created_at) VALUES ($1, $2, $3)",
            {sha256Hex(token), player, now()});
    return json{{"token", token}, {"player", player}, {"name", name}};
}

// Runs a real query, so an unreachable database shows up as a 503 from handle and not as ok.
Response Service::health() {
    auto lease = pool_.acquire();
    auto rows = lease->query("SELECT version FROM schema_version");
    return Response{200, json{{"ok", true}, {"schema", rows.empty() ? 0 : toInt(rows[0][0])}}};
}

Response Service::createAccount(const Request& r) {
    // Charged before the body is read, so malformed attempts count as sign-ins too.
    if (int wait = signIns_.take(r.address)) return error(429, "too many sign-ins from this address", wait);
    auto body = parseBody(r);
    if (auto* bad = std::get_if<Response>(&body)) return *bad;
    const json& b = std::get<json>(body);
    std::optional<std::string> name;
    // A null name is treated like a missing one, and the player gets a default name.
    if (auto it = b.find("name"); it != b.end() && !it->is_null()) {
        if (!it->is_string()) return error(400, "name: expected text");
        if (auto problem = game::rules::nameProblem(it->get_ref<const std::string&>()))
            return error(400, "name " + *problem);
        name = it->get<std::string>();
    }
    // Taken only once the input has passed, so a bad request never occupies a connection.
    auto lease = pool_.acquire();
    for (int attempt = 0;; ++attempt) {
        std::string id = newPlayerId();
        // The default name derives from the id, so it is worked out again on each attempt.
        std::string shown = name.value_or(defaultName(id));
        try {
            json out = inWriteTransaction(*lease, [&] {
                // The player comes first, since both the save and the token refer to it. Each
                // account starts with an empty save at version 0, which is what a first put with
                // base_version 0 builds on.
                lease->query("INSERT INTO players (id, name, created_at) VALUES ($1, $2, $3)", {id, shown, now()});
                lease->query("INSERT INTO saves (player_id, version, document, updated_at) VALUES ($1, 0, '{}', $2)",
                             {id, now()});
                return issueToken(*lease, id, shown);
            });
            return Response{201, out};
        } catch (const DbError& e) {
            // A random id already taken (one in 2^64): draw again.
            if (e.kind != DbError::Kind::Conflict || attempt >= 2) throw;
        }
    }
}

// Gives the player a fresh code and replaces any earlier one. The code is returned in clear but
// stored as a hash, so it cannot be shown again later.
Response Service::createLinkCode(const Player& p) {
    auto lease = pool_.acquire();
    for (int attempt = 0;; ++attempt) {
        std::string code = newLinkCode();
        try {
            inWriteTransaction(*lease, [&] {
                // now() is in microseconds, while expires_at is kept in seconds.
                int64_t seconds = now() / 1000000;
                // The player's old code has to go first, because player_id is unique in
                // link_codes. The same statement clears expired codes of other players, so no
                // separate cleanup is needed here.
                lease->query("DELETE FROM link_codes WHERE player_id = $1 OR expires_at < $2", {p.id, seconds});
                lease->query("INSERT INTO link_codes (hash, player_id, expires_at) VALUES ($1, $2, $3)",
                             {sha256Hex(code), p.id, seconds + kLinkCodeSeconds});
            });
            return Response{201, json{{"code", code}, {"expires_in", kLinkCodeSeconds}}};
        } catch (const DbError& e) {
            // Another player may hold the same code, so a conflict draws a new one, with three
            // attempts in all.
            if (e.kind != DbError::Kind::Conflict || attempt >= 2) throw;
        }
    }
}

// Trades a link code for a new token of the player who asked for the code. The devices already
// signed in keep their tokens, as a row is added and none is replaced.
Response Service::link(const Request& r) {
    if (int wait = signIns_.take(r.address)) return error(429, "too many sign-ins from this address", wait);
    auto body = parseBody(r);
    if (auto* bad = std::get_if<Response>(&body)) return *bad;
    const json& b = std::get<json>(body);
    auto it = b.find("code");
    if (it == b.end() || !it->is_string()) return error(400, "code: expected the link code as text");
    // Normalised before hashing, because the hash of "abcd-2345" would not match the stored hash
    // of "ABCD2345".
    auto code = normalLinkCode(it->get_ref<const std::string&>());
    if (!code) return error(400, "code: expected 8 letters and digits");
    auto lease = pool_.acquire();
    std::optional<json> out = inWriteTransaction(*lease, [&]() -> std::optional<json> {
        // Taken whatever happens next: a code is good for one try.
        auto rows = lease->query("DELETE FROM link_codes WHERE hash = $1 RETURNING player_id, expires_at",
                                 {sha256Hex(*code)});
        // A code still works during the second it expires in; it is refused from the next one on.
        if (rows.empty() || toInt(rows[0][1]) < now() / 1000000) return std::nullopt;
        auto players = lease->query("SELECT name FROM players WHERE id = $1", {*rows[0][0]});
        // The token is issued in the transaction that deletes the code, so two devices entering
        // the same code cannot both get one.
        return issueToken(*lease, *rows[0][0], *players.at(0)[0]);
    });
    // One answer for all three cases, since the lambda returns the same empty result for each.
    if (!out) return error(404, "link code unknown, used or expired");
    return Response{200, *out};
}

// Keeps the player's best score per board and answers with that best, which may be higher than the
// score just sent.
Response Service::reportScore(const Player& p, const std::string& board, const Request& r) {
    auto body = parseBody(r);
    if (auto* bad = std::get_if<Response>(&body)) return *bad;
    auto score = integerField(std::get<json>(body), "score");
    if (!score) return error(400, "score: expected a whole number");
    if (!game::rules::isScore(*score))
        return error(400, "score " + std::to_string(*score) + " is out of range " +
                              std::to_string(game::rules::kMinScore) + ".." + std::to_string(game::rules::kMaxScore));
    auto lease = pool_.acquire();
    // One statement inserts or raises the score, so two reports at once cannot overwrite a higher
    // one. An equal score changes nothing, and the earlier reached_at keeps its place in a tie.
    auto rows = lease->query(
        "INSERT INTO scores (board, player_id, score, reached_at) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (board, player_id) DO UPDATE SET score = excluded.score, reached_at = excluded.reached_at "
        "WHERE excluded.score > scores.score RETURNING score",
        {board, p.id, *score, now()});
    // No row comes back when the score was not beaten: with 500 stored, a report of 300 lands here
    // and reads 500.
    if (rows.empty()) rows = lease->query("SELECT score FROM scores WHERE board = $1 AND player_id = $2", {board, p.id});
    return Response{200, json{{"best", toInt(rows.at(0)[0])}}};
}

namespace {

// Takes a Connection rather than a lease so that top can call it on the one it already holds. Rank
// is one more than the number of strictly higher scores, so with 900, 700 and 700 both players on
// 700 have rank 2. A player without a score gets null for both fields.
json ownScoreOn(Connection& c, const std::string& player, const std::string& board) {
    auto rows = c.query("SELECT score FROM scores WHERE board = $1 AND player_id = $2", {board, player});
    if (rows.empty()) return json{{"score", nullptr}, {"rank", nullptr}};
    int64_t score = toInt(rows[0][0]);
    auto above = c.query("SELECT COUNT(*) FROM scores WHERE board = $1 AND score > $2", {board, score});
    return json{{"score", score}, {"rank", toInt(above[0][0]) + 1}};
}

}  // namespace

Response Service::ownScore(const Player& p, const std::string& board) {
    auto lease = pool_.acquire();
    return Response{200, ownScoreOn(*lease, p.id, board)};
}

Response Service::top(const Player& p, const std::string& board) {
    auto lease = pool_.acquire();
    // Equal scores are listed by who reached them first; player_id settles what is left, so the
    // order does not vary between calls.
    auto rows = lease->query(
        "SELECT p.name, s.score FROM scores s JOIN players p ON p.id = s.player_id WHERE s.board = $1 "
        "ORDER BY s.score DESC, s.reached_at, s.player_id LIMIT 10",
        {board});
    json entries = json::array();
    int64_t rank = 0, lastScore = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int64_t score = toInt(rows[i][1]);
        // Equal scores share a rank and the next one skips ahead: 900, 700, 700, 500 rank 1, 2, 2,
        // 4. This is the rule ownScoreOn follows, so a player's own rank agrees with the list.
        if (score != lastScore) rank = static_cast<int64_t>(i) + 1, lastScore = score;
        entries.push_back(json{{"rank", rank}, {"name", *rows[i][0]}, {"score", score}});
    }
    return Response{200, json{{"entries", std::move(entries)}, {"me", ownScoreOn(*lease, p.id, board)}}};
}

Response Service::unlock(const Player& p, const std::string& name) {
    auto lease = pool_.acquire();
    // Unlocking again is harmless: the existing row and its first time stay, and the query below
    // reads that time back whether or not a row was added.
    lease->query("INSERT INTO achievements (player_id, name, unlocked_at) VALUES ($1, $2, $3) "
                 "ON CONFLICT (player_id, name) DO NOTHING",
                 {p.id, name, now() / 1000000});
    auto rows = lease->query("SELECT unlocked_at FROM achievements WHERE player_id = $1 AND name = $2", {p.id, name});
    return Response{200, json{{"name", name}, {"unlocked_at", toInt(rows.at(0)[0])}}};
}

Response Service::achievements(const Player& p) {
    auto lease = pool_.acquire();
    // Times are whole seconds, so the name orders achievements unlocked within the same one.
    auto rows = lease->query(
        "SELECT name, unlocked_at FROM achievements WHERE player_id = $1 ORDER BY unlocked_at, name", {p.id});
    json list = json::array();
    for (const auto& row : rows) list.push_back(json{{"name", *row[0]}, {"unlocked_at", toInt(row[1])}});
    return Response{200, json{{"achievements", std::move(list)}}};
}

Response Service::getSave(const Player& p) {
    auto lease = pool_.acquire();
    auto rows = lease->query(
        "SELECT version, document FROM saves WHERE player_id = $1 ORDER BY version DESC LIMIT 1", {p.id});
    // The same state a new account starts with, so the client can put with base_version 0.
    if (rows.empty()) return Response{200, json{{"version", 0}, {"document", json::object()}}};
    return Response{200, json{{"version", toInt(rows[0][0])}, {"document", json::parse(*rows[0][1])}}};
}

// Merges a device's save into the newest stored one and stores the result as the next version.
// Input is checked before a connection is taken, and each refusal inside the transaction comes
// before the first write. The reply carries the merged document, which may differ from what the
// device sent.
Response Service::putSave(const Player& p, const Request& r) {
    // A cheap first check before parsing; the extra 1024 bytes leave room for base_version and the
    // JSON around the document.
    if (r.body.size() > game::rules::kMaxSaveBytes + 1024)
        return error(413, "body of " + std::to_string(r.body.size()) + " bytes: a save is at most " +
                              std::to_string(game::rules::kMaxSaveBytes) + " bytes");
    auto body = parseBody(r);
    if (auto* bad = std::get_if<Response>(&body)) return *bad;
    const json& b = std::get<json>(body);
    auto base = integerField(b, "base_version");
    if (!base || *base < 0) return error(400, "base_version: expected a whole number, 0 or more");
    auto doc = b.find("document");
    if (doc == b.end()) return error(400, "document: missing");
    if (auto problem = documentProblem(*doc)) return error(400, *problem);
    // Measured on the compact form, so whitespace in the request does not count towards the save's
    // own limit.
    std::size_t bytes = doc->dump().size();
    if (bytes > game::rules::kMaxSaveBytes)
        return error(413, "document of " + std::to_string(bytes) + " bytes: a save is at most " +
                              std::to_string(game::rules::kMaxSaveBytes) + " bytes");
    auto lease = pool_.acquire();
    return inWriteTransaction(*lease, [&] {
        // One put of a player at a time (SQLite's write lock already is one).
        if (lease->isPostgres()) lease->query("SELECT id FROM players WHERE id = $1 FOR UPDATE", {p.id});
        // Read after the row lock: a put running alongside could otherwise see the same version,
        // and both would try to insert the next one.
        auto rows = lease->query(
            "SELECT version, document FROM saves WHERE player_id = $1 ORDER BY version DESC LIMIT 1", {p.id});
        int64_t version = rows.empty() ? 0 : toInt(rows[0][0]);
        // The device claims a version that was never stored here, so there is no state to merge
        // from.
        if (*base > version)
            return error(409, "base_version " + std::to_string(*base) + " is ahead of the stored version " +
                                  std::to_string(version));
        json theirs = rows.empty() ? json::object() : json::parse(*rows[0][1]);
        // Finds the state the device started from. With version 7 stored, base 7 is the newest
        // document itself and base 5 is looked up. Base 0 stays {}, which needs no lookup and so
        // still works after version 0 has been deleted.
        json baseDoc = json::object();
        if (*base == version) {
            baseDoc = theirs;
        } else if (*base > 0) {
            auto kept = lease->query("SELECT document FROM saves WHERE player_id = $1 AND version = $2", {p.id, *base});
            // Without the base, the merge could not tell what the device changed from what it
            // merely had, so the client must start again from the current save.
            if (kept.empty())
                return error(409, "base_version " + std::to_string(*base) +
                                      " is no longer kept: get the save, merge it and put again");
            baseDoc = json::parse(*kept[0][0]);
        }
        // The document may carry only some keys; mergeSave fills in the others from the base.
        json merged = mergeSave(baseDoc, *doc, theirs);
        std::string text = merged.dump();
        // Checked again because a merge can hold keys from both sides and outgrow the limit even
        // when each side fits.
        if (text.size() > game::rules::kMaxSaveBytes)
            return error(413, "the merged save would be " + std::to_string(text.size()) + " bytes, more than " +
                                  std::to_string(game::rules::kMaxSaveBytes));
        lease->query("INSERT INTO saves (player_id, version, document, updated_at) VALUES ($1, $2, $3, $4)",
                     {p.id, version + 1, text, now()});
        // Leaves the newest kKeptSaves versions. If that were 5 and version 12 had just been
        // stored, versions up to 7 would go and 8 to 12 stay.
        lease->query("DELETE FROM saves WHERE player_id = $1 AND version <= $2", {p.id, version + 1 - kKeptSaves});
        return Response{200, json{{"version", version + 1}, {"document", std::move(merged)}}};
    });
}

}  // namespace server
