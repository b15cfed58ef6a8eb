#pragma once
// A tappable UI object. A press and a release inside the same shown button fire its
// listeners once; only the topmost raycast target under the pointer takes the tap (see
// UiSystem), so exactly one button fires per release. While held, the button is drawn
// at 95 % size and a little darker; a button that is not interactable is drawn dimmed
// and swallows taps without firing.
//
// Its look: the Image or Panel on its own object when it has one (a painted button
// sprite), else a glossy rounded box drawn from style(). The label is a child Text.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/graphic.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Button : public Component {
  public:
    Button();
    explicit Button(std::function<void()> onClick) : Button() { addListener(std::move(onClick)); }

    void addListener(std::function<void()> listener) {
        listeners_.push_back(std::make_shared<const std::function<void()>>(std::move(listener)));
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    // Fires the listeners, in the order they were added, as a tap would: only when the
    // button is shown and interactable. Returns whether it fired. For scripts and
    // game code that press a button on the player's behalf.
    bool click();
    // Enabled, on an active object, inside a shown root canvas.
    bool isShown() const;
    bool isPressed() const { return pressed_; }

    const BoxStyle& style() const { return style_; }
    void setStyle(const BoxStyle& s) { style_ = s; }
    bool drawsOwnLook() const;
    void drawLook(Draw2D& draw, Rect screenRect, const UiDrawState& state) const;
    // The state its subtree is drawn with: darker while pressed, dimmed when not
    // interactable.
    UiDrawState lookState(UiDrawState parent) const;

    // Called by UiSystem as the pointer goes down on it and comes up.
    void setPressed(bool on);

  private:
    // Shared, so the snapshot a click takes copies pointers, not the listeners' captures.
    using Listener = std::shared_ptr<const std::function<void()>>;
    static constexpr size_t kInlineListeners = 8;
    std::vector<Listener> listeners_;
    bool interactable_ = true;
    bool pressed_ = false;
    BoxStyle style_;
};

// The shown button on an object of that name whose centre is on the canvas (several
// objects may share a name, such as the home buttons of different panels: the one a tap
// at its centre would reach wins, else the first found). nullptr when there is none.
Button* findShownButton(const Scene& scene, const std::string& objectName);
// Its centre in canvas pixels, for scripted taps.
std::optional<Vec2> shownButtonCentre(const Scene& scene, const std::string& objectName);

}  // namespace engine::ui
