// A new player's first minutes, on the shipped content: the daily gift pays for the
// cheapest ball, the store sells it and makes it the chosen one, and level 1 is played
// with it. Once in process (to look at the ball in the level) and once through the
// game binary with a script, as a player's taps drive it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/art/game_art.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/menus/menu_content.h"
#include "game/menus/packed_date_time.h"
#include "game/scenes/game_content.h"
#include "tests/game/game_run.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path sourceTree() {
    const char* source = std::getenv("VELMORA_SOURCE");
    return source ? fs::path(source) : fs::current_path();
}

// The cheapest ball on sale in the shipped store and its price.
StoreBall cheapestShippedBall() {
    const StoreContent store = loadStoreContent(sourceTree() / "content" / "store.json");
    StoreBall cheapest{0, -1};
    for (const auto& page : store.pages)
        for (const StoreBall& b : page)
            if (b.ball != 1 && (cheapest.price < 0 || b.price < cheapest.price)) cheapest = b;
    return cheapest;
}

TEST(NewPlayer, TheShippedStoreSellsAtLeastEightLooksAndTheGiftPaysForTheFirst) {
    const StoreContent store = loadStoreContent(sourceTree() / "content" / "store.json");
    int forSale = 0;
    for (const auto& page : store.pages)
        for (const StoreBall& b : page) forSale += b.ball != 1;
    EXPECT_GE(forSale, 8);
    EXPECT_EQ(cheapestShippedBall().price, 100) << "one daily gift buys the first ball";
}

class NewPlayerInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine::LogBook::setEcho(false);
        setContentFolder(sourceTree() / "content");
        e.addSubsystem(std::make_unique<engine::PrefsService>());
        e.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        e.addSubsystem(std::make_unique<engine::ui::UiSystem>());
        installContent(e);
    }
    void TearDown() override { engine::LogBook::setEcho(true); }
    bool tap(const std::string& name) {
        engine::ui::Button* b = engine::ui::findShownButton(e.scene(), name);
        return b && b->click();
    }
    engine::Engine e;
};

TEST_F(NewPlayerInProcess, TheBallBoughtInTheStoreIsTheBallInTheLevel) {
    const StoreBall ball = cheapestShippedBall();
    e.loadSceneNow(0);
    e.runFrames(1);
    ASSERT_TRUE(tap("CollectReward")) << "a new player's gift is due";
    e.runFrames(200);
    ASSERT_EQ(engine::Prefs::GetInt(keys::kCoins, 0), 100);
    ASSERT_TRUE(tap("Onstore"));
    e.runFrames(1);
    ASSERT_TRUE(tap(std::to_string(ball.ball)));
    EXPECT_EQ(engine::Prefs::GetInt(keys::kCoins, 0), 0);
    EXPECT_EQ(engine::Prefs::GetInt(keys::kBallNo, 1), ball.ball);

    e.loadSceneNow(2);
    e.runFrames(1);
    engine::GameObject* skull = e.scene().find("Skull");
    ASSERT_NE(skull, nullptr);
    auto* look = skull->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->sprite(), nullptr);
    EXPECT_EQ(look->sprite()->name, ballArtName(ball.ball));
}

// --- through the game binary ------------------------------------------------------

class NewPlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        if (!bin || !fs::exists(bin)) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        dir_ = testing::freshTestFolder("velmora_new_player_");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string bin_;
    fs::path dir_;
};

// The game starts on the home screen (no --scene), with the gift offer up.
TEST_F(NewPlayerRun, GiftStoreBuyChooseMapLevelOne) {
    const StoreBall ball = cheapestShippedBall();
    const std::string b = std::to_string(ball.ball);
    const std::string script = "frames 5\n"
                               "tap CollectReward\n"
                               "wait 3\n"
                               "tap Onstore\n"
                               "frames 2\n"
                               "tap " + b + "\n"  // buy: chosen at once
                               "frames 2\n"
                               "tap 1\n"  // choose the first ball again
                               "frames 2\n"
                               "tap " + b + "\n"  // and back to the new one
                               "frames 2\n"
                               "tap OnBack\n"
                               "frames 2\n"
                               "tap OnAllLevels\n"
                               "wait 1\n"
                               "tap 1\n"
                               "wait 2\n";
    const int64_t before = systemClock().utcNowTicks();
    const testing::GameRun r = testing::runGame(bin_, dir_, script, {});
    const int64_t after = systemClock().utcNowTicks();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.dump.is_object()) << "no state dumped";
    const nlohmann::json& d = r.dump;

    EXPECT_EQ(d["scene"], 2) << "level 1";
    const nlohmann::json& prefs = d["prefs"];
    EXPECT_EQ(prefs["coins"], 100 - ball.price);
    EXPECT_EQ(prefs["Ballno"], ball.ball);
    EXPECT_EQ(prefs["ball1"], "isAvailable");
    EXPECT_EQ(prefs["ball" + b], "isAvailable");
    // The next gift: the UTC instant six hours on, kind 2, so a negative 19-digit text.
    const std::string next = prefs["QUARN_NEXT_DAILY_REWARD_TIME"];
    EXPECT_EQ(next.size(), 20u) << next;
    const std::optional<int64_t> packed = parseInt64(next);
    ASSERT_TRUE(packed.has_value()) << next;
    ASSERT_LT(*packed, 0);
    const int64_t utc = static_cast<int64_t>(static_cast<uint64_t>(*packed) & ((uint64_t{1} << 62) - 1));
    EXPECT_GE(utc, before + 6 * kTicksPerHour);
    EXPECT_LE(utc, after + 6 * kTicksPerHour);
    // Neither panel of a shortfall was ever needed.
    EXPECT_FALSE(r.logged("Not Enough Coins.."));
}

}  // namespace
}  // namespace game
