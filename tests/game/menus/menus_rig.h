#pragma once
// A headless run of the menu scenes as the game builds them: the home screen at build
// index 0 (with the store content a case gives), the level map at 1, and a stand-in
// scene for every level n at n + 1 (an object named "Level<n>"). The preference store is
// in memory, the device clock is a ManualClock in a fixed zone, and the sound-effect
// player's clips are 1000 s of silence, so the effect source stays busy and every later
// effect takes an overflow voice of its own that can be counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/menus/ball_selection.h"
#include "game/menus/daily_reward_controller.h"
#include "game/menus/home_manager.h"
#include "game/menus/level_pick.h"
#include "game/menus/level_select.h"
#include "game/menus/menu_content.h"
#include "game/menus/packed_date_time.h"
#include "game/menus/store_manager.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/map_scene.h"
#include "tests/game/game_rig.h"

namespace game::testing {

using engine::Prefs;

// 2024-03-10 12:00:00 UTC, in a zone two hours ahead.
inline constexpr int64_t kStartUtc = 638456688000000000;
inline constexpr int64_t kZoneOffset = 2 * kTicksPerHour;

inline StoreContent sampleStore() {
    StoreContent c;
    c.pages = {{{1, 0}, {2, 150}, {3, 120}}, {{4, 120}, {5, 400}}};
    return c;
}

inline MenusContent sampleMenus() {
    MenusContent m;
    m.privacyUrl = "https://velmora-game.example/privacy";
    return m;
}

class MenusRig : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        ballSelection::thisName.clear();
        engine::LogBook::clear();
        engine::LogBook::setEcho(false);
        setWallClock(&clock);
        prefs = &engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        input = &engine_.addSubsystem(std::make_unique<engine::ScriptedInput>());
        platform = &engine_.addSubsystem(
            std::make_unique<engine::Platform>(engine_, engine::PlatformOptions{.headless = true}));
        services = &engine_.addSubsystem(std::make_unique<engine::GameServices>(engine_));
        services->setCatalogue({{{"leaderboard_velmora", "lb", "Levels"}}, {{"proficent", "a1", "Proficient", "d"}}});
        engine_.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        addSilentAudio(engine_, longSilence());
        engine_.scenes().set(0, "Home", [this](engine::Scene& s) { buildHomeScene(s, store, menus); });
        engine_.scenes().set(1, "LevelMap", [](engine::Scene& s) { buildMapScene(s); });
        for (int n = 1; n <= kMapLevels; ++n)
            engine_.scenes().set(n + 1, "Level" + std::to_string(n),
                                 [n](engine::Scene& s) { s.createObject("Level" + std::to_string(n)); });
    }
    void TearDown() override {
        setWallClock(nullptr);
        engine::LogBook::setEcho(true);
    }

    // Loads a scene and runs its first frame.
    void open(int buildIndex) {
        engine_.loadSceneNow(buildIndex);
        engine_.runFrames(1);
    }
    void run(int frames) { engine_.runFrames(frames); }
    // Runs until the scene changes (at most `limit` frames); the frames it took.
    int runUntilSceneChanges(int limit = 120) {
        const int from = engine_.activeSceneIndex();
        for (int i = 1; i <= limit; ++i) {
            engine_.runFrames(1);
            if (engine_.activeSceneIndex() != from) return i;
        }
        return -1;
    }
    int scene() const { return engine_.activeSceneIndex(); }

    // --- the scene's objects ----------------------------------------------------------
    engine::GameObject* object(const std::string& name) { return engine_.scene().findIncludingInactive(name); }
    bool shown(const std::string& name) {
        engine::GameObject* o = object(name);
        return o && o->activeInHierarchy();
    }
    bool activeSelf(const std::string& name) {
        engine::GameObject* o = object(name);
        return o && o->activeSelf();
    }
    std::string text(const std::string& name) { return object(name)->getComponent<engine::ui::Text>()->text(); }
    std::string picture(const std::string& name) { return object(name)->getComponent<engine::ui::Image>()->spriteName(); }
    // A tap on the shown button of that name; false when none is shown.
    bool tap(const std::string& name) {
        engine::ui::Button* b = engine::ui::findShownButton(engine_.scene(), name);
        return b && b->click();
    }
    template <class T>
    T* find() {
        return engine_.scene().findObjectOfType<T>();
    }
    HomeManager* home() { return find<HomeManager>(); }

    // Every effect of one clip played since the player was made (see longSilence).
    int plays(const std::string& clip) {
        SoundM* player = SoundM::SoundM_.get();
        if (!player) player = find<SoundM>();
        if (!player || !player->aSource) return 0;
        auto playing = [&clip](const engine::AudioSource* s) {
            return s && s->isPlaying() && s->clip && s->clip->name() == clip;
        };
        int n = playing(player->aSource);
        for (const engine::AudioSource* voice : player->overflowVoices()) n += playing(voice);
        return n;
    }

    int coins() { return Prefs::GetInt(keys::kCoins, 0); }
    // Skips the first-run defaults, so a case can start with the switches it wants.
    void notFirstRun(int sound = 1, int music = 1) {
        Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
        Prefs::SetInt(keys::kSound, sound);
        Prefs::SetInt(keys::kMusic, music);
    }
    // The next gift is not due for a while, so its offer stays out of the way.
    void giftNotDue() {
        Prefs::SetString(keys::kNextDailyReward,
                         std::to_string(packLocalTime(localNowTicks(clock) + kTicksPerHour, clock)));
    }

    ManualClock clock{kStartUtc, kZoneOffset};
    StoreContent store = sampleStore();
    MenusContent menus = sampleMenus();
    engine::Engine engine_;
    engine::PrefsService* prefs = nullptr;
    engine::ScriptedInput* input = nullptr;
    engine::Platform* platform = nullptr;
    engine::GameServices* services = nullptr;
};

}  // namespace game::testing
