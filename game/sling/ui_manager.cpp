/*
 * Writes the score notice and keeps the kit's saved progress: the total score and the unlock keys.
 * UpdateScoreNotify both displays and saves, so calling it can unlock a level or start the
 * progress over.
 */
#include "game/sling/ui_manager.h"

#include <algorithm>
#include <sstream>

#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"
#include "game/sling/game_controller.h"

namespace game {
namespace {

using engine::Prefs;

// Numbers in the shortest plain decimal form ("12.5", not "12.500000"): a score reads
// as a player would write it.
std::string decimal(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

void show(engine::ui::Text* text, const std::string& line) {
    if (text) text->setText(line);
}

}  // namespace

void UIManager::UpdateLifeTxt(int total) { show(lifeTotalTxt, std::to_string(total)); }

void UIManager::UpdateScoreNotify(float score, int ballsLeft) {
    const std::string line =
        "Score " + decimal(score) + " x " + std::to_string(std::max(ballsLeft, 0)) + " Skull(s) left";
    show(notifyTxt2, line);
    show(notifyTxt, line);
    // Each ball left multiplies the score: 12.5 with 3 balls left gives 37.5.
    const float final = static_cast<float>(ballsLeft) * score;
    show(finalScoreTxt2, "Final Score: " + decimal(final));
    show(finalScoreTxt, "Final Score: " + decimal(final));
    const float total = Prefs::GetFloat(keys::kTotalScore, 0);

    const int current = Prefs::GetInt(keys::kCurrentLvl, 1);
    // On the last level the sum is shown but not kept, since the reset clears the total and locks
    // the levels again.
    if (current == Prefs::GetInt(keys::kMaxLvl, 1)) {
        show(totalScoreTxt, "Total Score: " + decimal(final + total));
        ResetAllInformation();
        return;
    }
    const std::string next = keys::kitLevel(current + 1);
    // An open next level means this one was counted before, so a replay adds nothing to the total.
    if (Prefs::GetInt(next, 0) != 0) {
        show(totalScoreTxt, "Total Score: " + decimal(total));
        return;
    }
    GameController* controller = GameController::Instance();
    if (controller && controller->EnemyAmount() == 0) {
        // This key sends the next call for the same level into the branch above, so its score is
        // added once.
        Prefs::SetInt(next, 1);
        show(totalScoreTxt, "Total Score: " + decimal(final + total));
        Prefs::SetFloat(keys::kTotalScore, final + total);
    }
}

void UIManager::ResetAllInformation() {
    Prefs::SetFloat(keys::kTotalScore, 0);
    const int max = Prefs::GetInt(keys::kMaxLvl, 1);
    // Starts at 2 so that level 1 stays open.
    for (int k = 2; k <= max; ++k) Prefs::SetInt(keys::kitLevel(k), 0);
}

}  // namespace game
