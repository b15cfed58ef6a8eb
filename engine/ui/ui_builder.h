#pragma once
// Shorthands for building UI trees in code: every menu builder makes the same few kinds
// of object (canvas, box, text, button), each a named scene object with a
// RectTransform placed by a Layout. Names matter: scripts and tests tap buttons by
// their object's name.
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/theme.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Button;
class Image;
class Panel;
class Text;

// Where an object goes inside its parent (see RectTransform for the meaning).
struct Layout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};

    // A box of `size` whose centre sits `position` away from the parent's centre.
    static Layout centred(Vec2 position, Vec2 size);
    // A box pinned to an anchor point of the parent (e.g. {1, 0} top right), its pivot
    // on the same point of itself unless given.
    static Layout at(Vec2 anchor, Vec2 position, Vec2 size);
    static Layout at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot);
    // The parent's whole rectangle less the margins.
    static Layout fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
};

GameObject* createCanvas(Scene& scene, const std::string& name, int sortOrder = 0);
GameObject* createUiObject(GameObject& parent, const std::string& name, const Layout& layout);

// A full-rectangle panel: the dimmer by default.
Panel* addPanel(GameObject& parent, const std::string& name, Color fill = theme::kDimmer);
// A box drawn from a style, or the named sprite once the art has it.
Image* addBox(GameObject& parent, const std::string& name, const Layout& layout,
              const BoxStyle& style, const std::string& spriteName = {});
Text* addText(GameObject& parent, const std::string& name, const std::string& text,
              const Layout& layout, const TextStyle& style = theme::label());
// A glossy button with a label Text child named name + "Text" (empty label: none).
Button* addButton(GameObject& parent, const std::string& name, const std::string& label,
                  const Layout& layout, ButtonColor color = ButtonColor::Green, int labelSize = 38);

}  // namespace engine::ui
