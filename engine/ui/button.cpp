/*
 * Decides whether a button can be tapped, runs its listeners and works out its look. The pointer
 * code flips the pressed flag through setPressed; drawing then reads that flag and the
 * interactable one in lookState, whose result colours the button and everything under it. The
 * lookups by object name at the end rest on isShown and on the same hit test that real taps use.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/logical_canvas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

constexpr float kPressedScale = 0.95f;
constexpr float kPressedBrightness = 0.86f;
constexpr float kDisabledBrightness = 0.62f;
constexpr float kDisabledOpacity = 0.8f;

}  // namespace

Button::Button() : style_(theme::button(ButtonColor::Green)) {}

bool Button::isShown() const {
    if (!isActiveAndEnabled() || isBeingDestroyed()) return false;
    // The topmost canvas above it must be drawn for the button to be seen.
    Canvas* root = nullptr;
    // The walk goes on to the top instead of stopping at the first Canvas, so root ends as the
    // outermost one; a disabled Canvas in between does not hide the button.
    for (GameObject* o = &gameObject(); o; o = o->transform().parent())
        if (auto* c = o->getComponent<Canvas>()) root = c;
    return root && root->enabled();
}

bool Button::click() {
    if (!isShown() || !interactable_) return false;
    // A listener may add or remove listeners, or hide this very button: the ones called
    // are those there at the tap, copied on the stack for up to kInlineListeners of
    // them, so a tap allocates nothing.
    if (listeners_.size() <= kInlineListeners) {
        std::array<Listener, kInlineListeners> snapshot;
        const size_t n = listeners_.size();
        std::copy(listeners_.begin(), listeners_.end(), snapshot.begin());
        // The snapshot shares ownership of the functions, so one that calls removeAllListeners
        // does not destroy itself while running, and those after it in the snapshot still run.
        for (size_t i = 0; i < n; ++i)
            if (*snapshot[i]) (*snapshot[i])();
        return true;
    }
    const std::vector<Listener> snapshot(listeners_.begin(), listeners_.end());
    for (const Listener& l : snapshot)
        if (*l) (*l)();
    return true;
}

bool Button::drawsOwnLook() const {
    return !gameObject().getComponent<Image>() && !gameObject().getComponent<Panel>();
}

void Button::drawLook(Draw2D& draw, Rect r, const UiDrawState& state) const {
    BoxStyle s = style_;
    s.top = state.apply(s.top);
    s.bottom = state.apply(s.bottom);
    s.outline = state.apply(s.outline);
    // Pressed, the face sinks half-way onto its lip.
    if (pressed_ && s.lip > 0) {
        // The bottom edge stays put: with a lip of 12, the top moves down 6, the height loses 6
        // and the lip becomes 6.
        r.y += s.lip * 0.5f;
        r.h -= s.lip * 0.5f;
        s.lip *= 0.5f;
    }
    draw.box(r, s, 1);
}

UiDrawState Button::lookState(UiDrawState parent) const {
    // Not interactable wins over pressed, so the two darkenings never stack. The factors multiply
    // what comes from above: a parent opacity of 0.5 becomes 0.4 here.
    if (!interactable_) {
        parent.brightness *= kDisabledBrightness;
        parent.opacity *= kDisabledOpacity;
    } else if (pressed_) {
        parent.brightness *= kPressedBrightness;
    }
    return parent;
}

void Button::setPressed(bool on) {
    pressed_ = on;
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->setPressScale(on ? kPressedScale : 1.f);
}

Button* findShownButton(const Scene& scene, const std::string& objectName) {
    const Rect canvas{0, 0, static_cast<float>(kCanvasWidth), static_cast<float>(kCanvasHeight)};
    Button *first = nullptr, *onTop = nullptr;
    scene.forEachOfType<Button>([&](Button* b) {
        if (b->gameObject().name() != objectName || !b->isShown()) return true;
        Rect r = screenRectOf(b->gameObject());
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        if (!canvas.contains(centre)) return true;
        // A button that a tap would reach ends the search at once; a covered one is only
        // remembered, and the first of those is the fallback.
        if (UiSystem::buttonAt(scene, centre) == b) {
            onTop = b;
            return false;
        }
        if (!first) first = b;
        return true;
    });
    return onTop ? onTop : first;
}

std::optional<Vec2> shownButtonCentre(const Scene& scene, const std::string& objectName) {
    Button* b = findShownButton(scene, objectName);
    if (!b) return std::nullopt;
    Rect r = screenRectOf(b->gameObject());
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace engine::ui
