/*
 * Joins a fixed prefix to a suffix to form the keys of each family; the int overloads turn the
 * number into decimal text and hand it to the string_view ones, so star(7) and star("7") name the
 * same entry.
 */
#include "game/common/pref_keys.h"

namespace game::keys {
namespace {

// The one place the families are put together.
constexpr std::string_view kStarFamily = "star";
constexpr std::string_view kBallFamily = "ball";
constexpr std::string_view kKitLevelFamily = "lvl ";

std::string family(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}

}  // namespace

std::string star(std::string_view levelName) { return family(kStarFamily, levelName); }
std::string ball(std::string_view ballName) { return family(kBallFamily, ballName); }
std::string kitLevel(std::string_view levelName) { return family(kKitLevelFamily, levelName); }

// The std::string from to_string selects the string_view overload, so this does not call itself.
std::string star(int level) { return star(std::to_string(level)); }
std::string ball(int number) { return ball(std::to_string(number)); }
std::string kitLevel(int level) { return kitLevel(std::to_string(level)); }
std::string pieceTip(std::string_view kind) { return family("tip_", kind); }

}  // namespace game::keys
