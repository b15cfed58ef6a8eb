/*
 * Builds two plain menu scenes from a shared backdrop and ordinary UI buttons. Each builder sets
 * up the camera, sky and sound object first, then a canvas whose buttons load another scene by
 * build index: 0 for home, 1 for the level list, and the level number plus one for a level.
 * Buttons go through onTap, which finds the sound player when the tap happens. The home builder
 * also creates the music object, which outlives its scene.
 */
#include "game/scenes/temporary_menus.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/audio/sound_m.h"
#include "game/art/worlds.h"
#include "game/common/pref_keys.h"
#include "game/scenes/level_def.h"

namespace game {
namespace {

using engine::ui::Layout;

void backdrop(engine::Scene& s) {
    engine::GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, kCameraY, -10});
    cam->addComponent<engine::Camera>();
    engine::GameObject* sky = s.createObject("Background");
    sky->transform().setPosition({0, kCameraY, 50});
    // Without the sprite, "Background" stays an empty object and the scene still builds.
    if (engine::SpritePtr bg = engine::SpriteLibrary::get(worldScenery(1).backdrop)) {
        engine::Vec2 natural = bg->worldSize();
        // Width and height are scaled separately to fill a 16:9 view of kCameraHeight, so a
        // picture of another shape is stretched. A sprite half as tall as the view gets a y scale
        // of 2.
        sky->transform().setLocalScale({kCameraHeight * 16.f / 9.f / natural.x, kCameraHeight / natural.y, 1});
        sky->addComponent<engine::SpriteRenderer>(worldScenery(1).backdrop);
    }
    createSoundM(s);
}

// Every button plays the tap effect first, as all the game's buttons do.
void onTap(engine::ui::Button* button, std::function<void()> action) {
    button->addListener([action = std::move(action)] {
        // The player is looked up at each tap, not captured when the button is built. If the
        // active scene has none, the action still runs, only without the sound.
        if (SoundM* player = engine::ActiveScene().findObjectOfType<SoundM>()) player->onButtonTap();
        action();
    });
}

// The music object, kept for the run; its volume follows the "Music" switch.
void music(engine::Scene& s) {
    // The object survives scene loads, so coming back to the home screen finds the first one here
    // and does not start a second track.
    if (s.find("MusicManager")) return;
    engine::GameObject* o = s.createObject("MusicManager");
    s.dontDestroyOnLoad(o);
    auto* source = o->addComponent<engine::AudioSource>();
    source->loop = true;
    // The switch is read once, when the object is created. A missing setting reads as 0, so the
    // music then plays at volume 0.
    source->setVolume(engine::Prefs::GetInt(keys::kMusic, 0) == 1 ? 0.3f : 0.f);
    // The clip has to be assigned before play() is called below.
    if (engine::AudioLibrary* library = engine::AudioLibrary::current()) source->clip = library->get("music");
    source->play();
}

}  // namespace

void buildTemporaryHome(engine::Scene& s) {
    backdrop(s);
    music(s);
    engine::GameObject* canvas = engine::ui::createCanvas(s, "TemporaryHome");
    engine::ui::addText(*canvas, "Title", "VELMORA", Layout::centred({0, -140}, {900, 140}),
                        engine::ui::theme::title(110));
    auto* play = engine::ui::addButton(*canvas, "Levels", "Play", Layout::centred({0, 90}, {320, 120}));
    onTap(play, [] { engine::Engine::current().loadScene(1); });
}

void buildTemporaryLevelList(engine::Scene& s, const std::vector<int>& levelNumbers) {
    backdrop(s);
    engine::GameObject* canvas = engine::ui::createCanvas(s, "TemporaryLevelList");
    engine::ui::addText(*canvas, "Title", "Levels", Layout::centred({0, -270}, {600, 100}),
                        engine::ui::theme::title(72));
    constexpr int kPerRow = 8;
    for (size_t i = 0; i < levelNumbers.size(); ++i) {
        const int n = levelNumbers[i];
        // Eight buttons to a row, from x -490 to 490. For i = 9, the remainder 1 gives x = -350
        // and the quotient 1 gives y = 20. Placement follows the index in the list, not the level
        // number, so missing levels leave no gaps.
        const float x = -490.f + 140.f * static_cast<float>(i % kPerRow);
        const float y = -120.f + 140.f * static_cast<float>(i / kPerRow);
        auto* button = engine::ui::addButton(*canvas, std::to_string(n), std::to_string(n),
                                             Layout::centred({x, y}, {110, 110}), engine::ui::ButtonColor::Orange, 48);
        // Indices 0 and 1 belong to the home screen and the map, so level 1 is scene 2.
        onTap(button, [n] { engine::Engine::current().loadScene(n + 1); });
    }
    auto* back = engine::ui::addButton(*canvas, "Back", "Back", Layout::at({0, 1}, {40, -40}, {220, 100}),
                                       engine::ui::ButtonColor::Blue);
    onTap(back, [] { engine::Engine::current().loadScene(0); });
}

}  // namespace game
