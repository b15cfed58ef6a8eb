#include "game/common/pref_keys.h"

namespace game::keys {

std::string star(int level) { return "star" + std::to_string(level); }
std::string ball(int number) { return "ball" + std::to_string(number); }
std::string kitLevel(int level) { return "lvl " + std::to_string(level); }

}  // namespace game::keys
