/*
 * Draws a canvas tree from parent to children and sorts the root canvases of a scene. The tap and
 * back key lookups walk the same order backwards, so a change to the order here must be matched
 * there or taps will land on something other than what is seen on top.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

bool shown(const GameObject& o) {
    return o.activeInHierarchy() && !o.isBeingDestroyed();
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!shown(o)) return;
    out.push_back(&o);
    for (GameObject* child : o.transform().children()) collect(*child, out);
}

void drawTree(Draw2D& d, GameObject& o, UiDrawState state) {
    if (!shown(o)) return;
    Rect r = screenRectOf(o, true);
    // This runs before the graphics loop so that an Image or Panel on the button's own object is
    // darkened too. The state is passed by value, so the change reaches the children but not the
    // siblings.
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) {
        state = b->lookState(state);
        if (b->drawsOwnLook()) b->drawLook(d, r, state);
    }
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get());
            g && g->enabled() && !g->isBeingDestroyed())
            g->drawUi(d, r, state);
    for (GameObject* child : o.transform().children()) drawTree(d, *child, state);
}

}  // namespace

bool Canvas::isRoot() const {
    // Only the presence of a Canvas counts: a disabled one above still makes this one part of its
    // tree.
    for (GameObject* p = transform().parent(); p; p = p->transform().parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::drawLayer(Draw2D& draw) {
    // A nested canvas is already drawn by its root's walk and would otherwise be drawn twice.
    if (!isRoot()) return;
    drawTree(draw, gameObject(), {});
}

std::vector<GameObject*> Canvas::shownObjects() const {
    std::vector<GameObject*> out;
    collect(gameObject(), out);
    return out;
}

Canvas::Roots Canvas::rootsInDrawOrder(const Scene& scene) {
    Roots roots;
    // By sort order, equal ones in creation order: each goes after those not above it (a
    // stable insertion, a handful of canvases, and no sort buffer).
    scene.forEachOfType<Canvas>([&roots](Canvas* c) {
        if (!c->enabled() || !c->isRoot()) return true;
        Canvas** first = roots.at.data();
        // Finds the first canvas with a greater order: with 0 and 5 kept, another 0 goes to index
        // 1, giving 0, 0, 5.
        Canvas** at = std::upper_bound(first, first + roots.count, c->sortOrder(),
                                       [](int order, const Canvas* r) { return order < r->sortOrder(); });
        if (roots.count == Roots::kRoom) {
            if (at == first) return true;  // below every kept one
            std::move(first + 1, at, first);  // the lowest makes way
            *(at - 1) = c;
            return true;
        }
        std::move_backward(at, first + roots.count, first + roots.count + 1);
        *at = c;
        ++roots.count;
        return true;
    });
    return roots;
}

}  // namespace engine::ui
