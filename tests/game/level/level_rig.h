#pragma once
// The smallest level the GameManager runs in, built by hand: a GameController with the
// counters a case asks for, the sound-effect player with long silent clips (so every
// effect can be counted), the GameManager and its countdown on one object, and every
// panel and text it refers to, each named after its field under one canvas. On request
// the ball too, in a sling at (-6, 1) with a camera at the origin that shows 72 px per
// metre, so world points and pointer pixels convert exactly.
//
// The level scene sits at build index level + 1, as in the game; index 0 and 1 are
// empty stand-ins for the home screen and the level map.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/services/admob_controller.h"
#include "game/services/ads_cotroller.h"
#include "game/services/install_services.h"
#include "game/sling/game_controller.h"
#include "game/sling/skull.h"
#include "tests/game/game_rig.h"

namespace game::testing {

using engine::Prefs;
using engine::Vec2;
using engine::Vec3;

// What a case changes about the level before it starts.
struct LevelSetup {
    int level = 3;
    int lifeTotal = 3;
    int bottleTotal = 2;
    bool timed = false;
    int seconds = 0;
    bool ball = false;  // a real ball in its sling, for cases about input
    int holes = 0;      // objects tagged "InHole", each with a collider
    int bottles = 0;    // objects tagged "Bottle", each with a collider
};

// Breaks the last bottle in the physics phase of a chosen frame, as a bottle landing on
// a breaker does: one bottle less, the level complete when none is left, and the
// decision routine started on the bottle itself.
class LastBottle : public engine::Component {
public:
    uint64_t breakAtFrame = 0;
    void fixedUpdate() override {
        if (engine::GameTime().frameCount != breakAtFrame || done_) return;
        done_ = true;
        auto* gc = scene().findObjectOfType<GameController>();
        if (gc->BottleTotal != 0) --gc->BottleTotal;
        if (gc->BottleTotal == 0) {
            GameManager::isLevelComplate = true;
            StartCoroutine(scene().findObjectOfType<GameManager>()->decisionWaiter());
        }
    }

private:
    bool done_ = false;
};

inline const std::vector<std::string>& panelNames() {
    static const std::vector<std::string> names = {
        "Levelinfopop", "LevelPausepop", "LevelComplete", "LevelFail",   "LevelContinueTime", "LevelContinue",
        "Getcoinspop",  "Aftergetcoins", "InternetEror",  "LoadingCanvas", "Help"};
    return names;
}

inline const std::vector<std::string>& textNames() {
    static const std::vector<std::string> names = {
        "BallTxt",       "BottleTxt",       "targetText",    "ballText",     "secondText",
        "LevelNo",       "Levelcleartxt",   "LevelClearcoins", "LevelclearHit", "LevelFailtxt",
        "LevelPausetxt", "LevelcontinuesBallTxt", "LevelcontinuesTimeTxt", "progressText", "countdownText"};
    return names;
}

class LevelRig : public ::testing::Test {
protected:
    static constexpr Vec3 kRest{-6, 1, 0};
    static constexpr float kPxPerMetre = 72;
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        resetGameStatics();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        input = &engine_.addSubsystem(std::make_unique<engine::ScriptedInput>());
        platform = &engine_.addSubsystem(
            std::make_unique<engine::Platform>(engine_, engine::PlatformOptions{.headless = true}));
        network = &engine_.addSubsystem(std::make_unique<engine::AdNetwork>(engine_));
        services = &engine_.addSubsystem(std::make_unique<engine::GameServices>(engine_));
        world = &engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        ui = &engine_.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        addSilentAudio(engine_, longSilence());
        addTestSprite("test/ball", 60, 60);
        addTestSprite("test/touch", 360, 36);
        engine_.resources().add({"follow", [](engine::GameObject&) {}});
        engine_.scenes().set(0, "home", [](engine::Scene&) {});
        engine_.scenes().set(1, "map", [](engine::Scene&) {});
    }
    void TearDown() override {
        engine::GameTime().timeScale = 1;
        engine::LogBook::setEcho(true);
    }

    // The run's services started and the banner ad loaded (hidden), as by the time a
    // player reaches a level from the home screen.
    void adsReady() {
        installServicesOnce();
        engine_.loadSceneNow(0);
        engine_.runFrames(40);
    }
    // Builds the level at its build index and runs its first frame.
    void startLevel(const LevelSetup& s) {
        setup = s;
        installServicesOnce();
        registerLevel(s.level);
        engine_.loadSceneNow(s.level + 1);
        engine_.runFrames(1);
    }
    // Level n at build index n + 1, built from the current setup when it loads.
    void registerLevel(int level) {
        engine_.scenes().set(level + 1, "level", [this](engine::Scene& scene) { build(scene); });
    }
    // Info panel closed; play (and a timed countdown) starts on the next frame.
    void play() {
        gm->Levelplay();
        engine_.runFrames(1);
    }
    void run(int frames) { engine_.runFrames(frames); }
    uint64_t frame() { return engine_.time().frameCount; }

    // --- reading the level -------------------------------------------------------
    engine::GameObject* object(const std::string& name) { return engine_.scene().findIncludingInactive(name); }
    bool shown(const std::string& name) {
        engine::GameObject* o = object(name);
        return o && o->activeSelf();
    }
    std::string text(const std::string& name) { return object(name)->getComponent<engine::ui::Text>()->text(); }
    // Every effect played since the level started, for one clip (see longSilence).
    int plays(const std::string& clip) { return effectPlays(engine_.scene(), clip); }
    int coins() { return Prefs::GetInt(keys::kCoins, 0); }
    // OnLevelClear reports the score on every entry, so the reports count the entries.
    int clearEntries() { return static_cast<int>(services->scoreReports().size()); }
    bool bannerShown() {
        AdsCotroller* ads = AdsCotroller::instance.get();
        return ads && ads->bannerView && ads->bannerView->isShown();
    }

    // --- world points as pointer pixels (camera at the origin) ----------------------
    static Vec2 px(Vec2 world) { return {640 + world.x * kPxPerMetre, 360 - world.y * kPxPerMetre}; }
    static Vec2 px(Vec3 world) { return px(world.xy()); }

    LevelSetup setup;
    engine::Engine engine_;
    engine::ScriptedInput* input = nullptr;
    engine::Platform* platform = nullptr;
    engine::GameServices* services = nullptr;
    engine::AdNetwork* network = nullptr;
    engine::PhysicsWorld* world = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    GameManager* gm = nullptr;
    GameController* gc = nullptr;
    timer* clock = nullptr;
    Skull* skull = nullptr;
    std::vector<engine::GameObject*> starObjects;

private:
    static ServicesConfig servicesConfig() {
        ServicesConfig c;
        c.bannerId = "test/banner";
        c.interstitialId = "test/interstitial";
        c.rewardedVideoId = "test/rewarded";
        c.testDeviceId = "00112233445566778899AABBCCDDEEFF";
        c.catalogue.leaderboards.push_back({"leaderboard_velmora", "lb", "Levels"});
        for (const char* a : {"proficent", "skilled", "advance", "target_expert", "shooter_master", "excellent"})
            c.catalogue.achievements.push_back({a, a, a, a});
        return c;
    }
    // The run's ad and score objects, made once before the first scene as at start-up.
    void installServicesOnce() {
        if (servicesInstalled_) return;
        installServices(engine_, servicesConfig());
        servicesInstalled_ = true;
    }
    bool servicesInstalled_ = false;

    void build(engine::Scene& s) {
        engine::GameObject* cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->addComponent<engine::Camera>();
        createSoundM(s);

        engine::GameObject* gcObject = s.createObject("GameController");
        gc = gcObject->addComponent<GameController>();
        gc->lifeTotal = setup.lifeTotal;
        gc->BottleTotal = setup.bottleTotal;
        gc->numOfTrajectoryPoints = 0;
        if (setup.ball) buildBall(s);

        for (int i = 0; i < setup.holes; ++i) {
            engine::GameObject* h = s.createObject("hole" + std::to_string(i));
            h->setTag("InHole");
            h->addComponent<engine::CircleCollider2D>();
        }
        for (int i = 0; i < setup.bottles; ++i) {
            engine::GameObject* b = s.createObject("bottle" + std::to_string(i));
            b->setTag("Bottle");
            b->addComponent<engine::BoxCollider2D>();
        }
        s.createObject("LastBottle")->addComponent<LastBottle>();

        engine::GameObject* manager = s.createObject("GameManager");
        gm = manager->addComponent<GameManager>();
        clock = manager->addComponent<timer>();
        // As the level scenes carry it: off until a timed level's play begins.
        clock->setEnabled(false);
        gm->istimerlevel = setup.timed;
        gm->seconds = setup.seconds;

        engine::GameObject* canvas = engine::ui::createCanvas(s, "LevelCanvas");
        std::map<std::string, engine::GameObject*> panels;
        for (const std::string& name : panelNames()) {
            engine::ui::Panel* p = engine::ui::addPanel(*canvas, name);
            panels[name] = &p->gameObject();
        }
        // The timer marks are small HUD pieces, not panels: they must not catch taps.
        for (const char* name : {"TimerObj", "TimerTxt", "infoTimerOBJ"})
            panels[name] = engine::ui::createUiObject(*canvas, name, engine::ui::Layout::centred({}, {100, 40}));
        std::map<std::string, engine::ui::Text*> texts;
        for (const std::string& name : textNames())
            texts[name] = engine::ui::addText(*canvas, name, "", engine::ui::Layout::centred({}, {200, 50}));
        auto* bar = engine::ui::addBox(*panels["LoadingCanvas"], "loadingPanal", engine::ui::Layout::centred({}, {600, 40}),
                                       {});
        bar->setType(engine::ui::ImageType::Filled);

        gm->hud.TimerObj = panels["TimerObj"];
        gm->hud.TimerTxt = panels["TimerTxt"];
        gm->hud.infoTimerOBJ = panels["infoTimerOBJ"];
        gm->Levelinfopop = panels["Levelinfopop"];
        gm->LevelPausepop = panels["LevelPausepop"];
        gm->clear.LevelComplete = panels["LevelComplete"];
        gm->offers.LevelFail = panels["LevelFail"];
        gm->offers.LevelContinueTime = panels["LevelContinueTime"];
        gm->offers.LevelContinue = panels["LevelContinue"];
        gm->offers.Getcoinspop = panels["Getcoinspop"];
        gm->offers.Aftergetcoins = panels["Aftergetcoins"];
        gm->offers.InternetEror = panels["InternetEror"];
        gm->LoadingCanvas = panels["LoadingCanvas"];
        gm->hud.BallTxt = texts["BallTxt"];
        gm->hud.BottleTxt = texts["BottleTxt"];
        gm->hud.targetText = texts["targetText"];
        gm->hud.ballText = texts["ballText"];
        gm->hud.secondText = texts["secondText"];
        gm->hud.LevelNo = texts["LevelNo"];
        gm->clear.Levelcleartxt = texts["Levelcleartxt"];
        gm->clear.LevelClearcoins = texts["LevelClearcoins"];
        gm->clear.LevelclearHit = texts["LevelclearHit"];
        gm->offers.LevelFailtxt = texts["LevelFailtxt"];
        gm->LevelPausetxt = texts["LevelPausetxt"];
        gm->offers.LevelcontinuesBallTxt = texts["LevelcontinuesBallTxt"];
        gm->offers.LevelcontinuesTimeTxt = texts["LevelcontinuesTimeTxt"];
        gm->loadingPanal = bar;
        gm->progressText = texts["progressText"];
        clock->text = texts["countdownText"];

        starObjects.clear();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* star = s.createObject("star" + std::to_string(i + 1), panels["LevelComplete"]);
            star->setActive(false);
            gm->clear.stars.emplace_back(star);
            starObjects.push_back(star);
        }
        // Hidden in the scene as built; nothing at start shows them.
        panels["Help"]->setActive(false);
        panels["LoadingCanvas"]->setActive(false);
    }

    void buildBall(engine::Scene& s) {
        engine::GameObject* touch = s.createObject("areTouchSpr");
        touch->transform().setPosition(kRest);
        gc->areTouchSpr = touch->addComponent<engine::SpriteRenderer>("test/touch");
        engine::GameObject* fork = s.createObject("insideCol");
        fork->transform().setPosition({kRest.x, kRest.y - 0.9f, 0});
        auto* front = s.createObject("bandFront")->addComponent<engine::LineRenderer>();
        auto* back = s.createObject("bandBack")->addComponent<engine::LineRenderer>();
        front->setPositions({{-6.3f, 1, 0}, {-6.3f, 1, 0}});
        back->setPositions({{-5.7f, 1, 0}, {-5.7f, 1, 0}});
        engine::GameObject* ball = s.createObject("Skull");
        ball->setTag("Skull");
        ball->transform().setPosition(kRest);
        ball->addComponent<engine::Rigidbody2D>()->setMass(1);
        ball->addComponent<engine::CircleCollider2D>()->setRadius(0.3f);
        ball->addComponent<engine::SpriteRenderer>("test/ball");
        skull = ball->addComponent<Skull>();
        skull->cpoint = kRest.y;
        skull->magMultiplier = 9;
        skull->catapultLineFront = front;
        skull->catapultLineBack = back;
    }
};

}  // namespace game::testing
