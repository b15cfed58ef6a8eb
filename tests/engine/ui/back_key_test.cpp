/*
 * Checks which button the back key clicks when screens lie on top of each other. A button opts in
 * through a BackKey component, and handleBack() looks only to the topmost screen showing, so a
 * pop-up keeps the key even when it has no such button. The tests count clicks on both buttons,
 * and also the presses that clicked nothing.
 */
#include "engine/ui/back_key.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "ui_test_util.h"

namespace engine::ui {
namespace {

// A screen whose back button sits at the top left, and a full-screen pop-up over it
// with a close button in the middle.
struct Screens : test::UiScene {
    int screenBack = 0, popupClose = 0;
    Button* back = nullptr;
    Button* close = nullptr;
    Panel* popup = nullptr;

    Screens(bool screenOptsIn, bool popupShown, bool popupOptsIn) {
        back = button(*canvas, "gameback", {20, 20, 120, 80}, &screenBack);
        if (screenOptsIn) back->gameObject().addComponent<BackKey>();
        // Added after the screen's button, so the pop-up lies above it. It is hidden only at the
        // end of the constructor, once its own button is in place.
        popup = addPanel(*canvas, "Settinpop");
        close = button(popup->gameObject(), "OnSettingClose", {540, 320, 200, 80}, &popupClose);
        if (popupOptsIn) close->gameObject().addComponent<BackKey>();
        popup->gameObject().setActive(popupShown);
    }
    void pressBack() {
        // A fresh input state for each call, so one pressBack() is exactly one press.
        InputState in;
        in.backPressed = true;
        ui.handleBack(scene(), in);
    }
};

TEST(BackKey, PressesTheBackButtonOfTheScreenThatIsShowing) {
    struct Case {
        const char* name;
        bool screenOptsIn, popupShown, popupOptsIn;
        // Applied after the screens are built and before the key is pressed; null leaves them as
        // they are.
        std::function<void(Screens&)> change;
        int screenBack, popupClose;  // clicks after one press of the key
    };
    // A press that clicks nothing is counted as unanswered: the host's system may have it.
    const Case cases[] = {
        {"the screen opted in", true, false, false, nullptr, 1, 0},
        {"no screen opted in", false, false, false, nullptr, 0, 0},
        {"the pop-up's close beats the screen under it", true, true, true, nullptr, 0, 1},
        {"a pop-up without one keeps the key from the screen it covers", true, true, false, nullptr,
         0, 0},
        {"a hidden pop-up is no screen", true, false, true, nullptr, 1, 0},
        {"a button that is not interactable", true, false, false,
         [](Screens& s) { s.back->setInteractable(false); }, 0, 0},
        {"a disabled BackKey", true, false, false,
         [](Screens& s) { s.back->gameObject().getComponent<BackKey>()->setEnabled(false); }, 0, 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the click counts and the count of unanswered presses start
        // from zero.
        Screens s(c.screenOptsIn, c.popupShown, c.popupOptsIn);
        if (c.change) c.change(s);
        s.pressBack();
        EXPECT_EQ(s.screenBack, c.screenBack) << c.name;
        EXPECT_EQ(s.popupClose, c.popupClose) << c.name;
        // One press is made, so it is either answered by a click or counted here: no clicks
        // expected means 1, otherwise 0.
        EXPECT_EQ(s.ui.unansweredBackPresses(), c.screenBack + c.popupClose == 0 ? 1 : 0) << c.name;
    }
}

TEST(BackKey, OneClickPerPressAndNoneWithoutAPress) {
    Screens s(true, false, false);
    // A default input state has no press in it, so this frame must neither click nor count as
    // unanswered.
    s.ui.handleBack(s.scene(), InputState{});
    EXPECT_EQ(s.screenBack, 0);
    s.pressBack();
    s.pressBack();
    EXPECT_EQ(s.screenBack, 2);
    EXPECT_EQ(s.ui.unansweredBackPresses(), 0) << "no press is unanswered, and no frame without one";
}

TEST(BackKey, AClosingPopUpHandsTheNextPressToTheScreen) {
    Screens s(true, true, true);
    // This comes on top of the listener that counts clicks, so one press both raises popupClose
    // and hides the pop-up. The screen is then the topmost one, and the second press reaches its
    // button.
    s.close->addListener([&s] { s.popup->gameObject().setActive(false); });
    s.pressBack();
    EXPECT_EQ(s.popupClose, 1);
    EXPECT_EQ(s.screenBack, 0);
    s.pressBack();
    EXPECT_EQ(s.screenBack, 1);
}

}  // namespace
}  // namespace engine::ui
