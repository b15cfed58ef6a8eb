/*
 * Finds the button that a back press goes to by walking the shown root canvases from the topmost
 * down and, inside each, children from last to first before their parent. A candidate counts only
 * when the tap lookup at its centre returns that same button, so the back key and the pointer
 * share one hit test.
 */
#include "engine/ui/back_key.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

// Reverse draw order, as the taps are looked up: later siblings and their children
// before earlier ones, children before their parent.
Button* topmostBackKeyIn(const Scene& scene, GameObject& o) {
    if (!o.activeInHierarchy() || o.isBeingDestroyed()) return nullptr;
    const auto& children = o.transform().children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (Button* b = topmostBackKeyIn(scene, **child)) return b;
    auto* key = o.getComponent<BackKey>();
    auto* button = o.getComponent<Button>();
    if (!key || !key->enabled() || !button || !button->isShown() || !button->interactable())
        return nullptr;
    Rect r = screenRectOf(o);
    // The lookup covers all the root canvases, not just this tree: an 80 x 40 button at (100, 20)
    // is tested at (140, 40), and a tap target of a higher canvas there rules it out.
    return UiSystem::buttonAt(scene, {r.x + r.w / 2, r.y + r.h / 2}) == button ? button : nullptr;
}

}  // namespace

GameObject& pressedByBackKey(GameObject& button) {
    if (!button.getComponent<BackKey>()) button.addComponent<BackKey>();
    return button;
}

Button* pressedByBackKey(Button* button) {
    if (button) pressedByBackKey(button->gameObject());
    return button;
}

Button* backKeyButton(const Scene& scene) {
    const Canvas::Roots roots = Canvas::rootsInDrawOrder(scene);
    for (size_t i = roots.count; i-- > 0;)
        if (Button* b = topmostBackKeyIn(scene, roots.at[i]->gameObject())) return b;
    return nullptr;
}

}  // namespace engine::ui
