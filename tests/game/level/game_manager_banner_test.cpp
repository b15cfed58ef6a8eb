// When the banner is up: with every panel, gone on the first frame of play.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace game::testing {
namespace {

class GameManagerBanner : public LevelRig {
protected:
    void SetUp() override {
        LevelRig::SetUp();
        adsReady();
    }
};

TEST_F(GameManagerBanner, UpBehindPanelsDownInPlay) {
    startLevel({.lifeTotal = 1, .bottleTotal = 2});
    run(5);
    EXPECT_FALSE(bannerShown());
    run(1);
    EXPECT_TRUE(bannerShown()) << "0.1 s after the level starts";
    gm->Levelplay();
    EXPECT_FALSE(bannerShown());

    // Shown during play by anyone: only the first frame without panels hides it.
    run(2);
    AdsCotroller::ShowAds_banner();
    run(10);
    EXPECT_TRUE(bannerShown());

    gm->OnLevelPause();
    EXPECT_TRUE(bannerShown());
    run(1);
    gm->Onreume();
    EXPECT_FALSE(bannerShown());
    AdsCotroller::ShowAds_banner();
    run(1);
    EXPECT_FALSE(bannerShown()) << "the first frame after the pause panel closed";

    gc->lifeTotal = 0;
    gc->GameOver = true;
    for (int i = 0; i < 600 && !shown("LevelContinue"); ++i) run(1);
    EXPECT_TRUE(shown("LevelContinue"));
    EXPECT_FALSE(bannerShown());
    run(6);
    EXPECT_TRUE(bannerShown()) << "0.1 s after the offer";
}

}  // namespace
}  // namespace game::testing
