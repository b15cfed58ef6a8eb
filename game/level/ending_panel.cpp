/*
 * Writes the player's totals into the ending panel and animates its pictures while it is open. The
 * motion advances by a fixed 1/60 s per update, and open sets that clock back to 0. Texts and
 * pictures that are not set are skipped.
 */
#include "game/level/ending_panel.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "game/common/player_totals.h"

namespace game {

void EndingPanel::open() {
    const PlayerTotals t = playerTotals();
    if (StarsTxt) StarsTxt->setText(std::to_string(t.stars) + " / " + std::to_string(kMostStars));
    if (ShotsTxt) ShotsTxt->setText(std::to_string(t.shots));
    if (ThreeStarsTxt) ThreeStarsTxt->setText(std::to_string(t.threeStarLevels) + " / " + std::to_string(kLevels));
    age_ = 0;
    if (Panel) Panel->setActive(true);
}

// Frame-counted, as the game's other fades are: the same frames look the same on every run.
void EndingPanel::update() {
    if (!isOpen()) return;
    age_ += 1.f / 60.f;
    for (size_t k = 0; k < pulsing.size(); ++k)
        if (engine::ui::RectTransform* r = pulsing[k].get()) {
            // The scale swings between 0.92 and 1.08; the 1.3 radians added per picture keep
            // neighbours out of step.
            const float s = 1.f + 0.08f * std::sin(age_ * 4.f + static_cast<float>(k) * 1.3f);
            r->setScale({s, s});
        }
    for (size_t k = 0; k < confetti.size(); ++k)
        if (engine::ui::RectTransform* r = confetti[k].get()) {
            // Five speeds, from 90 to 182 units per second, repeat along the list so the pieces
            // spread out.
            const float speed = 90.f + 23.f * static_cast<float>(k % 5);
            engine::Vec2 p = r->anchoredPosition();
            p.y += speed / 60.f;
            p.x += std::sin(age_ * 2.f + static_cast<float>(k)) * 0.6f;
            // At a canvas height of 720, a piece past y = 420 starts over at -420.
            if (p.y > canvasHeight * 0.5f + 60) p.y = -canvasHeight * 0.5f - 60;
            r->setAnchoredPosition(p);
        }
}

}  // namespace game
