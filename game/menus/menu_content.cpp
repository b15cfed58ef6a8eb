/*
 * Turns the store and menu texts into checked structures. The load functions read a file and pass
 * its text to the parse functions, which fetch each value through Reader, so that an error can
 * name its place, such as pages[1][0].price. The checks depend on fail not returning: the lines
 * after each one use the value as if it had passed.
 */
#include "game/menus/menu_content.h"

#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "game/art/game_art.h"
#include "game/common/content_file.h"

namespace game {
namespace {

using nlohmann::json;

class Reader : public ContentReader<MenuContentError> {
public:
    using ContentReader::ContentReader;

    // The result refers into the given object, so the parsed root must outlive it; both parsers
    // keep root as a local until they return.
    const json& member(const json& object, const std::string& place, const std::string& name) const {
        if (!object.is_object()) fail(place, "expected an object, found " + shown(object));
        auto it = object.find(name);
        if (it == object.end()) fail(memberPlace(place, name), "missing");
        return *it;
    }

    int wholeNumber(const json& value, const std::string& place, int lowest, int highest) const {
        // A fraction is tested within the range first: a double beyond int64 has no
        // int64 to compare with.
        const bool inRange = value.is_number() && value.get<double>() >= lowest && value.get<double>() <= highest;
        // A fraction-style number passes if it has no fractional part: 5 and 5.0 are accepted, 5.5
        // is not. For 1e30 the range test already fails, so the conversion to int64, which would
        // be undefined, is not reached.
        const bool whole = value.is_number_integer() ||
                           (inRange && value.get<double>() == static_cast<double>(value.get<int64_t>()));
        if (whole && inRange) {
            const int64_t n = value.get<int64_t>();
            if (n >= lowest && n <= highest) return static_cast<int>(n);
        }
        // The largest int as upper bound stands for no limit, so the message says "0 or more"
        // rather than printing that number.
        const std::string range = highest == std::numeric_limits<int>::max()
                                      ? std::to_string(lowest) + " or more"
                                      : std::to_string(lowest) + " to " + std::to_string(highest);
        fail(place, "expected a whole number " + range + ", found " + shown(value));
    }

    static std::string shown(const json& value) {
        std::string s = value.dump();
        // Keeps error messages short: text of up to 40 characters stays whole, and longer text
        // becomes 37 characters plus three dots, 40 again.
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }
};

StoreBall readBall(const Reader& r, const json& entry, const std::string& place, std::set<int>& seen) {
    StoreBall b;
    b.ball = r.wholeNumber(r.member(entry, place, "ball"), place + ".ball", 0, kBallLooks - 1);
    // The set is shared by all pages, so a ball offered on page 0 and again on page 2 is caught
    // too. insert reports false in second when the number was already there.
    if (!seen.insert(b.ball).second) r.fail(place + ".ball", "ball " + std::to_string(b.ball) + " is on sale twice");
    b.price = r.wholeNumber(r.member(entry, place, "price"), place + ".price", 0, std::numeric_limits<int>::max());
    return b;
}

}  // namespace

StoreContent parseStoreContent(std::string_view text, const std::string& source) {
    const Reader r(source);
    const json root = parseContentJson<MenuContentError>(text, source);
    const json& pages = r.member(root, "", "pages");
    // The type is tested first, since size() also answers for an object; the page count must match
    // exactly.
    if (!pages.is_array() || pages.size() != kStorePages)
        r.fail("pages", "expected a list of " + std::to_string(kStorePages) + " pages, found " + Reader::shown(pages));
    StoreContent content;
    std::set<int> seen;
    for (size_t p = 0; p < pages.size(); ++p) {
        const std::string place = "pages[" + std::to_string(p) + "]";
        const json& page = pages[p];
        if (!page.is_array() || page.empty() || page.size() > kMaxBallsPerStorePage)
            r.fail(place, "expected a list of 1 to " + std::to_string(kMaxBallsPerStorePage) + " balls, found " +
                              Reader::shown(page));
        // An empty page was refused above, so each page added here receives at least one ball.
        std::vector<StoreBall>& balls = content.pages.emplace_back();
        for (size_t i = 0; i < page.size(); ++i)
            balls.push_back(readBall(r, page[i], place + "[" + std::to_string(i) + "]", seen));
    }
    return content;
}

MenusContent parseMenusContent(std::string_view text, const std::string& source) {
    const Reader r(source);
    const json root = parseContentJson<MenuContentError>(text, source);
    MenusContent c;
    const json& url = r.member(root, "", "privacyUrl");
    if (!url.is_string() || url.get<std::string>().empty())
        r.fail("privacyUrl", "expected the web address of the privacy page, found " + Reader::shown(url));
    c.privacyUrl = url.get<std::string>();
    const json& gift = r.member(root, "", "dailyGift");
    // Bounds each part of the interval. A million hours is 3.6 billion seconds, too many for a
    // 32-bit int, which is why the interval has to be computed in 64 bits.
    constexpr int kMany = 1'000'000;
    c.giftHours = r.wholeNumber(r.member(gift, "dailyGift", "hours"), "dailyGift.hours", 0, kMany);
    c.giftMinutes = r.wholeNumber(r.member(gift, "dailyGift", "minutes"), "dailyGift.minutes", 0, kMany);
    c.giftSeconds = r.wholeNumber(r.member(gift, "dailyGift", "seconds"), "dailyGift.seconds", 0, kMany);
    // One or two parts may be zero, as in 0 h 30 min 0 s, but not all three: the gift would fall
    // due again the moment it was paid. All three members must be present, even when zero.
    if (c.giftHours == 0 && c.giftMinutes == 0 && c.giftSeconds == 0)
        r.fail("dailyGift", "the interval between gifts is zero");
    return c;
}

StoreContent loadStoreContent(const std::filesystem::path& file) {
    // The path goes along as the source name for errors. The text just read lives until the whole
    // expression ends, so the view of it holds throughout the parse.
    return parseStoreContent(readContentFile<MenuContentError>(file), file.string());
}

MenusContent loadMenusContent(const std::filesystem::path& file) {
    return parseMenusContent(readContentFile<MenuContentError>(file), file.string());
}

}  // namespace game
