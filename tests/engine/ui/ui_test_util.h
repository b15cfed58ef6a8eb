/*
 * Turns short calls such as tap and hold into pointer states and hands each one to the UI system
 * at once, as if it were a frame, without running the engine's loop.
 */
#pragma once
// A scene with one canvas and a UI system fed by hand-made pointer states.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::test {

class UiScene {
  public:
    UiScene() : canvas(createCanvas(engine.scene(), "Canvas")) {}

    Scene& scene() { return engine.scene(); }

    void down(Vec2 p) { send(true, true, false, p); }
    void hold(Vec2 p) { send(false, true, false, p); }
    void up(Vec2 p) { send(false, false, true, p); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }

    // A button that counts its clicks.
    Button* button(GameObject& parent, const std::string& name, Rect r, int* clicks) {
        // Anchor and pivot are both the top left corner, so r is read in the parent's own pixels.
        Button* b = addButton(parent, name, "", Layout::at({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0}));
        b->addListener([clicks] { ++*clicks; });
        return b;
    }

    // Has to stay above canvas: members are set up in this order, and the canvas is made in this
    // engine's scene.
    Engine engine;
    GameObject* canvas;
    UiSystem ui;

  private:
    void send(bool isDown, bool held, bool isUp, Vec2 p) {
        InputState in;
        in.pointerDown = isDown;
        in.pointerHeld = held;
        in.pointerUp = isUp;
        in.pointerPosition = p;
        ui.handlePointer(engine.scene(), in);
    }
};

}  // namespace engine::ui::test
