#pragma once
// The score restore: when the player signs in to the game services, their own score on
// the leaderboard (the highest level they ever reached) is fetched, and if it is higher
// than the local "levelReached", "levelReached" is raised to it, so a player who
// reinstalls or changes device gets their unlocked levels back. It only ever raises the
// value, and applies no upper bound.
//
// One reporter per run: the first survives every scene change; a copy brought by a later
// scene removes its object at creation.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameServices;
}

namespace game::Quarn {

class ScoreReporter : public engine::Component {
public:
    bool disable = false;  // no restore at all
    std::string leaderboardName1 = "leaderboard_velmora";
    // The reporter that survives scene changes; empty until one is created.
    static ScoreReporter* Instance() { return instance_.get(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void OnUserSignedIn();
    static void OnScoreLoaded(const std::string& leaderboard, std::optional<int64_t> score);

    static inline engine::Handle<ScoreReporter> instance_;
    engine::GameServices* subscribedTo_ = nullptr;
    int subscription_ = 0;
};

}  // namespace game::Quarn
