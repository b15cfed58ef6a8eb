/*
 * Loads one small scene at several build indices and checks whether the Help panel is on or off
 * after OnceS has had its first frame. The outcome hangs on the build index, the level reached and
 * a marker kept in Prefs, which outlives a scene load and so tells a restart from a first visit.
 * Tests set the prefs and helpShownInScene first and then call helpAfterStart, since the scene is
 * built during that call.
 */
#include "game/objects/once_s.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"

namespace game {
namespace {

using engine::Prefs;

// Level 1 at build index 2 and level 2 at 3, each with its help panel in the state the
// case gives it.
class OnceSTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        for (int index = 0; index <= 3; ++index)
            engine_.scenes().set(index, "scene", [this](engine::Scene& s) {
                engine::GameObject* help = s.createObject("Help");
                // Runs at each load and reads the flag through the captured fixture, so a test can
                // change it between two loads.
                help->setActive(helpShownInScene);
                s.createObject("OnceS")->addComponent<OnceS>()->Help = help;
            });
    }
    bool helpAfterStart(int buildIndex) {
        engine_.loadSceneNow(buildIndex);
        engine_.runFrames(1);
        // A hidden panel is inactive, so the search has to include inactive objects.
        return engine_.scene().findIncludingInactive("Help")->activeSelf();
    }
    std::string marker() { return Prefs::GetString(keys::kHelpShown, ""); }

    bool helpShownInScene = false;
    engine::Engine engine_;
};

TEST_F(OnceSTest, FreshInstallShowsTheHelpOnceOnLevelOne) {
    EXPECT_TRUE(helpAfterStart(2));
    EXPECT_EQ(marker(), keys::kFirstRunMarker);
    // The panel now starts out shown, so finding it off proves that OnceS hides it and does not
    // merely leave it alone.
    helpShownInScene = true;
    EXPECT_FALSE(helpAfterStart(2)) << "restarting level 1 hides it";
}

TEST_F(OnceSTest, ExplicitFirstLevelReachedStillShows) {
    Prefs::SetInt(keys::kLevelReached, 1);
    EXPECT_TRUE(helpAfterStart(2));
}

TEST_F(OnceSTest, OtherScenesAndProgressedPlayersKeepTheSceneState) {
    struct Case {
        const char* name;
        int buildIndex;
        std::optional<int> levelReached;
    } cases[] = {
        {"level 2", 3, std::nullopt},
        {"the level map", 1, std::nullopt},
        {"level 1 after clearing it", 2, 2},
        {"level 1 far along", 2, 40},
    };
    for (const Case& c : cases)
        for (bool inScene : {false, true}) {
            engine::PrefStore* store = Prefs::store();
            // The store lives on from case to case, so the marker and the level are written afresh
            // each time.
            store->setString(keys::kHelpShown, "");
            store->setInt(keys::kLevelReached, c.levelReached.value_or(0));
            if (!c.levelReached) store->setInt(keys::kLevelReached, 1);
            helpShownInScene = inScene;
            EXPECT_EQ(helpAfterStart(c.buildIndex), inScene) << c.name << ", shown in scene " << inScene;
            // No marker is written either, so these visits do not use up the one showing.
            EXPECT_EQ(marker(), "") << c.name;
        }
}

}  // namespace
}  // namespace game
