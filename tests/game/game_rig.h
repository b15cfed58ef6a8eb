#pragma once
// What the hand-built test scenes of the game have in common: the game's statics as at
// a fresh start, a silent audio device whose effect clips last long enough for every
// effect to be counted, plain test sprites, and the count of effects played.
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"

namespace game::testing {

// `seconds` of silence in the buffer's own format.
inline engine::PcmBuffer silentClip(float seconds) {
    engine::PcmBuffer pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate) * pcm.channels, 0);
    return pcm;
}

// 1000 s of silence at 10 samples a second: small, and long enough that the effect
// source stays busy for a whole case, so every later effect takes an overflow voice of
// its own and can be counted.
inline engine::PcmBuffer longSilence() {
    engine::PcmBuffer pcm;
    pcm.sampleRate = 10;
    pcm.channels = 1;
    pcm.samples.assign(10000, 0);
    return pcm;
}

// A plain white sprite of w x h pixels at 100 px per metre.
inline void addTestSprite(const std::string& name, int w, int h) {
    engine::Image image;
    image.w = w;
    image.h = h;
    image.rgba.assign(static_cast<size_t>(w * h * 4), 255);
    engine::SpriteLibrary::add(name, image, 100);
}

// The game's statics as a fresh start has them; the log empty and kept off the console
// (TearDown turns the echo back on).
inline void resetGameStatics() {
    GlobalValue::resetForTests();
    GameManager::isLevelComplate = false;
    GameManager::iscanshoot = false;
    GameManager::ballhit = 0;
    engine::LogBook::clear();
    engine::LogBook::setEcho(false);
}

// A silent audio device with every clip of the sound-effect player loaded as `clip`.
inline engine::AudioDevice& addSilentAudio(engine::Engine& engine, const engine::PcmBuffer& clip) {
    auto& audio = engine.addSubsystem(std::make_unique<engine::AudioDevice>());
    audio.open(/*silent=*/true);
    for (const SoundMClip& c : soundMClips()) audio.library().add(c.clipName, clip);
    return audio;
}

// Sound on, as a returning player who left it on has it.
inline void soundOn() {
    engine::Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
    engine::Prefs::SetInt(keys::kSound, 1);
}

// Effects played since the scene started, for one clip: the effect source plus one
// overflow voice per effect that came while it was busy. Counts every effect only
// while the clips outlast the case (see addSilentAudio) and the voices suffice.
inline int effectPlays(engine::Scene& scene, const std::string& clip) {
    SoundM* player = scene.findObjectOfType<SoundM>();
    auto playing = [&clip](const engine::AudioSource* s) {
        return s && s->isPlaying() && s->clip && s->clip->name() == clip;
    };
    int n = playing(player->aSource);
    for (const engine::AudioSource* voice : player->overflowVoices()) n += playing(voice);
    return n;
}

// A notice shown over something else hides it whole: at the centre and near every
// corner of `under` on screen, the topmost thing a tap would meet is `cover` or lies
// inside it. (A notice that is only a dimmer with words on it fails: the dimmer lets
// what lies under it show through.) The first point that is not covered, or none.
inline std::string uncoveredPoint(const engine::Scene& scene, const engine::GameObject& under,
                                  const engine::GameObject& cover) {
    const engine::Rect r = engine::ui::screenRectOf(under);
    constexpr float kIn = 6;
    const engine::Vec2 points[] = {{r.x + r.w / 2, r.y + r.h / 2}, {r.x + kIn, r.y + kIn}, {r.x + r.w - kIn, r.y + kIn},
                                   {r.x + kIn, r.y + r.h - kIn}, {r.x + r.w - kIn, r.y + r.h - kIn}};
    for (engine::Vec2 p : points) {
        const engine::GameObject* top = engine::ui::UiSystem::topmostTargetAt(scene, p);
        const engine::GameObject* o = top;
        while (o && o != &cover) o = o->transform().parent();
        if (!o)
            return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") shows " + (top ? top->name() : "nothing");
    }
    return {};
}

}  // namespace game::testing
