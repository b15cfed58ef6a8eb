// The home screen as the game builds it: what it shows, its switches, the store alert,
// the loads behind the overlay and the game-services buttons.
#include "engine/sdk/ad_network.h"
#include "game/services/ads_cotroller.h"
#include "game/services/install_services.h"
#include "tests/game/menus/menus_rig.h"

namespace game::testing {
namespace {

class HomeScreen : public MenusRig {};

engine::AudioSource* sourceOn(engine::Engine& e, const std::string& name) {
    return e.scene().find(name)->getComponent<engine::AudioSource>();
}

TEST_F(HomeScreen, FreshInstallShowsLevelOneAndNoCoinsAndPlayLastLoadsLevelOne) {
    open(0);
    EXPECT_EQ(text("Lastlevel"), "1");
    EXPECT_EQ(text("AllcoinsTxt"), "0");
    EXPECT_TRUE(shown("HomeUI"));
    EXPECT_FALSE(shown("Settinpop"));
    EXPECT_FALSE(shown("Store"));
    EXPECT_FALSE(shown("LoadingCanvas"));

    ASSERT_TRUE(tap("OnPlayLast"));
    EXPECT_TRUE(shown("LoadingCanvas"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_GT(runUntilSceneChanges(), 0);
    EXPECT_EQ(scene(), 2);
    EXPECT_NE(object("Level1"), nullptr);
}

// A leaderboard restore can store any number (past the last level, or not a level at
// all): play opens the highest level there is, or the first, never another scene or a
// load that cannot start. The home screen still shows the stored number.
TEST_F(HomeScreen, PlayLastLoadsTheSceneOfTheHighestLevelReached) {
    struct Case {
        int levelReached;
        int buildIndex;
    } cases[] = {{1, 2}, {5, 6}, {80, 81}, {81, 81}, {86, 81}, {2000000000, 81}, {0, 2}, {-1, 2}, {-7, 2}};
    for (const Case& c : cases) {
        open(0);
        Prefs::SetInt("levelReached", c.levelReached);
        run(1);
        EXPECT_EQ(text("Lastlevel"), std::to_string(c.levelReached));
        home()->OnPlayLast();
        EXPECT_GT(runUntilSceneChanges(), 0) << "levelReached " << c.levelReached;
        EXPECT_EQ(scene(), c.buildIndex) << "levelReached " << c.levelReached;
        EXPECT_EQ(Prefs::GetInt("levelReached", 0), c.levelReached) << "nothing else changes";
    }
}

TEST_F(HomeScreen, AllLevelsLoadsTheMapBehindTheOverlay) {
    open(0);
    ASSERT_TRUE(tap("OnAllLevels"));
    EXPECT_TRUE(shown("LoadingCanvas"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_GT(runUntilSceneChanges(), 0);
    EXPECT_EQ(scene(), 1);
    EXPECT_NE(find<LevelSelect>(), nullptr);
}

// The cheapest ball not owned in the sample store costs 120 (balls 3 and 4).
TEST_F(HomeScreen, StoreAlertShowsFromTheLowestUnownedPrice) {
    struct Case {
        const char* name;
        int coins;
        std::vector<int> owned;
        bool alert;
    } cases[] = {
        {"exactly the lowest price", 120, {}, true},
        {"one coin below", 119, {}, false},
        {"rich", 5000, {}, true},
        {"lowest ones owned: next is 150", 149, {3, 4}, false},
        {"lowest ones owned: at 150", 150, {3, 4}, true},
        {"every ball owned: nothing left to buy", 0, {2, 3, 4, 5}, false},
        {"every ball owned, rich", 5000, {2, 3, 4, 5}, false},
    };
    // Ownership only grows, so the cases run from fewest to most balls owned.
    for (const Case& c : cases) {
        Prefs::SetInt(keys::kCoins, c.coins);
        for (int b : c.owned) Prefs::SetString(keys::ball(b), keys::kOwned);
        open(0);
        EXPECT_EQ(shown("Alert"), c.alert) << c.name;
        const int expectedMin = c.owned.empty() ? 120 : (c.owned.size() == 2 ? 150 : 0);
        EXPECT_EQ(home()->minVal, expectedMin) << c.name;
    }
}

// The coins the home screen pays itself move the alert at once: 20 + 100 reaches the
// cheapest price, 120.
TEST_F(HomeScreen, StoreAlertLightsWhenTheDailyGiftMakesABallAffordable) {
    Prefs::SetInt(keys::kCoins, 20);
    open(0);
    ASSERT_FALSE(shown("Alert"));
    ASSERT_TRUE(tap("CollectReward"));
    for (int frame = 0; frame < 300 && coins() < 120; ++frame) run(1);
    ASSERT_EQ(coins(), 120);
    EXPECT_TRUE(shown("Alert"));
}

TEST_F(HomeScreen, StoreAlertLightsWhenTheVideoRewardMakesABallAffordable) {
    giftNotDue();
    Prefs::SetInt(keys::kCoins, 20);
    open(0);
    ASSERT_TRUE(tap("Onstore"));
    run(1);
    ASSERT_TRUE(tap("2"));
    ASSERT_TRUE(shown("Notcoins"));
    EXPECT_FALSE(shown("Alert"));
    GlobalValue::isstore = true;
    run(1);
    ASSERT_EQ(coins(), 120);
    EXPECT_TRUE(shown("Alert"));
}

TEST_F(HomeScreen, MusicAndSoundSwitchesFollowTheStoreAtStart) {
    struct Case {
        int music, sound;
        float musicVolume, effectVolume;
        const char *musicPicture, *soundPicture;
    } cases[] = {
        {1, 1, 0.3f, 1.f, "ui/btn_music_on", "ui/btn_sound_on"},
        {0, 0, 0.f, 0.f, "ui/btn_music_off", "ui/btn_sound_off"},
        {2, 7, 0.f, 0.f, "ui/btn_music_off", "ui/btn_sound_off"},  // anything but 1 is off
    };
    for (const Case& c : cases) {
        notFirstRun(c.sound, c.music);
        open(0);
        EXPECT_FLOAT_EQ(sourceOn(engine_, "MusicManager")->volume(), c.musicVolume) << c.music;
        EXPECT_FLOAT_EQ(sourceOn(engine_, "SoundM")->volume(), c.effectVolume) << c.sound;
        EXPECT_EQ(picture("onmusic"), c.musicPicture);
        EXPECT_EQ(picture("onSound"), c.soundPicture);
    }
}

TEST_F(HomeScreen, MusicSwitchStoresAndAppliesTheNewValue) {
    open(0);  // a first run: music on
    home()->OnSetting();
    ASSERT_TRUE(tap("onmusic"));
    EXPECT_EQ(Prefs::GetInt(keys::kMusic), 0);
    EXPECT_FLOAT_EQ(sourceOn(engine_, "MusicManager")->volume(), 0.f);
    EXPECT_EQ(picture("onmusic"), "ui/btn_music_off");
    ASSERT_TRUE(tap("onmusic"));
    EXPECT_EQ(Prefs::GetInt(keys::kMusic), 1);
    EXPECT_FLOAT_EQ(sourceOn(engine_, "MusicManager")->volume(), 0.3f);
    EXPECT_EQ(picture("onmusic"), "ui/btn_music_on");
}

// Entered with sound off, the effect source is silent; switching sound on makes the
// very next effect audible, since every effect sets its own volume.
TEST_F(HomeScreen, SoundSwitchOnMakesTheNextEffectAudibleAtOnce) {
    notFirstRun(/*sound=*/0, /*music=*/1);
    open(0);
    home()->OnSetting();
    EXPECT_EQ(plays("tap"), 0) << "sound off: silent";
    ASSERT_TRUE(tap("onSound"));
    EXPECT_EQ(Prefs::GetInt(keys::kSound), 1);
    EXPECT_EQ(picture("onSound"), "ui/btn_sound_on");
    EXPECT_FLOAT_EQ(sourceOn(engine_, "SoundM")->volume(), 0.f) << "the switch itself sets no volume";
    ASSERT_TRUE(tap("OnSettingClose"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_FLOAT_EQ(sourceOn(engine_, "SoundM")->volume(), 1.f);
}

TEST_F(HomeScreen, SoundSwitchOffLetsItsOwnTapPlayOut) {
    open(0);
    home()->OnSetting();
    const int before = plays("tap");
    ASSERT_TRUE(tap("onSound"));
    EXPECT_EQ(Prefs::GetInt(keys::kSound), 0);
    EXPECT_EQ(plays("tap"), before + 1) << "the tap played before the switch went off";
    run(10);
    EXPECT_EQ(plays("tap"), before + 1) << "and keeps playing";
    ASSERT_TRUE(tap("OnSettingClose"));
    EXPECT_EQ(plays("tap"), before + 1) << "nothing new while off";
}

// The four round buttons of the top bar say what they open; the chosen ball on show is
// a picture, not something that looks like a button.
TEST_F(HomeScreen, TopBarButtonsAreCaptionedAndMyBallIsAPicture) {
    open(0);
    const std::pair<const char*, const char*> captions[] = {
        {"OnSetting", "SETTINGS"}, {"Leaderboard", "RANKING"}, {"Achievement", "AWARDS"}, {"OnPrivecy", "PRIVACY"}};
    float lastRight = 0;
    for (const auto& [button, caption] : captions) {
        engine::GameObject* shown = object(std::string(button) + "Caption");
        ASSERT_NE(shown, nullptr) << button << " has a caption";
        EXPECT_EQ(text(std::string(button) + "Caption"), caption) << button;
        const engine::Rect r = engine::ui::screenRectOf(*shown);
        if (lastRight > 0) {
            EXPECT_LE(r.x + r.w, lastRight) << button << ": clear of its neighbour";
        }
        lastRight = r.x;
        EXPECT_LE(r.y + r.h, engine::ui::screenRectOf(*object("Title")).y + 30) << button << ": above the title";
    }
    engine::GameObject* stand = object("ChosenBallStand");
    EXPECT_EQ(stand->getComponent<engine::ui::Button>(), nullptr);
    EXPECT_EQ(stand->getComponent<engine::ui::Image>(), nullptr) << "no tile behind the ball";
}

TEST_F(HomeScreen, SettingsAndStoreOpenOverTheHomePanel) {
    giftNotDue();
    open(0);
    ASSERT_TRUE(tap("OnSetting"));
    EXPECT_TRUE(shown("Settinpop"));
    ASSERT_TRUE(tap("OnSettingClose"));
    EXPECT_FALSE(shown("Settinpop"));
    ASSERT_TRUE(tap("Onstore"));
    EXPECT_TRUE(shown("Store"));
    EXPECT_TRUE(shown("HomeUI")) << "the home panel is left as it is";
    EXPECT_EQ(plays("tap"), 3);
}

TEST_F(HomeScreen, StartClearsTheStoreRewardFlagKeepsTheScreenAwakeAndBeginsSignIn) {
    GlobalValue::isstore = true;
    open(0);
    EXPECT_FALSE(GlobalValue::isstore);
    EXPECT_TRUE(engine_.screen().neverSleep);
    EXPECT_TRUE(services->signInPending());
}

class GameServicesButtons : public HomeScreen {
protected:
    // The sign-in begun at start fails offline; the button only starts another one, and
    // once that has succeeded a second tap shows the screen.
    void initialiseFirstThenShow(const std::string& button, engine::GameServices::Screen screen) {
        services->setOffline(true);
        open(0);
        run(40);
        ASSERT_FALSE(services->isInitialised());
        services->setOffline(false);
        ASSERT_TRUE(tap(button));
        EXPECT_TRUE(services->signInPending());
        EXPECT_EQ(services->screenShown(), engine::GameServices::Screen::None);
        run(40);
        ASSERT_TRUE(services->isInitialised());
        ASSERT_TRUE(tap(button));
        EXPECT_EQ(services->screenShown(), screen);
        EXPECT_EQ(plays("tap"), 2);
    }
};

TEST_F(GameServicesButtons, Achievement) {
    initialiseFirstThenShow("Achievement", engine::GameServices::Screen::Achievements);
}

TEST_F(GameServicesButtons, Leaderboard) {
    initialiseFirstThenShow("Leaderboard", engine::GameServices::Screen::Leaderboards);
}

// The banner controller of the run, with a banner already loaded (and hidden) in a level,
// so that only the menus' own half-second wait decides when it shows.
class MenuBanner : public MenusRig {
protected:
    void SetUp() override {
        MenusRig::SetUp();
        engine_.addSubsystem(std::make_unique<engine::AdNetwork>(engine_));
        ServicesConfig config;
        config.bannerId = "test/banner";
        config.interstitialId = "test/interstitial";
        config.rewardedVideoId = "test/rewarded";
        installServices(engine_, config);
        giftNotDue();
        open(2);
        run(60);
        AdsCotroller::HideAds();
        run(1);
        ASSERT_TRUE(AdsCotroller::instance->bannerView->isLoaded());
        ASSERT_FALSE(AdsCotroller::instance->bannerView->isShown());
    }
    bool bannerShown() { return AdsCotroller::instance->bannerView->isShown(); }
};

TEST_F(MenuBanner, ShowsHalfASecondAfterTheHomeScreenStarts) {
    open(0);  // the first frame, where the wait begins
    run(29);
    EXPECT_FALSE(bannerShown()) << "29 frames after the start";
    run(1);
    EXPECT_TRUE(bannerShown()) << "30 frames, 0.5 s, after the start";
}

TEST_F(MenuBanner, ShowsHalfASecondAfterTheMapStarts) {
    open(1);
    run(29);
    EXPECT_FALSE(bannerShown());
    run(1);
    EXPECT_TRUE(bannerShown());
}

TEST_F(HomeScreen, PrivacyButtonOpensTheConfiguredPage) {
    open(0);
    ASSERT_TRUE(tap("OnPrivecy"));
    ASSERT_EQ(platform->openedUrls().size(), 1u);
    EXPECT_EQ(platform->openedUrls()[0], "https://velmora-game.example/privacy");
    EXPECT_EQ(plays("tap"), 1);
}

}  // namespace
}  // namespace game::testing
