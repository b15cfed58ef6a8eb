// Level files: any bytes as content/levels/level01.json go through the game's own path,
// the bounded read, the reader and validator, the objects' data check and, for a level
// that passes, the scene build and a few frames of play. A level the validator accepts
// must build and run: an abort, a Box2D assertion or a sanitizer report here is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/ui/ui_system.h"
#include "fuzz/fuzz_folder.h"
#include "game/level/game_manager.h"
#include "game/scenes/game_content.h"

namespace {

// The binary's subsystems, without drawing; made once, the assets painted once.
engine::Engine& theEngine() {
    static engine::Engine* e = [] {
        engine::LogBook::setEcho(false);
        auto* engine = new engine::Engine();
        engine->addSubsystem(std::make_unique<engine::ScriptedInput>());
        engine->addSubsystem(std::make_unique<engine::PrefsService>());
        engine->addSubsystem(std::make_unique<engine::PhysicsWorld>());
        engine->addSubsystem(std::make_unique<engine::AudioDevice>()).open(/*silent=*/true);
        engine->addSubsystem(std::make_unique<engine::ui::UiSystem>());
        game::installAssets(*engine);
        return engine;
    }();
    return *e;
}

}  // namespace

// The art is painted here, before the first input: under the sanitizers on a busy machine
// it takes longer than the time allowed for one input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    theEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = theEngine();
    const std::filesystem::path content = fuzz::freshFolder("content");
    std::filesystem::create_directory(content / "levels");
    fuzz::writeInput(content / "levels" / "level01.json", data, size);
    engine::LogBook::clear();
    game::setContentFolder(content);
    // VELMORA_FUZZ_TRACE=1 says what became of each input (to check a corpus by hand).
    static const bool trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    std::string error;
    if (!game::validateAllLevels(error)) {
        if (trace) std::fprintf(stderr, "refused: %s\n", error.c_str());
        return 0;
    }
    game::GameManager::isLevelComplate = false;
    game::GameManager::iscanshoot = false;
    game::GameManager::ballhit = 0;
    engine.scenes() = engine::SceneList();
    game::addScenes(engine.scenes());
    engine.loadSceneNow(2);
    engine.runFrames(10);
    if (trace) std::fprintf(stderr, "built and ran: %zu objects\n", engine.scene().objects().size());
    return 0;
}
