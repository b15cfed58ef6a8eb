#include "tools/dead_state.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/pref_keys.h"
#include "game/objects/standing_bottles.h"

namespace tools {
namespace {

constexpr float kMoved = 0.05f;      // m: a bottle nudged this far has been touched
constexpr int kBallBackFrames = 120;  // after a bought continue, the ball back in the sling

// Which of `before` no longer stands where it stood, one digit a bottle.
std::string touched(const std::vector<game::StandingBottle>& before, const std::vector<game::StandingBottle>& now) {
    std::string out;
    for (const game::StandingBottle& b : before) {
        bool still = false;
        for (const game::StandingBottle& n : now)
            still = still || (n.name == b.name && std::hypot(n.position.x - b.position.x, n.position.y - b.position.y) < kMoved);
        out += still ? '0' : '1';
    }
    return out;
}

}  // namespace

bool bottleOutOfReach(Search& search) {
    LevelSession& s = search.session;
    const std::vector<game::StandingBottle> standing = game::standingBottles(s.engine().scene());
    if (standing.empty()) return false;
    for (const game::StandingBottle& b : standing)
        if (!b.onScreen) return true;
    // A ball to probe with, bought as a player buys it.
    std::string error;
    s.setPrefInt(game::keys::kCoins, 1000);
    if (s.buttonShown("OoContinueGame"))
        s.run("tap OoContinueGame\n", error);
    else if (s.buttonShown("OnContinueTimer"))
        s.run("tap OnContinueTimer\n", error);
    s.frames(kBallBackFrames);
    if (s.lifeTotal() <= 0 || s.phase() != LevelPhase::Playing || s.ballOut()) return false;

    std::string reached(standing.size(), '0');
    // The coarse grid first; a bottle it misses gets the fine one before it counts as out of reach.
    for (const bool fine : {false, true})
        for (const Shot& shot : search.gridShots(fine)) {
            ++search.trials;
            const std::string got = undone(s, [&] {
                std::string e;
                if (!s.run(shot.line(), e)) return std::string(standing.size(), '0');
                s.frames(kDeadProbeFrames);
                return touched(standing, game::standingBottles(s.engine().scene()));
            });
            for (size_t k = 0; k < reached.size() && k < got.size(); ++k)
                if (got[k] == '1') reached[k] = '1';
            if (reached.find('0') == std::string::npos) return false;
        }
    return true;
}

}  // namespace tools
