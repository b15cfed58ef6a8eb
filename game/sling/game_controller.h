#pragma once
// The keeper of a level's counters: balls left (lifeTotal), bottles left (BottleTotal),
// the kit's enemies left, and the level-over flag GameOver; also the pull radius and play
// mode the ball reads every frame, the camera limit, the trajectory dots and the kit's
// explosions. One per level scene. The ball and the level controller find it once as
// the one component of its type in their scene; the kit's pieces, written around the
// one-instance rule, as GameController::Instance(); the bottles see only its
// BottleCounter side.
//
// The dots are made once at start-up and from then on only moved, turned, shown and
// hidden: laying out the path every frame of a pull allocates nothing.
#include <limits>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/level_play.h"
#include "game/common/singleton.h"

namespace game {

class UIManager;

class GameController : public Singleton<GameController>, public BottleCounter {
public:
    GameController();

    // The scale of the last dot of the path: 0.13 m of the dot art's 2 m, 9.4 px across
    // at 72 px a metre (1280 x 720, 10 m tall), the smallest that still reads as a dot.
    static constexpr float kLastDotScale = 0.065f;

    // Fields in the game's order; those a level sets are filled by the level builder.
    engine::Handle<UIManager> uiManager;
    std::vector<engine::SpriteRenderer*> trajectoryPoints;  // index 0 first along the path
    float maxPositionOfCamera = 0;                          // camera limit; nothing raises it
    int lifeTotal = 0;                                      // balls left
    int enemyAmount = 0;
    int BottleTotal = 0;                                    // bottles left
    int beginEnemy = 0;
    engine::Transform* dotsParent = nullptr;
    engine::ObjectTemplate trajectoryPointTemplate;         // must carry a SpriteRenderer
    int numOfTrajectoryPoints = 30;
    engine::SpriteRenderer* areTouchSpr = nullptr;          // its width sets RadiusPull
    engine::ObjectTemplate explosionTemplate;
    engine::ObjectTemplate explosionEffectTemplate;
    // World y of the ground: the dotted line ends where it would go below it. Set by the
    // level builder; without a ground every dot shows.
    float groundY = -std::numeric_limits<float>::infinity();

    // How far the ball may be pulled from its rest point, and half the side of the
    // square in which a press grabs it.
    float RadiusPull() const { return radiusPull_; }
    // 0: aim with dots and ball rotation; anything else: without them.
    int CurrentMode() const { return currentMode_; }
    // The level is over: the ball neither resets nor takes input.
    bool GameOver = false;

    int EnemyAmount() const { return enemyAmount; }
    float GetMaxPositionOfCamera() const { return maxPositionOfCamera; }

    void start() override;
    // Registration is never cleared: the next level's controller still registers,
    // because a destroyed one counts as absent.
    void onDestroy() override {}

    // Dot i shows where the ball will be 0.03 + 0.1·i s after leaving `start` at
    // `velocity`, flying without drag under gravity pointing straight down.
    void SetTrajectoryPoints(engine::Vec3 start, engine::Vec3 velocity);
    void HideDots();
    // One ball counted off; with no ball left and bottles standing, the level is over.
    void UpdateLifeTotal();
    void UpdateEnemyAmount();
    bool countBottleOff() override;
    void CreateExplosion(engine::Vec3 position);
    void CreateExplosionEffect(engine::Vec3 position);

    // The kit's level-settings step. Not connected to scene loading and called by no
    // one, so the camera limit stays 0 and the enemy count as start-up left it.
    void OnLevelFinishedLoading(engine::Scene& scene, int mode);
    // The kit's victory display; it starts only when UpdateEnemyAmount reaches exactly
    // 0, which cannot happen from the start value 0.
    engine::Routine WaitBeforeDisplayVictory();

private:
    float radiusPull_ = 0;
    int currentMode_ = 0;
};

}  // namespace game
