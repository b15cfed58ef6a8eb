#pragma once
// The pieces the home screen and the level map are built from, in the game's painted
// look: backdrop, pop-up cards with a ribbon title, glossy buttons, round icon buttons,
// coin counters, page dots and the loading overlay. Every piece is a named scene object
// (scripts and tests tap buttons by name); buttons get their action here and play no
// sound themselves, since every button operation of the game plays its own effect.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/back_key.h"
#include "engine/ui/loading_overlay.h"
#include "engine/ui/ui_builder.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game::menus {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Layout;

// A world's backdrop (worlds.h), taking no taps, stretched over `layout`: the whole
// canvas by default. The home screen stands in the first world.
engine::ui::Image* addBackdrop(GameObject& parent, int world = 1, const std::string& name = "Background",
                               const Layout& layout = Layout::fill());

// A picture that takes no taps.
engine::ui::Image* addPicture(GameObject& parent, const std::string& name, const std::string& sprite,
                              const Layout& layout);
engine::ui::Text* addLabel(GameObject& parent, const std::string& name, const std::string& text,
                           const Layout& layout, const engine::TextStyle& style);

// A wide glossy button ("ui/button_green", ...) with a label, firing `action`.
engine::ui::Button* addWideButton(GameObject& parent, const std::string& name, const std::string& label,
                                  const std::string& colour, const Layout& layout, std::function<void()> action,
                                  int labelSize = 44);
// A round icon button ("ui/btn_settings", ...).
engine::ui::Button* addRoundButton(GameObject& parent, const std::string& name, const std::string& sprite,
                                   const Layout& layout, std::function<void()> action);

// The phone's back key (Escape) presses a button marked with this while it is the
// topmost back or close button a tap could reach.
using engine::ui::pressedByBackKey;

// A counter pill with a coin: returns the text that shows the number.
engine::ui::Text* addCoinCounter(GameObject& parent, const std::string& textName, const Layout& layout);

// A pop-up: a full-screen dimmer (named `name`, the object to show and hide) holding a
// card of `size` with a ribbon title. Returns the card, to put the contents on.
struct Popup {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
};
// The card stands `centre` off the middle of the screen (20 below it unless given).
Popup addPopup(GameObject& canvas, const std::string& name, const std::string& title, Vec2 size,
               Vec2 centre = {0, 20});

// A ribbon with a title.
void addRibbon(GameObject& parent, const std::string& name, const std::string& title, const Layout& layout,
               int textSize = 50);

// The row of page dots: `count` children of `allDots`, each with its lit dot as child 0;
// the first page's dot is lit.
GameObject* addPageDots(GameObject& parent, int count, const Layout& layout, float spacing = 44);

// The loading overlay, its bar named "loadingPanal" and its percent text "progressText",
// hidden.
engine::ui::LoadingOverlay addLoadingOverlay(GameObject& canvas);

// The music object, kept for the whole run: made by the first menu scene that finds none.
// Its volume follows the "Music" switch from the start.
void ensureMusic(engine::Scene& scene);

}  // namespace game::menus
