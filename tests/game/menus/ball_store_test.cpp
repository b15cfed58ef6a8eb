// The ball store on the home screen: ownership, choosing, buying, the coin shortfall
// panels and the video reward latch. The sample store sells ball 2 for 150, balls 3 and
// 4 for 120 each and ball 5 for 400; ball 1 is free and always owned.
#include "engine/sdk/ad_network.h"
#include "game/services/install_services.h"
#include "tests/game/menus/menus_rig.h"

namespace game::testing {
namespace {

class BallStore : public MenusRig {
protected:
    void SetUp() override {
        MenusRig::SetUp();
        giftNotDue();
    }
    void openStore() {
        open(0);
        ASSERT_TRUE(tap("Onstore"));
        run(1);
    }
    // Balls 4 and 5 lie on the second page, off the screen until the store pages there.
    void secondPage() {
        ASSERT_TRUE(tap("onNext"));
        while (store()->moving) run(1);
    }
    StoreManager* store() { return find<StoreManager>(); }
    engine::GameObject* entry(int ball) { return object(std::to_string(ball)); }
    bool selectedMark(int ball) { return entry(ball)->transform().child(0)->activeSelf(); }
    bool unselectedMark(int ball) { return entry(ball)->transform().child(1)->activeSelf(); }
    bool priceTag(int ball) { return entry(ball)->transform().child(2)->activeSelf(); }
    std::string priceText(int ball) {
        return entry(ball)->transform().child(2)->transform().child(0)->getComponent<engine::ui::Text>()->text();
    }
    bool owned(int ball) { return Prefs::GetString(keys::ball(ball)) == keys::kOwned; }
    std::vector<int> prices() { return home()->ballvalues; }

    struct Look {
        bool selected, unselected, tag;
    };
    void expectLooks(const std::vector<std::pair<int, Look>>& looks, const char* when) {
        for (const auto& [ball, look] : looks) {
            EXPECT_EQ(selectedMark(ball), look.selected) << when << ": selected mark of " << ball;
            EXPECT_EQ(unselectedMark(ball), look.unselected) << when << ": unselected mark of " << ball;
            EXPECT_EQ(priceTag(ball), look.tag) << when << ": price tag of " << ball;
        }
    }
};

TEST_F(BallStore, FreshInstallOwnsAndChoosesBallOneAndListsEveryOtherPrice) {
    openStore();
    EXPECT_TRUE(owned(1));
    for (int b = 2; b <= 5; ++b) EXPECT_FALSE(owned(b)) << b;
    expectLooks({{1, {true, false, false}},
                 {2, {false, false, true}},
                 {3, {false, false, true}},
                 {4, {false, false, true}},
                 {5, {false, false, true}}},
                "fresh");
    EXPECT_EQ(priceText(2), "150");
    EXPECT_EQ(priceText(5), "400");
    EXPECT_EQ(prices(), (std::vector<int>{150, 120, 120, 400}));
    EXPECT_TRUE(entry(1)->getComponent<ballSelection>()->isAvailable);
    EXPECT_FALSE(entry(2)->getComponent<ballSelection>()->isAvailable);
}

TEST_F(BallStore, OwnedBallsNotChosenShowTheUnselectedMarkAtLoad) {
    Prefs::SetString(keys::ball(4), keys::kOwned);
    Prefs::SetInt(keys::kBallNo, 4);
    openStore();
    expectLooks({{1, {false, true, false}}, {4, {true, false, false}}, {2, {false, false, true}}}, "load");
    EXPECT_EQ(prices(), (std::vector<int>{150, 120, 400}));
}

TEST_F(BallStore, BuyingWithExactlyThePriceLeavesNoCoinsAndChoosesTheBall) {
    Prefs::SetInt(keys::kCoins, 150);
    openStore();
    ASSERT_TRUE(tap("2"));
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(owned(2));
    EXPECT_TRUE(entry(2)->getComponent<ballSelection>()->isAvailable);
    EXPECT_EQ(Prefs::GetInt(keys::kBallNo), 2);
    EXPECT_EQ(plays("buy"), 1);
    EXPECT_EQ(plays("tap"), 1) << "only the store button's";
    // Every entry but the chosen one shows the unselected mark; unowned ones keep their tag.
    expectLooks({{1, {false, true, false}},
                 {2, {true, false, false}},
                 {3, {false, true, true}},
                 {4, {false, true, true}},
                 {5, {false, true, true}}},
                "after buying 2");
    EXPECT_EQ(prices(), (std::vector<int>{120, 120, 400}));
    EXPECT_FALSE(shown("Alert"));
    run(1);
    EXPECT_EQ(text("Allcoins"), "0");
}

TEST_F(BallStore, BuyingRemovesOnlyOneOfTwoEqualPrices) {
    Prefs::SetInt(keys::kCoins, 240);
    openStore();
    ASSERT_TRUE(tap("3"));
    EXPECT_EQ(coins(), 120);
    EXPECT_EQ(prices(), (std::vector<int>{150, 120, 400}));
    // The alert check after the purchase still finds ball 4 at 120.
    EXPECT_EQ(home()->minVal, 120);
    EXPECT_TRUE(shown("Alert"));
}

TEST_F(BallStore, TappingTheChosenBallKeepsItAndStoresItsNumberAgain) {
    openStore();
    ASSERT_FALSE(prefs->store().hasKey(keys::kBallNo));
    ASSERT_TRUE(tap("1"));
    EXPECT_EQ(plays("tap"), 2);
    EXPECT_EQ(Prefs::GetInt(keys::kBallNo, 0), 1);
    expectLooks({{1, {true, false, false}}, {2, {false, true, true}}}, "after tapping 1");
}

TEST_F(BallStore, TappingAnotherOwnedBallChoosesIt) {
    Prefs::SetString(keys::ball(5), keys::kOwned);
    openStore();
    secondPage();
    const std::vector<int> before = prices();
    ASSERT_TRUE(tap("5"));
    EXPECT_EQ(Prefs::GetInt(keys::kBallNo), 5);
    EXPECT_EQ(plays("buy"), 0);
    expectLooks({{1, {false, true, false}}, {5, {true, false, false}}}, "after choosing 5");
    EXPECT_EQ(prices(), before);
}

TEST_F(BallStore, ShortOfCoinsOffersTheVideoOrSaysThereIsNoInternet) {
    struct Case {
        const char* name;
        engine::NetworkReachability network;
        const char* effect;
        bool notCoins, noInternet;
    } cases[] = {
        {"online", engine::NetworkReachability::ViaLocalAreaNetwork, "tap", true, false},
        {"on carrier data", engine::NetworkReachability::ViaCarrierData, "tap", true, false},
        {"offline", engine::NetworkReachability::NotReachable, "error", false, true},
    };
    for (const Case& c : cases) {
        engine::LogBook::clear();
        platform->setReachability(c.network);
        Prefs::SetInt(keys::kCoins, 149);
        openStore();
        const int effectsBefore = plays(c.effect);
        ASSERT_TRUE(tap("2"));
        EXPECT_EQ(plays(c.effect), effectsBefore + 1) << c.name;
        EXPECT_EQ(shown("Notcoins"), c.notCoins) << c.name;
        EXPECT_EQ(shown("Nointernet"), c.noInternet) << c.name;
        EXPECT_EQ(engine::LogBook::count("Not Enough Coins.."), 1) << c.name;
        EXPECT_EQ(coins(), 149) << c.name;
        EXPECT_FALSE(owned(2)) << c.name;
        EXPECT_EQ(plays("buy"), 0) << c.name;
    }
}

TEST_F(BallStore, ClosingThePanels) {
    openStore();
    secondPage();
    ASSERT_TRUE(tap("5"));
    ASSERT_TRUE(tap("OnCloseadspop"));
    EXPECT_FALSE(shown("Notcoins"));
    platform->setReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(tap("5"));
    ASSERT_TRUE(tap("OnCloseInternetError"));
    EXPECT_FALSE(shown("Nointernet"));
    ASSERT_TRUE(tap("OnBack"));
    EXPECT_FALSE(shown("Store"));
    EXPECT_TRUE(shown("HomeUI"));
}

TEST_F(BallStore, VideoRewardWhileTheCoinOfferIsUpGrantsOneHundredCoins) {
    openStore();
    secondPage();
    ASSERT_TRUE(tap("5"));
    ASSERT_TRUE(shown("Notcoins"));
    GlobalValue::isstore = true;
    run(1);
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(shown("Notcoins"));
    EXPECT_TRUE(shown("Getcoin"));
    EXPECT_EQ(plays("coin"), 1);
    EXPECT_EQ(store()->ii, 1);
    // The pop-up stays 0.7 s (42 frames), then the flag and the latch are reset.
    run(41);
    EXPECT_TRUE(shown("Getcoin"));
    EXPECT_TRUE(GlobalValue::isstore);
    EXPECT_EQ(coins(), 100) << "granted once while the flag stayed up";
    run(1);
    EXPECT_FALSE(shown("Getcoin"));
    EXPECT_FALSE(GlobalValue::isstore);
    EXPECT_EQ(store()->ii, 0);

    // The next video is granted again.
    ASSERT_TRUE(tap("5"));
    GlobalValue::isstore = true;
    run(1);
    EXPECT_EQ(coins(), 200);
}

TEST_F(BallStore, VideoRewardWithTheOfferClosedGrantsNothingAndLatches) {
    openStore();
    secondPage();
    GlobalValue::isstore = true;
    run(1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store()->ii, 1);
    EXPECT_TRUE(GlobalValue::isstore);
    // Opening the offer afterwards still grants nothing: the latch has left 0.
    ASSERT_TRUE(tap("5"));
    run(5);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(shown("Notcoins"));
    EXPECT_EQ(store()->ii, 6);
    // A new home screen lowers the flag and starts a fresh latch.
    open(0);
    EXPECT_FALSE(GlobalValue::isstore);
}

TEST_F(BallStore, StoreSeesNoRewardWhileItIsClosed) {
    open(0);
    GlobalValue::isstore = true;
    run(5);
    EXPECT_EQ(store(), nullptr) << "the store's object is hidden";
    EXPECT_TRUE(GlobalValue::isstore);
}

// After a choice every other entry shows its unselected mark: on a ball not owned it
// lies under the price tag, so the price is what shows; on an owned ball it says so.
TEST_F(BallStore, AnUnownedBallShowsItsPriceNotAMark) {
    Prefs::SetInt(keys::kCoins, 150);
    openStore();
    ASSERT_TRUE(tap("2"));  // bought and chosen
    ASSERT_TRUE(tap("1"));  // chosen again
    for (int ball : {3, 4}) {
        ASSERT_TRUE(unselectedMark(ball)) << ball;
        ASSERT_TRUE(priceTag(ball)) << ball;
        engine::GameObject* mark = entry(ball)->transform().child(1);
        engine::GameObject* tag = entry(ball)->transform().child(2);
        const engine::Rect m = engine::ui::screenRectOf(*mark), t = engine::ui::screenRectOf(*tag);
        EXPECT_TRUE(t.contains({m.x, m.y}) && t.contains({m.x + m.w, m.y + m.h})) << ball << ": under its price tag";
    }
    ASSERT_TRUE(unselectedMark(2));
    EXPECT_FALSE(priceTag(2));
    engine::GameObject* says = entry(2)->transform().child(1)->transform().child(0);
    ASSERT_NE(says, nullptr) << "the mark of an owned ball has words";
    EXPECT_EQ(says->getComponent<engine::ui::Text>()->text(), "OWNED");
}

// The store's own pop-ups stand clear of the store's ribbon, each with its ribbon on
// its own card, and above the banner.
TEST_F(BallStore, PopUpsStandClearOfTheStoreRibbonAndTheBanner) {
    openStore();
    const engine::Rect store = engine::ui::screenRectOf(*object("StoreRibbon"));
    for (const char* name : {"Notcoins", "Nointernet", "Getcoin"}) {
        object(name)->setActive(true);
        const engine::Rect ribbon = engine::ui::screenRectOf(*object(std::string(name) + "Ribbon"));
        const engine::Rect card = engine::ui::screenRectOf(*object(std::string(name) + "Card"));
        EXPECT_GE(ribbon.y, store.y + store.h) << name << ": its ribbon under the store's";
        EXPECT_LE(card.y + card.h, 720 - 100) << name << ": behind the banner";
        object(name)->setActive(false);
    }
}

// The whole road through the simulated network. The network reports the reward while
// the video is still on screen: the store pays, and shows its coin pop-up, once the
// player is back from the video, where the pop-up can be seen.
class BallStoreVideo : public BallStore {
protected:
    void SetUp() override {
        BallStore::SetUp();
        network = &engine_.addSubsystem(std::make_unique<engine::AdNetwork>(engine_));
        ServicesConfig c;
        c.bannerId = "test/banner";
        c.interstitialId = "test/interstitial";
        c.rewardedVideoId = "test/rewarded";
        c.testDeviceId = "00112233445566778899AABBCCDDEEFF";
        installServices(engine_, c);
    }
    engine::AdNetwork* network = nullptr;
};

TEST_F(BallStoreVideo, TheRewardIsShownAfterTheVideoCloses) {
    openStore();
    run(60);  // the video has loaded
    secondPage();
    ASSERT_TRUE(tap("5"));
    ASSERT_TRUE(tap("OnWatchads"));
    run(2);
    ASSERT_TRUE(network->fullScreenShown());
    run(static_cast<int>(engine::AdNetwork::kVideoSeconds * 60) + 2);
    ASSERT_TRUE(GlobalValue::isstore) << "the reward is in";
    run(60);
    EXPECT_EQ(coins(), 0);
    EXPECT_FALSE(shown("Getcoin")) << "not behind the video";
    EXPECT_TRUE(shown("Notcoins"));
    network->closeFullScreen();
    run(1);  // the close is delivered at the next frame's start
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(shown("Getcoin"));
    EXPECT_FALSE(shown("Notcoins"));
    run(41);
    EXPECT_TRUE(shown("Getcoin")) << "0.7 s in front of the player";
    run(1);
    EXPECT_FALSE(shown("Getcoin"));
    EXPECT_FALSE(GlobalValue::isstore);
}

}  // namespace
}  // namespace game::testing
