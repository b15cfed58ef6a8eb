#pragma once
// Small helpers the GameManager's files share; not part of its face.

#include "engine/core/scene.h"
#include "game/audio/sound_m.h"
#include "game/level/game_manager.h"

namespace game {

// Plays one effect of the run's sound-effect player, looked up as it is needed; a scene
// without one stays silent.
inline void playEffect(const engine::Scene& scene, void (SoundM::*effect)()) {
    if (SoundM* player = scene.findObjectOfType<SoundM>()) (player->*effect)();
}

// The last level for progress: level 80, build index 81.
inline constexpr int kLastLevelScene = 81;
inline constexpr int kLevelMapScene = 1;
inline constexpr int kHomeScene = 0;

}  // namespace game
