/*
 * Checks how the services configuration is read from JSON text and from disk, and which message
 * each kind of bad input produces. One valid document is the base, and most of the bad inputs are
 * that text with a piece swapped. The parser takes a display name along with the text and puts it
 * at the front of its errors, so these cases can expect a file name although no file is opened.
 * The last two tests go through the loader, which reads a real path.
 */
#include "game/services/services_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/services/services_rig.h"

namespace game::test {
namespace {

// The replacements below match this text character by character, spaces included, so reformatting
// it makes them miss.
const char* kGood = R"({
  "ads": {"bannerId": "b", "interstitialId": "i", "rewardedVideoId": "r",
          "testDeviceId": "0123456789abcdef0123456789ABCDEF"},
  "gameServices": {
    "leaderboards": [{"name": "leaderboard_velmora", "id": "svc.lb", "title": "Highest level"}],
    "achievements": [{"name": "proficent", "id": "svc.a1", "title": "Proficient", "description": "Unlock level 11"}]
  }
})";

// The text with one piece replaced.
std::string with(const std::string& from, const std::string& to) {
    std::string text = kGood;
    // The first match is the one replaced. Searching for "b" with its quotes therefore hits the
    // bannerId value and not the start of a longer word.
    auto at = text.find(from);
    // A piece that is absent records a failure here and execution goes on; replace then throws
    // std::out_of_range for npos, so a mistyped piece cannot pass as an unchanged document.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(ServicesConfigTest, ReadsEveryIdentifier) {
    ServicesConfig c = parseServicesConfig(kGood, "services.json");
    EXPECT_EQ(c.bannerId, "b");
    EXPECT_EQ(c.interstitialId, "i");
    EXPECT_EQ(c.rewardedVideoId, "r");
    EXPECT_EQ(c.testDeviceId, "0123456789abcdef0123456789ABCDEF");
    ASSERT_EQ(c.catalogue.leaderboards.size(), 1u);
    EXPECT_EQ(c.catalogue.leaderboards[0].id, "svc.lb");
    ASSERT_EQ(c.catalogue.achievements.size(), 1u);
    EXPECT_EQ(c.catalogue.achievements[0].description, "Unlock level 11");
    EXPECT_EQ(c.server, "") << "no server: the local stand-in";
    EXPECT_EQ(parseServicesConfig(with("\"gameServices\"", "\"server\": \"http://127.0.0.1:8427\", \"gameServices\""),
                                  "services.json").server,
              "http://127.0.0.1:8427");
    // The word none gives the same empty string as leaving the member out.
    EXPECT_EQ(parseServicesConfig(with("\"gameServices\"", "\"server\": \"none\", \"gameServices\""), "services.json").server,
              "");
}

// Renaming a member leaves two faults in the text, an unknown name and a missing one; the expected
// error is the unknown name.
TEST(ServicesConfigTest, RefusesABadFileNamingThePlaceAndTheProblem) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Columns count from 1. In the bracket case, eight characters precede the first [, which is at
    // column 9 and depth 2 because the object is depth 1. Depth 33, the first past the limit, is
    // thus at column 40.
    const Case cases[] = {
        {with("\"b\"", "\"\""), "services.json: ads.bannerId: expected a non-empty string"},
        {with("\"bannerId\": \"b\", ", ""), "services.json: ads.bannerId: missing"},
        {with("\"bannerId\"", "\"bannerID\""), "services.json: ads.bannerID: unknown member"},
        {with("0123456789abcdef0123456789ABCDEF", "12AB"),
         "services.json: ads.testDeviceId: expected 32 hexadecimal digits, found \"12AB\""},
        {with("0123456789abcdef0123456789ABCDEF", "0123456789abcdef0123456789ABCDEG"),
         "services.json: ads.testDeviceId: expected 32 hexadecimal digits, found \"0123456789abcdef0123456789ABCDEG\""},
        {with("\"title\": \"Proficient\", ", ""), "services.json: gameServices.achievements[0].title: missing"},
        {R"({"ads": {"bannerId": "b", "interstitialId": "i", "rewardedVideoId": "r",
                     "testDeviceId": "0123456789abcdef0123456789ABCDEF"},
             "gameServices": {"leaderboards": {}, "achievements": []}})",
         "services.json: gameServices.leaderboards: expected a list"},
        {with("{\"name\": \"proficent\", \"id\": \"svc.a1\"",
              "{\"name\": \"proficent\", \"id\": \"svc.a1\", \"title\": \"t\", \"description\": \"d\"}, "
              "{\"name\": \"proficent\", \"id\": \"svc.a2\""),
         "services.json: gameServices.achievements[1].name: \"proficent\" is listed twice"},
        {with("\"gameServices\"", "\"services\""), "services.json: services: unknown member"},
        {with("\"gameServices\"", "\"server\": \"ftp://x\", \"gameServices\""),
         "services.json: server: expected \"none\" or an http:// or https:// address, found \"ftp://x\""},
        {with("\"gameServices\"", "\"server\": 8427, \"gameServices\""), "services.json: server: expected a non-empty string"},
        {"[1]", "services.json: expected an object at the top"},
        {"{\n  \"ads\": {,}\n}", "services.json:2:11: JSON syntax error: "},
        {"{\"ads\": 1e400}", "services.json:1:13: JSON syntax error: number overflow parsing '1e400'"},
        {"{\"ads\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "services.json:1:40: JSON syntax error: nested deeper than 32 arrays and objects"},
    };
    for (const Case& c : cases) {
        try {
            parseServicesConfig(c.text, "services.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ServicesConfigError& e) {
            // Compares just the leading part, because the "{,}" case leaves the parser's own
            // wording after "JSON syntax error: " open.
            EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error) << c.text;
        }
    }
}

TEST(ServicesConfigTest, TheGamesOwnFilePasses) {
    const char* source = std::getenv("VELMORA_SOURCE");
    // Without the variable the path is relative, so the test must then run from the directory that
    // holds content.
    std::filesystem::path file = std::filesystem::path(source ? source : ".") / "content" / "services.json";
    ServicesConfig c = loadServicesConfig(file);
    ASSERT_EQ(c.catalogue.leaderboards.size(), 1u);
    EXPECT_EQ(c.catalogue.leaderboards[0].name, "leaderboard_velmora");
    std::vector<std::string> names;
    for (const auto& a : c.catalogue.achievements) names.push_back(a.name);
    // Comparing whole vectors fixes the order of the achievements as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"proficent", "skilled", "advance", "target_expert", "shooter_master",
                                               "excellent"}));
}

TEST(ServicesConfigTest, AMissingFileIsNamed) {
    try {
        loadServicesConfig("/nonexistent/services.json");
        ADD_FAILURE();
    } catch (const ServicesConfigError& e) {
        // An unreadable file raises the same exception type as bad content, and here the full
        // message is compared.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/services.json: cannot be read");
    }
}

}  // namespace
}  // namespace game::test
