#pragma once
// The menus' numbers, kept as data in the content folder:
//
//   store.json   the balls on sale, page by page:
//                {"pages": [[{"ball": 1, "price": 0}, {"ball": 2, "price": 100}, ...], [...]]}
//                Two pages (the store's pager has two), one to five balls a page; a ball
//                number is a look of the slingshot ball (0..9) and appears once; a price
//                is a whole number of coins, 0 or more.
//   menus.json   {"privacyUrl": "https://...",
//                 "dailyGift": {"hours": 6, "minutes": 0, "seconds": 0}}
//                The interval is 0 or more in each unit and not zero in all.
//
// A file that does not pass is refused with one line naming the file, the place and the
// problem ("content/store.json: pages[1][0].price: expected a whole number 0 or more,
// found -5").
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct StoreBall {
    int ball = 1;
    int price = 0;
};

struct StoreContent {
    std::vector<std::vector<StoreBall>> pages;
};

struct MenusContent {
    std::string privacyUrl;
    int giftHours = 6;
    int giftMinutes = 0;
    int giftSeconds = 0;
};

class MenuContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kStorePages = 2;
inline constexpr int kMaxBallsPerStorePage = 5;

// `source` names the text in messages (normally the file's path).
StoreContent parseStoreContent(std::string_view text, const std::string& source);
MenusContent parseMenusContent(std::string_view text, const std::string& source);
StoreContent loadStoreContent(const std::filesystem::path& file);
MenusContent loadMenusContent(const std::filesystem::path& file);

}  // namespace game
