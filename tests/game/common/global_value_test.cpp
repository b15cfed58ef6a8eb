/*
 * Pins the starting values of the game's statics and shows that resetForTests brings them back.
 * Statics outlive a test, so the reset also comes first; otherwise the result would depend on what
 * ran earlier in the process.
 */
#include "game/common/global_value.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GlobalValue, StartsWithTheGamesValuesAndResetRestoresThem) {
    GlobalValue::resetForTests();
    auto expectInitial = [](const char* when) {
        EXPECT_TRUE(GlobalValue::isSound) << when;
        EXPECT_TRUE(GlobalValue::isMusic) << when;
        EXPECT_EQ(GlobalValue::levelReached, "levelReached") << when;
        EXPECT_EQ(GlobalValue::totalScore, "totalScore") << when;
        EXPECT_EQ(GlobalValue::perfectLevel, "perfectLevel") << when;
        EXPECT_EQ(GlobalValue::levelno, 0) << when;
        EXPECT_EQ(GlobalValue::totalStarGot, 0) << when;
        EXPECT_EQ(GlobalValue::totalScoreGot, 0) << when;
        EXPECT_FALSE(GlobalValue::isstore) << when;
        EXPECT_FALSE(GlobalValue::isgamem) << when;
    };
    expectInitial("fresh");
    // Each value set here differs from its starting value, so a reset that skipped one of these
    // fields would fail below.
    GlobalValue::isSound = GlobalValue::isMusic = false;
    GlobalValue::levelReached = "x";
    GlobalValue::levelno = 12;
    GlobalValue::isstore = GlobalValue::isgamem = true;
    GlobalValue::resetForTests();
    expectInitial("after reset");
}

}  // namespace
}  // namespace game
