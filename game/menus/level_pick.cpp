/*
 * Turns a map button's object name into a level number and decides from the stored progress
 * whether it opens. Setup either calls Reached, which sets available, or disables the component,
 * and LoadLevel later goes by available alone. The name also forms the key under which the level's
 * stars are read.
 */
#include "game/menus/level_pick.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/menus/level_select.h"

namespace game {
namespace {

constexpr int kStarSlots = 3;

SoundM* soundPlayer() { return engine::ActiveScene().findObjectOfType<SoundM>(); }

// The whole name must be digits that fit an int: "12" gives 12, while "12a", " 12" and an empty
// name fail.
bool parseLevelNumber(const std::string& name, int& out) {
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), out);
    return !name.empty() && ec == std::errc{} && end == name.data() + name.size();
}

}  // namespace

void LevelPick::start() { Setup(); }

void LevelPick::Setup() {
    const std::string& name = gameObject().name();
    if (!parseLevelNumber(name, levelNumber)) {
        engine::LogError("level button \"" + name + "\": its name is not a level number; it stays locked");
        // A failed parse may already have written a number, as "12a" leaves 12, so the field is
        // set back.
        levelNumber = 1;
        setEnabled(false);
        if (Stars) Stars->setActive(false);
        return;
    }
    // With 5 stored, buttons 1 to 5 open and 6 stays locked; with nothing stored only level 1
    // opens.
    if (engine::Prefs::GetInt(GlobalValue::levelReached, 1) >= levelNumber) {
        Reached();
        return;
    }
    setEnabled(false);
    if (Stars) Stars->setActive(false);
}

void LevelPick::Reached() {
    available = true;
    if (levelText) {
        levelText->setText(std::to_string(levelNumber));
        levelText->gameObject().setActive(true);
    }
    if (levelLocked) levelLocked->setActive(false);
    if (Stars) Stars->setActive(true);
}

void LevelPick::fixedUpdate() {
    if (!Stars) return;
    const int stars = engine::Prefs::GetInt(keys::star(gameObject().name()), 0);
    if (stars < 1 || stars > kStarSlots) return;
    for (int slot = 0; slot < kStarSlots; ++slot) {
        engine::GameObject* s = Stars->transform().child(slot);
        engine::GameObject* fill = s ? s->transform().child(0) : nullptr;
        // Slots count from 0, so 2 stars light slots 0 and 1 and switch slot 2 off.
        if (fill) fill->setActive(slot < stars);
    }
}

void LevelPick::LoadLevel() {
    if (!available) {
        if (SoundM* s = soundPlayer()) s->onLevelLock();
        return;
    }
    if (SoundM* s = soundPlayer()) s->onButtonTap();
    if (LevelSelect* map = engine::ActiveScene().findObjectOfType<LevelSelect>()) map->StartLoading(levelNumber + 1);
}

}  // namespace game
