// The menus' content files: what passes, and the one line a bad file is refused with.
#include "game/menus/menu_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

// Feeds good and bad JSON to the two content parsers and checks the values read or the exact start
// of the refusal. The shipped files are found under the folder named by VELMORA_SOURCE, or under
// the working directory when that is not set. Bad text goes straight to the parse functions with a
// file name for the message, so those cases need no files on disk.
std::filesystem::path shippedContent() {
    const char* source = std::getenv("VELMORA_SOURCE");
    return std::filesystem::path(source ? source : ".") / "content";
}

TEST(MenuContent, ShippedFilesPass) {
    const StoreContent store = loadStoreContent(shippedContent() / "store.json");
    ASSERT_EQ(store.pages.size(), 2u);
    EXPECT_EQ(store.pages[0].front().ball, 1) << "the free ball opens the store";
    const MenusContent menus = loadMenusContent(shippedContent() / "menus.json");
    // Only the total is fixed, at 21600 seconds; the file may split the six hours among its three
    // fields in another way.
    EXPECT_EQ(menus.giftHours * 3600 + menus.giftMinutes * 60 + menus.giftSeconds, 6 * 3600);
    EXPECT_EQ(menus.privacyUrl.rfind("https://", 0), 0u) << menus.privacyUrl;
}

TEST(MenuContent, GoodStoreReadsPageByPage) {
    // The second argument is only a label for messages; the content comes from the text itself.
    const StoreContent c =
        parseStoreContent(R"({"pages": [[{"ball": 1, "price": 0}, {"ball": 2, "price": 150}], [{"ball": 9, "price": 2.0}]]})",
                          "store.json");
    ASSERT_EQ(c.pages.size(), 2u);
    ASSERT_EQ(c.pages[0].size(), 2u);
    EXPECT_EQ(c.pages[0][1].ball, 2);
    EXPECT_EQ(c.pages[0][1].price, 150);
    EXPECT_EQ(c.pages[1][0].price, 2) << "a whole number written with a point";
}

TEST(MenuContent, BadFilesAreRefusedWithTheFileThePlaceAndTheProblem) {
    // Brackets nested 40 deep pass the limit of 32 at the 33rd, which is why the expected message
    // points to column 33. The string is a named variable because the case table keeps only a
    // pointer into it.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // The flag store picks the parser. Messages give line and column while the text is still being
    // read as JSON, and the path of the value once it has been read. 1e400 is too large for a
    // double and fails in the first stage; 1e300 fits a double but no whole number type, so it
    // fails in the second, at pages[0][0].price.
    struct Case {
        const char* name;
        bool store;
        const char* text;
        const char* message;
    } cases[] = {
        {"not JSON", true, "{", "store.json:1:2: JSON syntax error: "},
        {"number beyond a double", true, R"({"pages": [[{"ball": 1, "price": 1e400}]]})",
         "store.json:1:38: JSON syntax error: number overflow parsing '1e400'"},
        {"nested too deep", false, deep.c_str(),
         "menus.json:1:33: JSON syntax error: nested deeper than 32 arrays and objects"},
        {"price beyond a whole number", true, R"({"pages": [[{"ball": 1, "price": 1e300}], [{"ball": 2, "price": 5}]]})",
         "store.json: pages[0][0].price: expected a whole number 0 or more, found 1e+300"},
        {"no pages", true, "{}", "store.json: pages: missing"},
        {"one page", true, R"({"pages": [[{"ball": 1, "price": 0}]]})",
         "store.json: pages: expected a list of 2 pages"},
        {"empty page", true, R"({"pages": [[{"ball": 1, "price": 0}], []]})",
         "store.json: pages[1]: expected a list of 1 to 5 balls"},
        {"negative price", true, R"({"pages": [[{"ball": 1, "price": 0}], [{"ball": 2, "price": -5}]]})",
         "store.json: pages[1][0].price: expected a whole number 0 or more, found -5"},
        {"no such look", true, R"({"pages": [[{"ball": 1, "price": 0}], [{"ball": 10, "price": 5}]]})",
         "store.json: pages[1][0].ball: expected a whole number 0 to 9, found 10"},
        {"ball twice", true, R"({"pages": [[{"ball": 3, "price": 0}], [{"ball": 3, "price": 5}]]})",
         "store.json: pages[1][0].ball: ball 3 is on sale twice"},
        {"price as text", true, R"({"pages": [[{"ball": 1, "price": "free"}], [{"ball": 2, "price": 5}]]})",
         "store.json: pages[0][0].price: expected a whole number 0 or more, found \"free\""},
        {"no privacy page", false, R"({"dailyGift": {"hours": 6, "minutes": 0, "seconds": 0}})",
         "menus.json: privacyUrl: missing"},
        {"empty privacy page", false, R"({"privacyUrl": "", "dailyGift": {"hours": 6, "minutes": 0, "seconds": 0}})",
         "menus.json: privacyUrl: expected the web address of the privacy page"},
        {"no minutes", false, R"({"privacyUrl": "https://x", "dailyGift": {"hours": 6, "seconds": 0}})",
         "menus.json: dailyGift.minutes: missing"},
        {"zero interval", false, R"({"privacyUrl": "https://x", "dailyGift": {"hours": 0, "minutes": 0, "seconds": 0}})",
         "menus.json: dailyGift: the interval between gifts is zero"},
        {"fraction of an hour", false,
         R"({"privacyUrl": "https://x", "dailyGift": {"hours": 0.5, "minutes": 0, "seconds": 0}})",
         "menus.json: dailyGift.hours: expected a whole number 0 to 1000000, found 0.5"},
    };
    for (const Case& c : cases) {
        try {
            if (c.store)
                parseStoreContent(c.text, "store.json");
            else
                parseMenusContent(c.text, "menus.json");
            // Reached only when the parser did not throw. The loop then goes on, so one run
            // reports each case that was wrongly accepted.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const MenuContentError& e) {
            // rfind with position 0 matches only at the start, so the message may go on after the
            // expected part. The "not JSON" case relies on this, since the JSON library's own
            // wording follows there.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u)
                << c.name << "\n  expected: " << c.message << "...\n  got:      " << e.what();
        }
    }
}

TEST(MenuContent, AMissingFileIsNamed) {
    try {
        loadStoreContent("/nonexistent/store.json");
        ADD_FAILURE() << "accepted";
    } catch (const MenuContentError& e) {
        // The whole message is compared here, and it carries the path as it was passed in, folder
        // included.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/store.json: cannot be read");
    }
}

}  // namespace
}  // namespace game
