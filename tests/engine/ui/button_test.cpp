/*
 * Drives buttons with hand-made pointer states and counts the clicks that come out. Most tests
 * place buttons in canvas pixels, send presses, holds and releases straight to the UI system, and
 * compare counters raised by the buttons' listeners. The last test runs a whole engine instead:
 * one subsystem feeds it an input state per frame and a component logs its ticks, which pins down
 * when in the frame a click fires.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui_test_util.h"

namespace engine::ui {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own engine, canvas and
// UiSystem and with no press left over from another test.
class ButtonHits : public ::testing::Test, public test::UiScene {};

TEST_F(ButtonHits, TheTopmostOfOverlappingButtonsTakesTheTap) {
    int a = 0, b = 0;
    button(*canvas, "A", {100, 100, 200, 100}, &a);
    button(*canvas, "B", {250, 100, 200, 100}, &b);  // later sibling: on top
    // The expected counts are running totals, so the order of the cases matters: a case put in the
    // middle shifts the numbers of those after it.
    struct Case {
        const char* name;
        Vec2 at;
        int a, b;  // clicks after the tap
    };
    // A covers x 100 to 300 and B covers 250 to 450, so x 275 lies in both and counts for B. The
    // last tap is exactly on A's top left corner, which belongs to the button.
    const Case cases[] = {
        {"A alone", {150, 150}, 1, 0},       {"overlap goes to B", {275, 150}, 1, 1},
        {"B alone", {400, 150}, 1, 2},       {"nothing there", {700, 500}, 1, 2},
        {"A's very edge", {100, 100}, 2, 2},
    };
    for (const Case& c : cases) {
        tap(c.at);
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
    }
}

TEST_F(ButtonHits, AHigherSortOrderCanvasIsOnTop) {
    int low = 0, high = 0;
    GameObject* over = createCanvas(scene(), "Over", 5);
    button(*over, "high", {100, 100, 200, 100}, &high);
    GameObject* under = createCanvas(scene(), "Under", 0);  // made later, still below
    button(*under, "low", {100, 100, 200, 100}, &low);
    tap({150, 150});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // -1 is below the other canvas's 0, so the same tap now reaches low. The order has to be taken
    // as it is at the tap, not as it was when the canvas was made.
    over->getComponent<Canvas>()->setSortOrder(-1);
    tap({150, 150});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
}

TEST_F(ButtonHits, AShownPanelBlocksWhatIsBehindAndAHiddenOneNothing) {
    int behind = 0, onPanel = 0;
    button(*canvas, "behind", {100, 100, 200, 100}, &behind);
    Panel* panel = addPanel(*canvas, "LevelPausepop");
    button(panel->gameObject(), "Onreume", {500, 300, 200, 100}, &onPanel);

    // The first tap is over the button behind, the second inside the panel's own button at x 500
    // to 700, y 300 to 400.
    tap({150, 150});
    tap({550, 350});
    EXPECT_EQ(behind, 0) << "blocked by the panel";
    EXPECT_EQ(onPanel, 1);

    panel->gameObject().setActive(false);
    tap({150, 150});
    tap({550, 350});
    EXPECT_EQ(behind, 1) << "a hidden panel blocks nothing";
    EXPECT_EQ(onPanel, 1) << "and its buttons receive nothing";
    EXPECT_FALSE(findShownButton(scene(), "Onreume"));
}

TEST_F(ButtonHits, AButtonUnderAnInactiveObjectOrCanvasNeverFires) {
    int clicks = 0;
    // The group fills the canvas, so the button inside it keeps plain canvas coordinates.
    GameObject* group = createUiObject(*canvas, "group", Layout::fill());
    Button* b = button(*group, "deep", {100, 100, 200, 100}, &clicks);
    // Three ways to switch the button off from above: its parent object, the canvas object, and
    // the Canvas component alone. Each is undone before the next, so each is tested by itself, and
    // click() from code must refuse just as a tap does.
    group->setActive(false);
    tap({150, 150});
    EXPECT_FALSE(b->click());
    group->setActive(true);
    canvas->setActive(false);
    tap({150, 150});
    EXPECT_FALSE(b->click());
    canvas->setActive(true);
    canvas->getComponent<Canvas>()->setEnabled(false);
    tap({150, 150});
    EXPECT_FALSE(b->click());
    EXPECT_EQ(clicks, 0);
    // With everything back on, the same tap counts. This shows that the zero above came from the
    // switches and not from a tap that missed.
    canvas->getComponent<Canvas>()->setEnabled(true);
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonHits, PressAndReleaseMustBothBeOnTheSameButton) {
    int a = 0, b = 0;
    button(*canvas, "A", {100, 100, 200, 100}, &a);
    button(*canvas, "B", {400, 100, 200, 100}, &b);
    struct Step {
        const char* name;
        Vec2 down, up;
    };
    const Step steps[] = {
        {"outside then inside", {50, 50}, {150, 150}},
        {"inside then outside", {150, 150}, {50, 50}},
        {"A then B", {150, 150}, {450, 150}},
    };
    for (const Step& s : steps) {
        down(s.down);
        // The pointer is moved to the release point while still held, so the system sees it leave
        // the first button before it is let go.
        hold(s.up);
        up(s.up);
        EXPECT_EQ(a + b, 0) << s.name;
    }
    // Sliding off and back on before letting go still counts.
    down({150, 150});
    hold({50, 50});
    hold({160, 160});
    up({160, 160});
    EXPECT_EQ(a, 1);
}

TEST_F(ButtonHits, OneClickPerReleaseEvenWithButtonsInsideButtons) {
    int outer = 0, inner = 0;
    Button* big = button(*canvas, "outer", {100, 100, 400, 300}, &outer);
    // The child is placed from its parent's corner: 100 + 50 puts it at 150 to 250 on the canvas.
    // So (200, 200) is in both buttons, and (400, 350) in the outer one alone.
    button(big->gameObject(), "inner", {50, 50, 100, 100}, &inner);
    down({200, 200});
    for (int i = 0; i < 5; ++i) hold({200, 200});
    up({200, 200});
    hold({200, 200});  // frames after the release fire nothing more
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);
    tap({400, 350});
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(ButtonHits, LabelsAndIconsPassTheTapToTheirButton) {
    int clicks = 0;
    Button* b = button(*canvas, "Levelplay", {100, 100, 300, 100}, &clicks);
    addText(b->gameObject(), "label", "PLAY", Layout::fill());
    // The icon covers 110 to 170 both ways, so the tap at (130, 130) hits it, while (250, 150) is
    // clear of it.
    addBox(b->gameObject(), "icon", Layout::at({0, 0}, {10, 10}, {60, 60}), {});
    tap({250, 150});  // over the label
    tap({130, 130});  // over the icon, a raycast target of its own
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonHits, ANonInteractableButtonSwallowsTheTap) {
    int behind = 0, disabled = 0;
    button(*canvas, "behind", {100, 100, 200, 100}, &behind);
    Button* b = button(*canvas, "locked", {100, 100, 200, 100}, &disabled);
    b->setInteractable(false);
    tap({150, 150});
    EXPECT_FALSE(b->click());
    EXPECT_EQ(behind + disabled, 0);
    // The two lookups differ here: buttonAt gives no button that could be clicked, while
    // topmostTargetAt still names the locked button's object, which is what keeps the tap from the
    // one behind.
    EXPECT_EQ(UiSystem::buttonAt(scene(), {150, 150}), nullptr);
    EXPECT_EQ(UiSystem::topmostTargetAt(scene(), {150, 150}), &b->gameObject());
}

TEST_F(ButtonHits, HeldButtonsLookPressedOnlyWhileTheFingerIsOnThem) {
    int clicks = 0;
    Button* b = button(*canvas, "OnHome", {100, 100, 200, 100}, &clicks);
    auto* rt = b->gameObject().getComponent<RectTransform>();
    down({150, 150});
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(rt->pressScale(), 0.95f);
    EXPECT_EQ(ui.pressedButton(), b);
    // Sliding off drops the pressed look, and sliding back on restores it within the same press.
    hold({50, 50});
    EXPECT_FALSE(b->isPressed());
    hold({150, 150});
    EXPECT_TRUE(b->isPressed());
    up({150, 150});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(rt->pressScale(), 1.f);
    EXPECT_EQ(ui.pressedButton(), nullptr);

    // A touch lost without a release (the app went to the background) fires nothing.
    down({150, 150});
    // Nothing is set in this state, neither held nor released, so the press has to be forgotten.
    // The release that follows then has no press to complete, and clicks stays at the 1 from the
    // first part.
    InputState lost;
    ui.handlePointer(scene(), lost);
    EXPECT_FALSE(b->isPressed());
    up({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonHits, ListenersRunInOrderAndMayChangeTheUi) {
    std::vector<int> calls;
    Panel* panel = addPanel(*canvas, "LevelComplete");
    Button* next =
        addButton(panel->gameObject(), "OnNext", "NEXT", Layout::centred({0, 0}, {200, 100}));
    next->addListener([&] { calls.push_back(1); });
    // This listener hides its own panel and adds a third listener while the click is still being
    // handed out. The new one is counted at once but must not run in the same click.
    next->addListener([&] {
        calls.push_back(2);
        panel->gameObject().setActive(false);
        next->addListener([&] { calls.push_back(3); });
    });
    tap({640, 360});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(next->listenerCount(), 3);
    tap({640, 360});
    EXPECT_EQ(calls.size(), 2u) << "hidden by its own click";
}

TEST_F(ButtonHits, ScriptsFindShownButtonsByName) {
    int home1 = 0, home2 = 0, far = 0;
    Panel* pause = addPanel(*canvas, "LevelPausepop");
    button(pause->gameObject(), "OnHome", {100, 500, 200, 100}, &home1);
    Panel* fail = addPanel(*canvas, "LevelFail");
    button(fail->gameObject(), "OnHome", {700, 500, 200, 100}, &home2);
    // Fills the canvas, so x 1400 below is a canvas position, beyond the right edge at 1280.
    GameObject* pages = createUiObject(*canvas, "Level", Layout::fill());
    button(*pages, "12", {1400, 300, 100, 100}, &far);  // on a page out of view

    // Both panels shown: the top one's button is the one a tap would reach.
    auto centre = shownButtonCentre(scene(), "OnHome");
    ASSERT_TRUE(centre);
    // The LevelFail panel was added later and lies on top: 700 + 200 / 2 = 800 and 500 + 100 / 2 =
    // 550. With it hidden, the name leads to the other button at 100 + 100 = 200.
    EXPECT_EQ(*centre, (Vec2{800, 550}));
    fail->gameObject().setActive(false);
    centre = shownButtonCentre(scene(), "OnHome");
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, (Vec2{200, 550}));
    tap(*centre);
    EXPECT_EQ(home1, 1);
    EXPECT_EQ(home2, 0);

    EXPECT_FALSE(shownButtonCentre(scene(), "12")) << "off the canvas";
    EXPECT_FALSE(shownButtonCentre(scene(), "NoSuchButton"));
}

// Through the engine: taps are handled once a frame, after the frame ticks.
class TickProbe : public Component {
  public:
    // Holds a reference to the caller's log, which has to stay alive for as long as frames run.
    explicit TickProbe(std::vector<std::string>& log) : log_(log) {}
    void update() override { log_.push_back("update"); }

  private:
    std::vector<std::string>& log_;
};

// Replaces the engine's input at the start of each frame with the next prepared state. Once the
// list is used up, the input is left as it is.
class FeedPointer : public Subsystem {
  public:
    std::vector<InputState> frames;
    void beginFrame(Engine& engine) override {
        if (next_ < frames.size()) engine.input() = frames[next_++];
    }

  private:
    size_t next_ = 0;
};

TEST(UiSystemInTheFrame, FiresOnceInTheFrameOfTheReleaseAfterTheTicks) {
    Engine engine;
    // The engine takes ownership, so the reference it returns is the way to fill in the frames
    // later.
    auto& feed = engine.addSubsystem(std::make_unique<FeedPointer>());
    engine.addSubsystem(std::make_unique<UiSystem>());
    std::vector<std::string> log;
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    canvas->addComponent<TickProbe>(log);
    Button* b = addButton(*canvas, "OnLevelPause", "", Layout::centred({0, 0}, {100, 100}));
    b->addListener([&] { log.push_back("click"); });
    InputState press, held, release;
    press.pointerDown = press.pointerHeld = true;
    held.pointerHeld = true;
    release.pointerUp = true;
    press.pointerPosition = held.pointerPosition = release.pointerPosition = {640, 360};
    // One state per frame. The click must come after the third "update", the frame of the release,
    // and the empty fourth frame adds a tick but no second click.
    feed.frames = {press, held, release, InputState{}};
    engine.runFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "update", "click", "update"}));
}

}  // namespace
}  // namespace engine::ui
