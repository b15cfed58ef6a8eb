/*
 * Carries a sign-in through to the stored level: enabling subscribes to the current game services,
 * a sign-in requests the player's own score, and a static callback compares the reply with the
 * saved value. That callback works on Prefs alone, so it needs no live reporter.
 */
#include "game/services/score_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "game/common/pref_keys.h"

namespace game::Quarn {

void ScoreReporter::awake() {
    if (instance_) {
        scene().destroy(&gameObject());
        return;
    }
    instance_ = this;
    scene().dontDestroyOnLoad(&gameObject());
}

void ScoreReporter::onEnable() {
    subscribedTo_ = engine::GameServices::current();
    if (!subscribedTo_) return;
    // The lambda holds a handle rather than a bare this, so a sign-in that arrives after the
    // reporter is destroyed does nothing.
    subscription_ = subscribedTo_->userSignedIn().subscribe([self = engine::Handle<ScoreReporter>(this)] {
        if (self) self->OnUserSignedIn();
    });
}

void ScoreReporter::onDisable() {
    if (subscribedTo_) subscribedTo_->userSignedIn().unsubscribe(subscription_);
    subscribedTo_ = nullptr;
    subscription_ = 0;
}

void ScoreReporter::OnUserSignedIn() {
    if (disable || !subscribedTo_) return;
    subscribedTo_->loadOwnScore(leaderboardName1, &OnScoreLoaded);
}

void ScoreReporter::OnScoreLoaded(const std::string&, std::optional<int64_t> score) {
    if (!score) return;
    // The leaderboard keeps 64 bits; the level is the low 32 of them.
    const auto v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*score)));
    // An unset level reads as 0, so a value of 0 or below writes nothing.
    if (engine::Prefs::GetInt(keys::kLevelReached, 0) < v) {
        engine::Log(std::to_string(v));
        engine::Prefs::SetInt(keys::kLevelReached, v);
    }
}

}  // namespace game::Quarn
