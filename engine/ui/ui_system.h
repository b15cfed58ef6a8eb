#pragma once
// Taps on the UI, once per frame after the frame ticks (not per button), from the
// primary pointer of Engine::input():
//  * pointer down: the button that would receive a tap there (see buttonAt) becomes the
//    pressed one and shows its pressed look;
//  * pointer up: if a tap there would reach that same button, and it is still shown
//    and interactable, it fires; either way nothing stays pressed.
// A press outside and a release inside fires nothing; neither does a press on one button
// and a release on another. A press and its release in the same frame still fire.
// Then the back key: see BackKey (a screen's opt-in).
#include "engine/core/input_state.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Button;

class UiSystem : public Subsystem {
  public:
    void afterUpdate(Engine& engine) override;
    void sceneUnloaded(Engine& engine) override;

    // The frame's work on one scene and one input state (what afterUpdate does).
    void handlePointer(const Scene& scene, const InputState& input);
    void handleBack(const Scene& scene, const InputState& input);
    Button* pressedButton() const { return pressed_.get(); }
    // Presses of the back key that no button took (no screen opted in, or a pop-up
    // without a BackKey covered the one that did), counted over the run: a host whose
    // system has a back key of its own (a browser's) lets the system have those.
    int unansweredBackPresses() const { return unansweredBack_; }

    // The topmost shown raycast target at a canvas point: a Graphic that is a raycast
    // target, or a Button, whose screen rectangle holds the point. nullptr over nothing.
    static GameObject* topmostTargetAt(const Scene& scene, Vec2 canvasPoint);
    // The button a tap at that point reaches: the first enabled button on the topmost
    // target or above it, when interactable. nullptr when the tap lands on nothing or
    // is swallowed (by a panel, an image, a disabled button).
    static Button* buttonAt(const Scene& scene, Vec2 canvasPoint);

  private:
    void release();
    Handle<Button> pressed_;
    int unansweredBack_ = 0;
};

}  // namespace engine::ui
