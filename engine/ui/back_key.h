#pragma once
// The phone's back key (Escape on a desktop) as the back button of the screen that is
// showing. A screen opts in by putting a BackKey on the object of its back or close
// button; a screen without one ignores the key.
//
// On a press of the key (InputState::backPressed), UiSystem clicks the one BackKey
// button a player could tap now: shown, interactable, and not covered where its centre
// is (a tap there reaches it). Of several, the topmost in draw order wins, so a pop-up's
// close button beats the back button of the screen under it, and a pop-up without a
// BackKey of its own that covers the screen's back button keeps the key from reaching
// it. One click per press; nothing happens when no BackKey button can be tapped.
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Scene;
}

namespace engine::ui {

class Button;

class BackKey : public Component {};

// Puts a BackKey on the button's object (once, however often it is asked) and returns
// what it was given, so a screen can write it around the call that makes the button.
GameObject& pressedByBackKey(GameObject& button);
Button* pressedByBackKey(Button* button);

// The button the back key presses now; nullptr when there is none.
Button* backKeyButton(const Scene& scene);

}  // namespace engine::ui
