/*
 * Turns pointer and back key input into button clicks. A press remembers the button under the
 * pointer, and a release clicks it only if the lookup still gives that button. The lookup first
 * finds the topmost object that catches taps, then climbs from it to a button. The remembered
 * press is shared by the steps of handlePointer and dropped when a scene unloads.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool catchesTaps(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled() || c->isBeingDestroyed()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget()) return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

// Reverse draw order: later siblings and their children before earlier ones, children
// before their parent.
GameObject* topmostIn(GameObject& o, Vec2 p) {
    if (!o.activeInHierarchy() || o.isBeingDestroyed()) return nullptr;
    const auto& children = o.transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (GameObject* hit = topmostIn(**child, p)) return hit;
    // Children were tried first whether or not the point is inside this rectangle, so one that
    // sticks out of its parent can still be hit. The press look is left out: a 200 wide button
    // drawn 190 wide while held still takes taps over all 200.
    if (catchesTaps(o) && screenRectOf(o).contains(p)) return &o;
    return nullptr;
}

}  // namespace

GameObject* UiSystem::topmostTargetAt(const Scene& scene, Vec2 p) {
    const Canvas::Roots roots = Canvas::rootsInDrawOrder(scene);
    for (size_t i = roots.count; i-- > 0;)
        if (GameObject* hit = topmostIn(roots.at[i]->gameObject(), p)) return hit;
    return nullptr;
}

Button* UiSystem::buttonAt(const Scene& scene, Vec2 p) {
    // The first enabled button on the way up decides. If it is not interactable the result is
    // nullptr, and a button further up does not get the tap instead.
    for (GameObject* o = topmostTargetAt(scene, p); o; o = o->transform().parent())
        if (auto* b = o->getComponent<Button>(); b && b->enabled())
            return b->interactable() ? b : nullptr;
    return nullptr;
}

void UiSystem::release() {
    if (Button* b = pressed_.get()) b->setPressed(false);
    pressed_.reset();
}

void UiSystem::handlePointer(const Scene& scene, const InputState& input) {
    Vec2 p = input.pointerPosition;
    if (input.pointerDown) {
        release();
        pressed_ = buttonAt(scene, p);
        if (Button* b = pressed_.get()) b->setPressed(true);
    }
    if (input.pointerUp) {
        // Read before release() clears it; the pressed look is thus already off when the listeners
        // run. A down and an up in the same update pass through both blocks and still click.
        Button* b = pressed_.get();
        release();
        if (b && buttonAt(scene, p) == b) b->click();
        return;
    }
    // Lost without a release (a cancelled touch, the app sent to the background).
    if (!input.pointerHeld && !input.pointerDown) {
        release();
        return;
    }
    // Held: the pressed look follows whether the finger is still over the button.
    if (Button* b = pressed_.get()) {
        if (!b->isShown()) {
            release();
            return;
        }
        // Sliding off only removes the look and keeps the press, so sliding back and letting go
        // still clicks.
        b->setPressed(buttonAt(scene, p) == b);
    }
}

void UiSystem::handleBack(const Scene& scene, const InputState& input) {
    if (!input.backPressed) return;
    if (Button* b = backKeyButton(scene)) b->click();
    else ++unansweredBack_;
}

void UiSystem::afterUpdate(Engine& engine) {
    // The pointer goes first, so the back key lookup sees whatever a tap in the same update has
    // shown or hidden.
    handlePointer(engine.scene(), engine.input());
    handleBack(engine.scene(), engine.input());
}

void UiSystem::sceneUnloaded(Engine&) {
    release();
}

}  // namespace engine::ui
