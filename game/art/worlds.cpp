/*
 * Turns a world number into the names and sky colours of its scenery. The table holds what differs
 * between worlds, while sprite names are built from the world's number, so a row's place in the
 * table decides which sprites it goes with. The records are built together on the first request
 * and then kept, so the references handed out stay valid.
 */
#include "game/art/worlds.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

struct Entry {
    const char* name;
    const char* title;
    int props;
    engine::Color skyTop, skyBottom;
};

constexpr Entry kEntries[kWorlds] = {
    {"meadow", "MEADOW", 3, engine::Color::rgb(47, 156, 240), engine::Color::rgb(216, 243, 255)},
    {"beach", "BEACH", 3, engine::Color::rgb(38, 170, 230), engine::Color::rgb(210, 246, 250)},
    {"desert", "DESERT", 3, engine::Color::rgb(236, 160, 92), engine::Color::rgb(255, 232, 176)},
    {"snow", "SNOW PEAKS", 3, engine::Color::rgb(120, 170, 220), engine::Color::rgb(236, 244, 252)},
    {"forest", "FOREST AT DUSK", 3, engine::Color::rgb(74, 52, 120), engine::Color::rgb(250, 160, 110)},
    {"city", "NIGHT CITY", 3, engine::Color::rgb(22, 28, 70), engine::Color::rgb(92, 70, 140)},
    {"caves", "CAVES", 3, engine::Color::rgb(40, 34, 54), engine::Color::rgb(96, 78, 92)},
    {"volcano", "VOLCANO", 3, engine::Color::rgb(60, 30, 48), engine::Color::rgb(200, 96, 70)},
};

// Doesn't check its argument: world must be 1 .. kWorlds, which the loop in worldScenery keeps to.
WorldScenery make(int world) {
    const Entry& e = kEntries[world - 1];
    const std::string prefix = "world/" + std::to_string(world) + "/";
    WorldScenery w{e.name, e.title, prefix + "backdrop", prefix + "ground", {}, e.skyTop, e.skyBottom};
    for (int k = 0; k < e.props; ++k) w.props.push_back(prefix + "prop/" + std::to_string(k));
    return w;
}

}  // namespace

// Level 10 gives 9 / 10 + 1 = 1, level 11 gives 10 / 10 + 1 = 2. The clamp matters from level 81
// up (9 becomes 8) and from -9 down (0 becomes 1).
int worldOfLevel(int level) { return std::clamp((level - 1) / kLevelsPerWorld + 1, 1, kWorlds); }

const WorldScenery& worldScenery(int world) {
    static const std::array<WorldScenery, kWorlds> all = [] {
        std::array<WorldScenery, kWorlds> a;
        for (int w = 1; w <= kWorlds; ++w) a[w - 1] = make(w);
        return a;
    }();
    return all[std::clamp(world, 1, kWorlds) - 1];
}

}  // namespace game
