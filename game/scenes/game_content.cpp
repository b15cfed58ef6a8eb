#include "game/scenes/game_content.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/audio/audio_device.h"
#include "engine/core/jobs.h"
#include "engine/platform/content.h"
#include "engine/render/sprite.h"
#include "game/art/game_art.h"
#include "game/audio/clip_cache.h"
#include "game/audio/clips.h"
#include "game/common/content_file.h"
#include "game/objects/cracked_bottles.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/kit_scenes.h"
#include "game/scenes/level_file.h"
#include "game/scenes/level_ui.h"
#include "game/scenes/map_scene.h"
#include "game/scenes/object_stages.h"
#include "game/sling/ball_trail.h"
#include "game/sling/explosion.h"

namespace game {
namespace {

struct ContentState {
    std::optional<std::vector<LevelDef>> levels;  // set once they have all passed
    const LevelDef* current = nullptr;
};

ContentState& state() {
    static ContentState s;
    return s;
}

// Silent (headless, no sound device), a clip is only its length until something asks
// for its samples: the null device plays a clip for its length.
void registerSilentClips(engine::AudioLibrary& library) {
    for (std::string_view name : clipNames())
        library.add(std::string(name), clipSeconds(name), [name] { return makeClip(name); });
}

}  // namespace

const std::filesystem::path& contentFolder() { return engine::contentRoot(); }

void setContentFolder(std::filesystem::path folder) {
    engine::setContentRoot(std::move(folder));
    state().levels.reset();
    state().current = nullptr;
}

bool validateAllLevels(std::string& error) {
    ContentState& s = state();
    if (s.levels) return true;
    try {
        std::vector<LevelDef> levels = loadLevelFolder(contentFolder() / "levels");
        // What the objects ask of a level beyond its format: cracked bottles, bursts.
        for (const LevelDef& level : levels)
            if (auto problem = objectDataProblem(level)) throw LevelFileError(contentProblem(level.source, "", *problem));
        s.levels = std::move(levels);
        return true;
    } catch (const LevelFileError& e) {
        error = e.what();
        return false;
    }
}

const std::vector<LevelDef>& contentLevels() {
    static const std::vector<LevelDef> none;
    return state().levels ? *state().levels : none;
}

LevelBuilder& levelBuilder() {
    static LevelBuilder builder = [] {
        LevelBuilder b;
        addObjectStages(b);  // the objects' behaviours
        addLevelUiStage(b);  // the level's panels, HUD and GameManager
        return b;
    }();
    return builder;
}

void addScenes(engine::SceneList& scenes, const LevelBuilder& builder) {
    std::string error;
    if (!validateAllLevels(error)) throw LevelFileError(error);
    scenes.set(0, "Home", [](engine::Scene& s) {
        state().current = nullptr;
        buildHomeScene(s);
    });
    scenes.set(1, "LevelMap", [](engine::Scene& s) {
        state().current = nullptr;
        buildMapScene(s);
    });
    for (const LevelDef& level : contentLevels()) {
        const LevelDef* def = &level;
        scenes.set(level.number + 1, "Level" + std::to_string(level.number), [def, &builder](engine::Scene& s) {
            state().current = def;
            builder.build(s, *def);
        });
    }
    addKitScenes(scenes);  // the kit plays with its own builder
}

void installAssets(engine::Engine& engine) {
    // The art and the sounds share nothing, so they are made side by side. The catalogue
    // paints once a run (tests install the assets into many engines); the sounds are
    // synthesised only for a device that plays them. Both are read from the run's cache
    // folder instead where an earlier start left them there.
    auto* device = engine.subsystem<engine::AudioDevice>();
    std::map<std::string, PcmBuffer, std::less<>> clips;
    const std::function<void()> jobs[] = {
        [] { artCatalogue(); },
        [&clips, device] {
            if (device && device->hasDevice()) clips = cachedOrMadeClips();
        },
    };
    engine::runJobs(jobs);
    registerArtSprites();
    if (device && device->hasDevice())
        for (auto& [name, pcm] : clips) device->library().add(name, std::move(pcm));
    else if (device)
        registerSilentClips(device->library());
    engine.resources().add(followTemplate());
    registerObjectResources(engine.resources());
    registerExplosionResources(engine.resources());
}

void installContent(engine::Engine& engine) {
    installAssets(engine);
    addScenes(engine.scenes());
}

const LevelDef* currentLevel() { return state().current; }

}  // namespace game
