#include "game/sling/game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"
#include "game/sling/map.h"
#include "game/sling/ui_manager.h"

namespace game {

using engine::Vec3;

GameController::GameController() {
    registerRoutine("WaitBeforeDisplayVictory", [this] { return WaitBeforeDisplayVictory(); });
}

void GameController::start() {
    // 1. The kit interface, if the scene has one.
    uiManager = UIManager::Instance();

    // 2. Play mode.
    currentMode_ = engine::Prefs::GetInt(keys::kMode, 0);

    // 3. The dots, hidden until the first pull.
    trajectoryPoints.clear();
    trajectoryPoints.reserve(static_cast<size_t>(std::max(numOfTrajectoryPoints, 0)));
    for (int i = 0; i < numOfTrajectoryPoints; ++i) {
        engine::GameObject* dot = scene().instantiate(trajectoryPointTemplate, {});
        if (dotsParent) dot->transform().setParent(&dotsParent->gameObject(), /*keepWorld=*/true);
        auto* sprite = dot->getComponent<engine::SpriteRenderer>();
        if (sprite) sprite->setEnabled(false);
        trajectoryPoints.insert(trajectoryPoints.begin() + i, sprite);
    }

    // 4. The dots taper evenly along the path, from the template's size at the ball to
    // kLastDotScale at the far end. The line used to drop to specks after the fourth dot
    // (0.13 down to 0.03 of the art's 2 m: 4 px across on a 720 px screen); now no dot is
    // drawn under 9 px, and none is larger than the one before it.
    if (dotsParent && dotsParent->childCount() > 1) {
        const int last = dotsParent->childCount() - 1;
        const float first = dotsParent->child(0)->transform().localScale().x;
        const float end = std::min(first, kLastDotScale);
        for (int j = 1; j <= last; ++j) {
            const float scale = first + (end - first) * static_cast<float>(j) / static_cast<float>(last);
            dotsParent->child(j)->transform().setLocalScale({scale, scale, 0});
        }
    }

    // 5. The kit's enemies.
    enemyAmount = 0;

    // 6. Pull radius from the touch area.
    if (areTouchSpr) radiusPull_ = areTouchSpr->bounds().size().x * 0.5f - 0.3f;
}

void GameController::SetTrajectoryPoints(Vec3 start, Vec3 velocity) {
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    const float angle = std::atan2(velocity.y, velocity.x);
    float t = 0.03f;
    for (int i = 0; i < numOfTrajectoryPoints && i < static_cast<int>(trajectoryPoints.size()); ++i) {
        // Read for every dot, so the dots follow a gravity changed in mid-pull as the
        // ball would.
        const float g2 = engine::Physics2D::gravity().length();
        const float g3 = engine::Physics2D::gravity3D().length();
        const float x = speed * t * std::cos(angle) + start.x;
        const float y = speed * t * std::sin(angle) - 0.5f * g2 * t * t + start.y;
        // The line ends at the ground: the path only falls below it once it is coming
        // down, so every later dot is below it too.
        if (y < groundY) {
            for (int k = i; k < numOfTrajectoryPoints && k < static_cast<int>(trajectoryPoints.size()); ++k)
                if (engine::SpriteRenderer* dot = trajectoryPoints[static_cast<size_t>(k)]) dot->setEnabled(false);
            return;
        }
        if (engine::SpriteRenderer* dot = trajectoryPoints[static_cast<size_t>(i)]) {
            dot->transform().setPosition({x, y, 2});
            dot->setEnabled(true);
            dot->transform().setRotation(std::atan2(velocity.y - g3 * t, velocity.x) * engine::kRadToDeg);
        }
        t += 0.1f;
    }
}

void GameController::HideDots() {
    for (int i = 0; i < numOfTrajectoryPoints && i < static_cast<int>(trajectoryPoints.size()); ++i)
        if (engine::SpriteRenderer* dot = trajectoryPoints[static_cast<size_t>(i)]) dot->setEnabled(false);
}

void GameController::UpdateLifeTotal() {
    --lifeTotal;
    if (lifeTotal == 0 && BottleTotal != 0) GameOver = true;
}

void GameController::UpdateEnemyAmount() {
    --enemyAmount;
    if (enemyAmount == 0) StartCoroutine("WaitBeforeDisplayVictory");
}

bool GameController::countBottleOff() {
    if (BottleTotal != 0) --BottleTotal;
    return BottleTotal == 0;
}

namespace {
// A template that was never authored makes nothing: the kit's pieces are optional.
bool authored(const engine::ObjectTemplate& t) { return !t.name.empty() || t.build; }
}  // namespace

void GameController::CreateExplosion(Vec3 position) {
    if (authored(explosionTemplate)) scene().instantiate(explosionTemplate, position, 0);
}

void GameController::CreateExplosionEffect(Vec3 position) {
    if (authored(explosionEffectTemplate)) scene().instantiate(explosionEffectTemplate, position, 0);
}

void GameController::OnLevelFinishedLoading(engine::Scene& s, int /*mode*/) {
    auto maps = s.findGameObjectsWithTag("Map");
    if (maps.empty()) return;
    Map* map = maps.front()->getComponent<Map>();
    if (!map) return;
    maxPositionOfCamera = map->maxPositionOfCamera;
    beginEnemy = enemyAmount = map->enemyAmount;
}

engine::Routine GameController::WaitBeforeDisplayVictory() {
    co_await engine::WaitForSeconds{1};
    UIManager* ui = uiManager.get();
    if (!ui) co_return;
    const int current = engine::Prefs::GetInt(keys::kCurrentLvl, 1);
    if (current == engine::Prefs::GetInt(keys::kMaxLvl, 1)) {
        if (ui->nextLevelBtn) ui->nextLevelBtn->setActive(false);
        if (ui->resetLevelBtn) ui->resetLevelBtn->setActive(false);
    } else {
        ui->SetNextLevel(current + 1);
        if (ui->nextLevelBtn) ui->nextLevelBtn->setActive(true);
    }
    ui->UpdateScoreNotify(static_cast<float>(beginEnemy * 200), lifeTotal - 1);
    if (ui->victoryMenu) ui->victoryMenu->setActive(true);
}

}  // namespace game
