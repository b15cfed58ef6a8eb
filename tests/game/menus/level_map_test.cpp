// The level map as the game builds it: which levels are open, their stars, the pager,
// the loads, and the ways back home.
#include "tests/game/menus/menus_rig.h"

#include "game/art/worlds.h"

namespace game::testing {
namespace {

// Opens the level map by scene number, presses its buttons or calls its methods, steps frames and
// then checks object state, effect counts and the scene that is loaded. Saved progress goes in
// before open(1), since the levels' open or locked state is checked right after the map starts.
// Paging is checked through three values that have to agree: the content's x, the pager's dot
// index and the dot that is lit. The last test runs the same paging checks on the home screen's
// store.
class LevelMap : public MenusRig {
protected:
    LevelPick* pick(int level) { return object(std::to_string(level))->getComponent<LevelPick>(); }
    LevelSelect* map() { return find<LevelSelect>(); }
    engine::ui::RectTransform* content() { return map()->Level.get(); }
    float contentX() { return content()->anchoredPosition().x; }
    // The filled star of slot i (0..2) of a level's button.
    engine::GameObject* fill(int level, int slot) {
        return pick(level)->Stars->transform().child(slot)->transform().child(0);
    }
    // Gives the index of the lit dot, -1 when none is lit and -2 when two are, so comparing with a
    // page number also proves that the dot of the page just left went dark.
    int litDot() {
        int lit = -1, count = 0;
        for (engine::GameObject* d : map()->allDots->transform().children()) {
            if (d->transform().child(0)->activeSelf()) lit = lit < 0 ? count : -2;
            ++count;
        }
        return lit;
    }
};

TEST_F(LevelMap, NeverPlayedOpensOnlyLevelOne) {
    open(1);
    run(1);
    EXPECT_TRUE(pick(1)->available);
    for (int level = 2; level <= kMapLevels; ++level) ASSERT_FALSE(pick(level)->available) << level;
}

TEST_F(LevelMap, LevelReachedFiveOpensOneToFiveAndLocksTheRest) {
    Prefs::SetInt("levelReached", 5);
    open(1);
    run(1);
    // Goes through the whole map, so both sides of the boundary are covered: level 5 is the last
    // one open and level 6 the first one locked. Stars and number show only on an open level, the
    // lock only on a locked one.
    for (int level = 1; level <= kMapLevels; ++level) {
        LevelPick* p = pick(level);
        const bool open = level <= 5;
        EXPECT_EQ(p->available, open) << level;
        EXPECT_EQ(p->levelNumber, level) << level;
        EXPECT_EQ(p->enabled(), open) << level;
        EXPECT_EQ(p->Stars->activeSelf(), open) << level;
        EXPECT_EQ(p->levelLocked->activeSelf(), !open) << level;
        EXPECT_EQ(p->levelText->gameObject().activeSelf(), open) << level;
        // A locked level's number is hidden, so its text is left unchecked.
        if (open) {
            EXPECT_EQ(p->levelText->text(), std::to_string(level));
        }
    }
}

TEST_F(LevelMap, LevelReachedPastTheLastLevelOpensEveryLevel) {
    Prefs::SetInt("levelReached", 86);
    open(1);
    run(1);
    for (int level = 1; level <= kMapLevels; ++level) ASSERT_TRUE(pick(level)->available) << level;
}

TEST_F(LevelMap, StarsFollowTheStoredBestEveryPhysicsStep) {
    Prefs::SetInt("levelReached", 80);
    open(1);
    struct Case {
        const char* name;
        int stars;
        std::vector<bool> before, after;
    } cases[] = {
        {"2 fills slots 0 and 1 and empties slot 2", 2, {true, true, true}, {true, true, false}},
        {"0 leaves the fills as they are", 0, {false, true, false}, {false, true, false}},
        {"1", 1, {false, true, true}, {true, false, false}},
        {"3", 3, {false, false, false}, {true, true, true}},
        {"any other count leaves them", 4, {true, false, true}, {true, false, true}},
    };
    for (const Case& c : cases) {
        Prefs::SetInt(keys::star(12), c.stars);
        // The fills are set by hand first, so the result shows what the step itself changed. A
        // stored 2 turns on, on, on into on, on, off, while 0 and 4 must hand back the pattern set
        // here.
        for (int i = 0; i < 3; ++i) fill(12, i)->setActive(c.before[i]);
        run(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(fill(12, i)->activeSelf(), c.after[i]) << c.name << ", slot " << i;
    }
}

TEST_F(LevelMap, LockedLevelKeepsItsStarsHiddenWhateverIsStored) {
    Prefs::SetInt("levelReached", 3);
    Prefs::SetInt(keys::star(7), 3);
    open(1);
    run(5);
    EXPECT_FALSE(pick(7)->Stars->activeInHierarchy());
    // activeSelf reads the fill's own flag, so a fill switched on beneath the hidden Stars object
    // would still be noticed, which activeInHierarchy could not show.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(fill(7, i)->activeSelf()) << "no physics step lit slot " << i;
}

TEST_F(LevelMap, ButtonTwelveLoadsBuildIndexThirteen) {
    Prefs::SetInt("levelReached", 12);
    open(1);
    ASSERT_TRUE(object("12")->getComponent<engine::ui::Button>()->click());
    EXPECT_TRUE(shown("LoadingCanvas"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_GT(runUntilSceneChanges(), 0);
    // Home is scene 0 and the map scene 1, so level n is scene n + 1: level 12 gives 13.
    EXPECT_EQ(scene(), 13);
    EXPECT_NE(object("Level12"), nullptr);
}

TEST_F(LevelMap, LockedButtonPlaysTheLockedEffectAndLoadsNothing) {
    open(1);
    ASSERT_TRUE(tap("2"));
    EXPECT_EQ(plays("lock"), 1);
    EXPECT_EQ(plays("tap"), 0);
    EXPECT_FALSE(shown("LoadingCanvas"));
    // Sixty frames, one second, give a load started by mistake the time to show itself as a scene
    // change.
    run(60);
    EXPECT_EQ(scene(), 1);
}

TEST_F(LevelMap, NextMovesOnePageAndLightsTheNextDot) {
    open(1);
    ASSERT_TRUE(tap("onNext"));
    // The press only sets the target and the dot; the content itself starts to move in the next
    // frame.
    EXPECT_TRUE(map()->moving);
    EXPECT_FLOAT_EQ(map()->desX, -1300);
    EXPECT_EQ(map()->dot, 1);
    EXPECT_EQ(litDot(), 1);
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_EQ(plays("lock"), 0);
    // Each 1/60 s frame closes a sixth of what is left.
    run(1);
    EXPECT_FLOAT_EQ(contentX(), -1300.f / 6.f);
    // The frame already run counts as the first. After 26 frames about 11.4 units are left and
    // after 27 about 9.5, so the 27th is the first to end within the snap distance. The cap of 200
    // ends the loop even if moving never clears.
    int frames = 1;
    while (map()->moving && frames < 200) {
        run(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(contentX(), -1300);
    EXPECT_EQ(content()->anchoredPosition().y, 10) << "the height the map gave its pages";
    EXPECT_EQ(frames, 27) << "snaps once within 10 units: 1300 * (5/6)^27 < 10";
}

// Page p stands in world p + 1: its backdrop lies one page step along a strip that slides
// with the pages, and only the backdrops in view are drawn.
TEST_F(LevelMap, EveryPageShowsItsWorldAndTheScenerySlidesWithIt) {
    open(1);
    engine::GameObject* strip = object("Worlds");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->transform().childCount(), static_cast<size_t>(kMapPages));
    auto stripX = [&] { return strip->getComponent<engine::ui::RectTransform>()->anchoredPosition().x; };
    // Lists the pages whose backdrop is switched on, in page order, so a comparison also fails on
    // one backdrop too many.
    auto inView = [&] {
        std::vector<int> pages;
        for (int p = 0; p < kMapPages; ++p)
            if (strip->transform().child(p)->activeSelf()) pages.push_back(p);
        return pages;
    };
    for (int p = 0; p < kMapPages; ++p) EXPECT_EQ(picture("World" + std::to_string(p + 1)), worldScenery(p + 1).backdrop);
    EXPECT_EQ(text("WorldTitle1"), "WORLD 1: MEADOW");
    EXPECT_EQ(text("WorldTitle6"), "WORLD 6: NIGHT CITY");
    run(1);
    EXPECT_EQ(inView(), std::vector<int>{0});

    ASSERT_TRUE(tap("onNext"));
    // Three frames leave 1300 * (5/6)^3, about 752 units, so x is near -548 and parts of both the
    // first and the second backdrop are on the screen.
    run(3);
    EXPECT_FLOAT_EQ(stripX(), contentX()) << "the world follows in the frame the page moves";
    EXPECT_EQ(inView(), (std::vector<int>{0, 1})) << "mid-slide the meadow gives way to the beach";
    run(40);
    EXPECT_FLOAT_EQ(stripX(), -1300);
    EXPECT_EQ(inView(), std::vector<int>{1});

    // -9100 is seven steps of 1300, the place of page index 7. The content is put there without
    // the pager, so the strip has to follow the content's position and not the button presses.
    content()->setAnchoredPosition({-9100, 0});
    run(1);
    EXPECT_EQ(inView(), std::vector<int>{7}) << "the last page, the volcano";
}

TEST_F(LevelMap, PressesPastTheEndsPlayTapAndLockAndMoveNothing) {
    open(1);
    // First page, previous.
    ASSERT_TRUE(tap("Previous"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_EQ(plays("lock"), 1);
    EXPECT_EQ(map()->dot, 0);
    EXPECT_EQ(litDot(), 0);
    run(1);
    EXPECT_FLOAT_EQ(contentX(), 0);
    EXPECT_FALSE(map()->moving);

    // Last page, next.
    content()->setAnchoredPosition({-9100, 0});
    // Moving the content by hand does not change dot, so the test sets it too and starts from a
    // state in which position and index name the same page.
    map()->dot = 7;
    ASSERT_TRUE(tap("onNext"));
    EXPECT_EQ(plays("tap"), 2);
    EXPECT_EQ(plays("lock"), 2);
    EXPECT_EQ(map()->dot, 7);
    run(1);
    EXPECT_FLOAT_EQ(contentX(), -9100);
}

TEST_F(LevelMap, PressWhileMovingIsIgnored) {
    open(1);
    ASSERT_TRUE(tap("onNext"));
    run(2);
    // Taken after two frames of sliding. No frame runs between here and the last check, so any
    // difference in x would come from the presses themselves.
    const float x = contentX();
    ASSERT_TRUE(tap("onNext"));
    ASSERT_TRUE(tap("Previous"));
    EXPECT_EQ(plays("tap"), 1);
    EXPECT_EQ(plays("lock"), 0);
    EXPECT_FLOAT_EQ(map()->desX, -1300);
    EXPECT_EQ(map()->dot, 1);
    EXPECT_FLOAT_EQ(contentX(), x);
}

// The share of the remaining way closed in a frame is ten times its length: 1/60 s closes a sixth,
// 0.05 s half (1300 to 650), and 0.1 s all of it. For 0.25 s the share would be 2.5, and the page
// must still stop at -1300 and not fly past it.
TEST_F(LevelMap, ATenthOfASecondFrameSnapsOntoThePage) {
    struct Case {
        float frame;
        bool arrived;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.05f, false}};
    for (const Case& c : cases) {
        open(1);
        map()->onNext();
        engine_.Frame(c.frame);
        EXPECT_EQ(map()->moving, !c.arrived) << c.frame;
        if (c.arrived) EXPECT_FLOAT_EQ(contentX(), -1300) << c.frame;
        else EXPECT_FLOAT_EQ(contentX(), -650) << c.frame;
    }
}

TEST_F(LevelMap, WalkingAllEightPagesAndBack) {
    open(1);
    for (int page = 1; page <= 7; ++page) {
        map()->onNext();
        // A full page step needs 27 frames, so 40 leave the pager at rest; a press during the
        // slide would be ignored and the walk would lose a page.
        run(40);
        ASSERT_FLOAT_EQ(contentX(), -1300.f * page);
        ASSERT_EQ(litDot(), page);
    }
    // The eighth press finds no further page: the content stays at -9100, and this is the one lock
    // effect counted below.
    map()->onNext();
    run(40);
    EXPECT_FLOAT_EQ(contentX(), -9100);
    EXPECT_EQ(plays("lock"), 1);
    for (int page = 6; page >= 0; --page) {
        map()->Previous();
        run(40);
        ASSERT_FLOAT_EQ(contentX(), -1300.f * page);
        ASSERT_EQ(litDot(), page);
    }
}

// The pages come to rest where the scene put them, whatever height that is: paging
// moves the content sideways only. The map's pages stand 10 above the middle, the
// store's 24 below it.
TEST_F(LevelMap, PagesComeBackToWhereTheScenePutThem) {
    struct Case {
        const char* name;
        int scene;
        bool store;
    } cases[] = {{"map", 1, false}, {"store", 0, true}};
    for (const Case& c : cases) {
        giftNotDue();
        open(c.scene);
        if (c.store) {
            home()->Onstore();
            run(1);
        }
        engine::ui::RectTransform* content =
            c.store ? find<StoreManager>()->Level.get() : map()->Level.get();
        ASSERT_NE(content, nullptr) << c.name;
        // Read before the first press, so the checks compare with the scene's own placement and go
        // on working if the layout is moved.
        const engine::Vec2 placed = content->anchoredPosition();
        // With pages at height 0, a pager that reset y to 0 would pass unnoticed.
        ASSERT_NE(placed.y, 0) << c.name << ": the case needs pages off the middle";
        ASSERT_TRUE(tap("onNext")) << c.name;
        run(3);
        EXPECT_EQ(content->anchoredPosition().y, placed.y) << c.name << ", moving";
        run(40);
        EXPECT_EQ(content->anchoredPosition(), (engine::Vec2{placed.x - 1300, placed.y})) << c.name;
        ASSERT_TRUE(tap("Previous")) << c.name;
        run(40);
        EXPECT_EQ(content->anchoredPosition(), placed) << c.name;
    }
}

TEST_F(LevelMap, ShowsTheCoins) {
    Prefs::SetInt(keys::kCoins, 340);
    open(1);
    EXPECT_EQ(text("CoinsTxt"), "340");
}

TEST_F(LevelMap, BackGoesHomeAtTheEndOfTheFrameWithoutTheOverlay) {
    open(1);
    ASSERT_TRUE(tap("OnBack"));
    EXPECT_FALSE(shown("LoadingCanvas"));
    EXPECT_EQ(plays("tap"), 1);
    run(1);
    EXPECT_EQ(scene(), 0);
}

TEST_F(LevelMap, GamebackShowsTheOverlayAndGoesHome) {
    open(1);
    // Unlike OnBack, this way home shows the overlay as soon as it is called, before any frame
    // runs.
    map()->gameback();
    EXPECT_TRUE(shown("LoadingCanvas"));
    run(1);
    EXPECT_EQ(scene(), 0);
    EXPECT_NE(home(), nullptr);
}

TEST_F(LevelMap, PhonesBackKeyLeavesThroughGameback) {
    open(1);
    input->pressBack();
    run(1);
    EXPECT_EQ(scene(), 0);
}

// The store pages with the same code: two pages, limits -1300 and 0.
TEST_F(LevelMap, StorePagerHasTwoPages) {
    giftNotDue();
    open(0);
    home()->Onstore();
    run(1);
    auto* store = find<StoreManager>();
    ASSERT_NE(store, nullptr);
    store->onNext();
    run(40);
    EXPECT_FLOAT_EQ(store->Level->anchoredPosition().x, -1300);
    EXPECT_EQ(store->dot, 1);
    // The count is compared with its value just before the press, so effects played earlier in the
    // test do not matter.
    const int locks = plays("lock");
    store->onNext();
    EXPECT_EQ(plays("lock"), locks + 1);
    EXPECT_EQ(store->dot, 1);
    // One frame passes between the refused press and Previous, as a press made while the pages are
    // moving is ignored.
    run(1);
    store->Previous();
    run(40);
    EXPECT_FLOAT_EQ(store->Level->anchoredPosition().x, 0);
    EXPECT_EQ(store->dot, 0);
}

}  // namespace
}  // namespace game::testing
