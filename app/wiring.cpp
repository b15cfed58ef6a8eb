#include "app/wiring.h"

#include <memory>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/demo/demo_scene.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/audio/audio_device.h"
#include "engine/physics/physics_world.h"
#include "engine/core/log.h"
#include "engine/platform/content.h"
#include "engine/platform/pref_file.h"
#include "engine/platform/pref_store.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "game/level/level_counters.h"
#include "game/objects/standing_bottles.h"
#include "game/rules/save_merge.h"
#include "game/scenes/game_content.h"
#include "game/services/install_services.h"

namespace app {
namespace {

using engine::ScreenPoint;

bool showsUi(const engine::GameObject& o) {
    for (const auto& c : o.components()) {
        bool ui = dynamic_cast<engine::ui::Panel*>(c.get()) || dynamic_cast<engine::ui::Image*>(c.get()) ||
                  dynamic_cast<engine::ui::Text*>(c.get()) || dynamic_cast<engine::ui::Button*>(c.get());
        if (ui && !c->isBeingDestroyed() && c->isActiveAndEnabled()) return true;
    }
    return false;
}

std::vector<std::string> shownObjects(const engine::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& o : scene.objects())
        if (!o->isBeingDestroyed() && o->activeInHierarchy() && showsUi(*o)) names.push_back(o->name());
    return names;
}

// Several objects may share a name; the first one created is reported.
std::map<std::string, std::string> shownTexts(const engine::Scene& scene) {
    std::map<std::string, std::string> texts;
    for (const auto& o : scene.objects()) {
        if (o->isBeingDestroyed() || !o->activeInHierarchy()) continue;
        if (auto* t = o->getComponent<engine::ui::Text>(); t && t->isActiveAndEnabled()) texts.emplace(o->name(), t->text());
    }
    return texts;
}

}  // namespace

bool checkContent(std::string& error) { return game::validateAllLevels(error); }

// Home (0), level map (1), and level n at n + 1 for every level file; then the engine's
// demo, after everything of the game, reached only by its name (--scene Demo).
void buildSceneList(engine::SceneList& scenes) {
    game::addScenes(scenes);
    scenes.add(engine::demo::kSceneName, engine::demo::buildDemoScene);
}

void installGame(engine::Engine& engine, const engine::CommandLine& options) {
    engine.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    engine.addSubsystem(std::make_unique<engine::AudioDevice>()).open(/*silent=*/options.headless);
    game::installAssets(engine);
}

// The renderer draws in the window, or offscreen headless (where frames are drawn only
// for screenshots); the UI system turns the primary pointer into button taps.
Presentation installPresentation(engine::Engine& engine, const engine::CommandLine& options) {
    engine::RendererOptions ro;
    ro.headless = options.headless;
    std::unique_ptr<engine::Renderer> made = engine::Renderer::create(ro);
    if (!made) throw std::runtime_error("the renderer could not start (see the lines above)");
    engine::Renderer& renderer = engine.addSubsystem(std::move(made));
    engine.addSubsystem(std::make_unique<engine::ui::UiSystem>());

    Presentation p;
    p.worldToScreen = [&engine](engine::Vec2 world) -> ScreenPoint {
        engine::Camera* camera = engine::Camera::mainIn(engine.scene());
        if (!camera) return {std::nullopt, "no main camera in the scene"};
        return {camera->worldToScreen(engine::Vec3(world)), {}};
    };
    // A button under a pop-up is shown but cannot be tapped: the script is told what covers
    // it rather than tapping the pop-up instead.
    p.shownButtonRect = [&engine](const std::string& name) -> ScreenRect {
        const engine::Scene& scene = engine.scene();
        engine::ui::Button* button = engine::ui::findShownButton(scene, name);
        if (!button) return {std::nullopt, "no shown button on an object named " + name};
        const engine::Rect r = engine::ui::screenRectOf(button->gameObject());
        const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (engine::ui::UiSystem::buttonAt(scene, centre) != button) {
            engine::GameObject* top = engine::ui::UiSystem::topmostTargetAt(scene, centre);
            return {std::nullopt, "the button on " + name + " is covered by " + (top ? top->name() : "something")};
        }
        return {r, {}};
    };
    // Headless, nothing is drawn between screenshots: draw the frame as it is now, as
    // the window would; a scene not yet through its first frame is not drawn (the
    // canvas keeps the last picture of the scene before it, as the window does).
    p.screenshot = [&engine, &renderer](const std::filesystem::path& file) -> std::string {
        if (renderer.headless() && engine.sceneStarted()) renderer.drawFrame(engine.scene());
        return renderer.screenshot(file.string()) ? "" : "could not be saved (see the log)";
    };
    p.shownObjects = [&engine] { return shownObjects(engine.scene()); };
    p.texts = [&engine] { return shownTexts(engine.scene()); };
    return p;
}

// The game's save as the cloud save sees it: the preference store's values, and the
// server's merged save taken in by the game's save merge, three-way from what was last
// put. The store is saved first, so the merge's "mine" is what the file holds, and the
// result is saved onto the store as the newest stored state.
static engine::CloudSave cloudSaveOf(engine::PrefStore& store) {
    engine::CloudSave save;
    save.snapshot = [&store] { return store.values(); };
    save.merge = [&store](const nlohmann::json& base, const nlohmann::json& theirs) {
        store.flush();
        engine::pref_file::Contents merged;
        merged.values = game::rules::mergeSave(base, store.values(), theirs);
        store.saveOnto(engine::pref_file::encode(merged));
    };
    return save;
}

// The simulated ad network (--ads) and the game-services client, whose data lives beside
// the preference store, then the game's long-lived service objects with the identifiers
// of content/services.json. Both go offline with the platform's network (--offline, a
// script's "online 0"), and back with it.
void installServices(engine::Engine& engine, const engine::CommandLine& options) {
    engine.addSubsystem(std::make_unique<engine::AdNetwork>(engine)).setFill(options.ads == engine::CommandLine::Ads::Fill);
    auto& services = engine.addSubsystem(std::make_unique<engine::GameServices>(engine));
    game::ServicesConfig config;
    const std::filesystem::path file = engine::contentPath("services.json");
    try {
        config = game::loadServicesConfig(file);
    } catch (const game::ServicesConfigError& e) {
        engine::LogError(std::string("services: ") + e.what() + "; ads and game services run without identifiers");
    }
    std::string server = config.server;
    if (options.services) server = *options.services == "none" ? "" : *options.services;
    if (!server.empty()) {
        services.useServer(server);
        if (auto* prefs = engine.subsystem<engine::PrefsService>()) services.setCloudSave(cloudSaveOf(prefs->store()));
        if (options.linkCode) services.linkWithCode(*options.linkCode);
    } else if (options.linkCode) {
        engine::LogError("--link-code needs a services server (--services or content/services.json's \"server\")");
    }
    if (const std::filesystem::path dir = options.dataDir ? *options.dataDir : engine::PrefStore::defaultFolder();
        !dir.empty())
        services.open(dir);
    game::installServices(engine, config);
}

nlohmann::json gameCounters(engine::Engine& engine) { return game::levelCounters(engine.scene()); }

nlohmann::json gameBottles(engine::Engine& engine) { return game::standingBottlesJson(engine.scene()); }

}  // namespace app
