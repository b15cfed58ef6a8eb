// The cloud save: versions, the merge of an old put with the newer stored save, bounds.
#include "server_fixture.h"

namespace server::test {
namespace {

// Checks the cloud save, a versioned JSON document that several devices of one player write to. A
// put names the version the device started from: if that is the stored version the put applies
// directly, if it is older the server merges against that base, and if it is unknown or no longer
// kept the answer is 409. The tests follow the version number and the document from put to put,
// then cover parallel writers and malformed or oversized bodies.
class CloudSave : public ServerTest {};

// Builds the body of a put; base is the version the device last saw, not the one it expects to
// create.
json put(json document, int64_t base) { return json{{"base_version", base}, {"document", std::move(document)}}; }

TEST_F(CloudSave, StartsEmptyAndKeepsWhatIsPut) {
    start();
    std::string t = signUp();
    // Before the first put there is a version 0 with an empty document, so a new device needs no
    // special case for a missing save.
    EXPECT_EQ(call("GET", "/v1/save", t).body, (json{{"version", 0}, {"document", json::object()}}));
    json doc = {{"levelReached", {{"int", 6}}}, {"coins", {{"int", 40}}}, {"Music", {{"float", 0.5}}},
                {"ball3", {{"string", "isAvailable"}}}};
    auto r = call("PUT", "/v1/save", t, put(doc, 0).dump());
    ASSERT_EQ(r.status, 200) << r.body.dump();
    EXPECT_EQ(r.body, (json{{"version", 1}, {"document", doc}}));
    EXPECT_EQ(call("GET", "/v1/save", t).body, r.body);
}

TEST_F(CloudSave, AnOldPutIsMergedWithTheNewerSave) {
    start();
    std::string a = signUp();
    auto code = call("POST", "/v1/link-codes", a).body["code"];
    // The linked device gets its own token for the same player, so a and b write to one save.
    std::string b = call("POST", "/v1/link", "", json{{"code", code}}.dump()).body["token"];
    // Both devices start from version 0; A clears levels and buys a ball first.
    json fromA = {{"levelReached", {{"int", 6}}}, {"star3", {{"int", 3}}}, {"ball2", {{"string", "isAvailable"}}},
                  {"coins", {{"int", 10}}}};
    ASSERT_EQ(call("PUT", "/v1/save", a, put(fromA, 0).dump()).body["version"], 1);
    // B, still on version 0, has less progress, its own coins and a key A never wrote.
    json fromB = {{"levelReached", {{"int", 2}}}, {"star3", {{"int", 1}}}, {"star1", {{"int", 2}}},
                  {"coins", {{"int", 70}}}, {"Sound", {{"int", 0}}}};
    // Base 0 is behind the stored version 1, so this merges. The higher progress stays (6 over 2,
    // 3 over 1), keys that one side lacks are taken from the other, and coins become 0 + 10 + 70 =
    // 80.
    auto merged = call("PUT", "/v1/save", b, put(fromB, 0).dump());
    ASSERT_EQ(merged.status, 200) << merged.body.dump();
    EXPECT_EQ(merged.body["version"], 2);
    // Coins: what each earned since the common start (nothing) adds up.
    json want = {{"levelReached", {{"int", 6}}}, {"star3", {{"int", 3}}}, {"star1", {{"int", 2}}},
                 {"ball2", {{"string", "isAvailable"}}}, {"coins", {{"int", 80}}}, {"Sound", {{"int", 0}}}};
    EXPECT_EQ(merged.body["document"], want);
    EXPECT_EQ(call("GET", "/v1/save", a).body["document"], want);

    // A, still on version 1, spends 5 coins and turns the sound on: merged against the
    // version it started from, B's coins stay and the spend counts once.
    json spent = fromA;
    // Version 1 held 10 coins, so 5 means a change of -5. Applied to the stored 80 that gives 75.
    spent["coins"] = {{"int", 5}};
    // Version 1 had no Sound and B has since stored 0; the value of the put being merged wins.
    spent["Sound"] = {{"int", 1}};
    auto third = call("PUT", "/v1/save", a, put(spent, 1).dump());
    ASSERT_EQ(third.status, 200) << third.body.dump();
    EXPECT_EQ(third.body["version"], 3);
    EXPECT_EQ(third.body["document"]["coins"], (json{{"int", 75}}));
    EXPECT_EQ(third.body["document"]["Sound"], (json{{"int", 1}}));
    EXPECT_EQ(third.body["document"]["levelReached"], (json{{"int", 6}}));
    // On the current version a put is the device's own state, spends included.
    json now3 = third.body["document"];
    now3["coins"] = {{"int", 0}};
    // B may build on version 3 although A wrote it: what counts is that the base equals the stored
    // version.
    EXPECT_EQ(call("PUT", "/v1/save", b, put(now3, 3).dump()).body["document"]["coins"], (json{{"int", 0}}));
}

TEST_F(CloudSave, APutOfSomeKeysKeepsTheOthers) {
    start();
    std::string t = signUp();
    json first = {{"levelReached", {{"int", 4}}}, {"Ballno", {{"int", 2}}}, {"coins", {{"int", 30}}}};
    ASSERT_EQ(call("PUT", "/v1/save", t, put(first, 0).dump()).status, 200);
    // From the current version and from an older one: what a put leaves out stays.
    auto r = call("PUT", "/v1/save", t, put(json{{"Sound", {{"int", 0}}}}, 1).dump());
    // The put holds just Sound, yet the three earlier keys come back with it.
    EXPECT_EQ(r.body["document"], (json{{"levelReached", {{"int", 4}}}, {"Ballno", {{"int", 2}}},
                                        {"coins", {{"int", 30}}}, {"Sound", {{"int", 0}}}}));
    // The put above made version 2, so base 1 is now old and this one goes through the merge. The
    // five keys are the four stored ones and Music.
    auto older = call("PUT", "/v1/save", t, put(json{{"Music", {{"int", 1}}}}, 1).dump());
    EXPECT_EQ(older.body["version"], 3);
    EXPECT_EQ(older.body["document"].size(), 5u) << older.body.dump();
    // Leaving coins out does not count as spending them, so the 30 stays.
    EXPECT_EQ(older.body["document"]["coins"], (json{{"int", 30}}));
}

TEST_F(CloudSave, ABaseNoLongerKeptIsAConflict) {
    start();
    std::string t = signUp();
    json doc = {{"coins", {{"int", 1}}}};
    // Put number i is based on version i, the current one, so none of these merge and the stored
    // version ends at kKeptSaves + 2.
    for (int i = 0; i < Service::kKeptSaves + 2; ++i) ASSERT_EQ(call("PUT", "/v1/save", t, put(doc, i).dump()).status, 200);
    auto old = call("PUT", "/v1/save", t, put(doc, 1).dump());
    EXPECT_EQ(old.status, 409);
    EXPECT_EQ(old.body["error"], "base_version 1 is no longer kept: get the save, merge it and put again");
    // Version 3 is the oldest of the newest kKeptSaves versions, so it can still serve as a merge
    // base where version 1 could not.
    EXPECT_EQ(call("PUT", "/v1/save", t, put(doc, 3).dump()).status, 200);
}

TEST_F(CloudSave, ABaseAheadOfTheStoredVersionIsAConflict) {
    start();
    std::string t = signUp();
    // An empty document is valid, so it is the version check that refuses this put: the player has
    // nothing stored beyond version 0.
    auto r = call("PUT", "/v1/save", t, put(json::object(), 3).dump());
    EXPECT_EQ(r.status, 409);
    EXPECT_EQ(r.body["error"], "base_version 3 is ahead of the stored version 0");
}

TEST_F(CloudSave, PutsAtOnceLoseNothing) {
    start();
    std::string t = signUp();
    constexpr int kWriters = 6, kPuts = 5;
    std::vector<std::thread> writers;
    std::atomic<int> ok{0};
    for (int w = 0; w < kWriters; ++w) {
        // w is copied because the loop changes it while the threads run. The rest is taken by
        // reference, which holds because the threads are joined before these locals go away.
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", port());
            for (int i = 0; i < kPuts; ++i) {
                // Keys such as k2_3 are unique to one put, so a lost write shows up as a missing
                // key.
                json doc = {{"k" + std::to_string(w) + "_" + std::to_string(i), {{"int", i}}}};
                // The base stays 0 while the stored version climbs to 30, so the empty start must
                // remain usable as a base however far the save has moved on.
                auto r = callOn(client, "PUT", "/v1/save", t, put(doc, 0).dump());
                if (r.status == 200) ++ok;
            }
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(ok.load(), kWriters * kPuts);
    auto saved = call("GET", "/v1/save", t).body;
    // Six writers with five puts make 30 versions and 30 keys. A lower version would mean two puts
    // had overwritten one another.
    EXPECT_EQ(saved["version"], kWriters * kPuts);
    EXPECT_EQ(saved["document"].size(), static_cast<std::size_t>(kWriters * kPuts));
}

TEST_F(CloudSave, DocumentsAreBoundedAndTyped) {
    start();
    std::string t = signUp();
    struct Case {
        const char* name;
        std::string body;
        int status;
        std::string reason;
    };
    // Used twice in one string this makes 80000 bytes, over the 73728 allowed for a body, so the
    // size of the request is refused before the string's own 4096 limit matters.
    std::string big(40000, 'x');
    // 18 strings of 4000 bytes make 72000: over the 65536 of a save, yet under the body cap, and
    // each string is within its own limit.
    json twoBig = {{"a", {{"string", std::string(4000, 'a')}}}};
    for (int i = 0; i < 17; ++i) twoBig["k" + std::to_string(i)] = {{"string", std::string(4000, 'b')}};
    // Several cases sit one step past a bound: -1 for the base, 4097 bytes of text, a key of 257
    // bytes. The deep one is just 10000 bytes, so it is stopped by its nesting and not by its
    // size.
    const Case cases[] = {
        {"no base", json{{"document", json::object()}}.dump(), 400, "base_version: expected a whole number, 0 or more"},
        {"negative base", put(json::object(), -1).dump(), 400, "base_version: expected a whole number, 0 or more"},
        {"no document", json{{"base_version", 0}}.dump(), 400, "document: missing"},
        {"array", put(json::array(), 0).dump(), 400, "document: expected an object"},
        {"bare value", put(json{{"coins", 5}}, 0).dump(), 400,
         "document.coins: expected one of {\"int\": n}, {\"float\": x}, {\"string\": s}"},
        {"int as text", put(json{{"coins", {{"int", "5"}}}}, 0).dump(), 400, "document.coins: int: expected a whole number"},
        {"int too big", put(json{{"coins", {{"int", 4294967296}}}}, 0).dump(), 400,
         "document.coins: int: out of the 32-bit range"},
        {"unknown kind", put(json{{"coins", {{"bool", true}}}}, 0).dump(), 400,
         "document.coins: unknown kind \"bool\" (int, float or string)"},
        {"long text", put(json{{"s", {{"string", std::string(4097, 'a')}}}}, 0).dump(), 400,
         "document.s: string: longer than 4096 bytes"},
        {"long key", put(json{{std::string(257, 'k'), {{"int", 1}}}}, 0).dump(), 400,
         "document: a key of 257 bytes (1 to 256)"},
        {"over 64 KiB", put(twoBig, 0).dump(), 413, "bytes: a save is at most 65536 bytes"},
        {"body over the HTTP cap", put(json{{"s", {{"string", big + big}}}}, 0).dump(), 413, "body larger than 73728 bytes"},
        {"not JSON", "{\"base_version\": 0,", 400, "body is not JSON"},
        {"deep", std::string(5000, '[') + std::string(5000, ']'), 400, "body: nested deeper than 8 levels"},
    };
    for (const auto& c : cases) {
        auto r = call("PUT", "/v1/save", t, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump().substr(0, 200);
        // Looks for the reason anywhere in the message, as some cases give just a part of it; the
        // output is cut to 200 characters because bodies can be large.
        EXPECT_NE(r.body.value("error", "").find(c.reason), std::string::npos) << c.name << ": " << r.body.dump().substr(0, 200);
    }
    // Nothing of it was stored.
    EXPECT_EQ(call("GET", "/v1/save", t).body["version"], 0);
}

}  // namespace
}  // namespace server::test
