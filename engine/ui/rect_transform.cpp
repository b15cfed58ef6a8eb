/*
 * Turns anchors, pivot, position and size into canvas rectangles in two stages. Layout comes
 * first: rect() and layoutRectOf call each other up through the parents until they reach the
 * tree's root. mappingOf then gathers the scales along the same path, and screenRectOf applies the
 * result to the layout rectangle. Nothing is cached, so a change to a parent shows in the next
 * call, and each call pays for the walk up.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/logical_canvas.h"
#include "engine/ui/canvas.h"

namespace engine::ui {
namespace {

constexpr Rect kCanvasRect{0, 0, static_cast<float>(kCanvasWidth),
                           static_cast<float>(kCanvasHeight)};

// The top of a UI tree fills the canvas wherever its object sits in the scene.
bool isTreeRoot(const GameObject& object) {
    if (!object.transform().parent()) return true;
    auto* c = object.getComponent<Canvas>();
    return c && c->isRoot();
}

Rect parentRectOf(const GameObject& object) {
    const GameObject* parent = object.transform().parent();
    return parent && !isTreeRoot(object) ? layoutRectOf(*parent) : kCanvasRect;
}

Rect layout(const RectTransform& rt, Rect parent) {
    Vec2 aMin = rt.anchorMin(), aMax = rt.anchorMax(), pivot = rt.pivot(),
         pos = rt.anchoredPosition(), delta = rt.sizeDelta();
    // Equal anchors leave just the delta; anchors 0 and 1 in a parent 1280 wide with a delta of
    // -40 give 1240.
    float w = (aMax.x - aMin.x) * parent.w + delta.x;
    float h = (aMax.y - aMin.y) * parent.h + delta.y;
    // The reference point: the anchor rectangle's point at the pivot fraction.
    float refX = parent.x + parent.w * (aMin.x + (aMax.x - aMin.x) * pivot.x);
    float refY = parent.y + parent.h * (aMin.y + (aMax.y - aMin.y) * pivot.y);
    float px = refX + pos.x, py = refY + pos.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

}  // namespace

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    // With both anchors equal the parent's size drops out of the layout, so sizeDelta is the size
    // itself.
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::stretch(float left, float top, float right, float bottom) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // With the pivot in the middle the margins move the centre by half their difference.
    anchoredPosition_ = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    // Margins of 100 left and 20 right in a parent 1280 wide give a shift of 40 and a width of
    // 1160, so x is 640 + 40 - 580 = 100.
    sizeDelta_ = {-(left + right), -(top + bottom)};
}

Rect RectTransform::rect() const {
    return layout(*this, parentRectOf(gameObject()));
}

Rect RectTransform::screenRect() const {
    return screenRectOf(gameObject());
}

Rect layoutRectOf(const GameObject& object) {
    // This comes before the RectTransform test, so one on a root canvas has no effect on the
    // layout.
    if (object.getComponent<Canvas>() && isTreeRoot(object)) return kCanvasRect;
    if (auto* rt = object.getComponent<RectTransform>()) return rt->rect();
    return parentRectOf(object);
}

UiMapping mappingOf(const GameObject& object, bool withPressLook) {
    const GameObject* parent = object.transform().parent();
    if (object.getComponent<Canvas>() && isTreeRoot(object)) return {};
    // The parent's mapping is the outer one: then() scales in layout pixels first, which is why
    // the points passed to it come from the unscaled rect(). A scale of 0.5 about x = 200 takes
    // 100 to 150 before the parent's mapping applies.
    UiMapping m = parent ? mappingOf(*parent, withPressLook) : UiMapping{};
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return m;
    Rect r = rt->rect();
    if (rt->scale() != Vec2{1, 1})
        m = m.then(rt->scale(), {r.x + rt->pivot().x * r.w, r.y + rt->pivot().y * r.h});
    // A held button sinks about its middle, whatever its pivot.
    if (withPressLook && rt->pressScale() != 1) {
        float k = rt->pressScale();
        m = m.then({k, k}, {r.x + r.w / 2, r.y + r.h / 2});
    }
    return m;
}

Rect screenRectOf(const GameObject& object, bool withPressLook) {
    return mappingOf(object, withPressLook).apply(layoutRectOf(object));
}

}  // namespace engine::ui
