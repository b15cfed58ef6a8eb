/*
 * Turns short calls into scene objects placed by a Layout. Everything but a canvas is made by
 * createUiObject; the add helpers then attach their component and return that component, not the
 * object. A button is two such objects, the button itself and a label child.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

Layout Layout::centred(Vec2 position, Vec2 size) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

Layout Layout::at(Vec2 anchor, Vec2 position, Vec2 size) {
    // The anchor doubles as the pivot: with {1, 0} the box's own top right corner is held to the
    // parent's, so a negative x position moves it inwards.
    return at(anchor, position, size, anchor);
}

Layout Layout::at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    return {anchor, anchor, pivot, position, size};
}

// The anchors lie on opposite corners of the parent, so size is a difference from the parent's
// size and position is the shift of the centre. fill(12, 0, 12, 4) gives size (-24, -4) and
// position (0, -2): the box is 24 narrower and 4 less high, with the whole vertical gap at the
// bottom.
Layout Layout::fill(float left, float top, float right, float bottom) {
    return {{0, 0},
            {1, 1},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (top - bottom) * 0.5f},
            {-(left + right), -(top + bottom)}};
}

GameObject* createCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = scene.createObject(name);
    o->addComponent<Canvas>(sortOrder);
    o->addComponent<RectTransform>()->stretch();
    return o;
}

GameObject* createUiObject(GameObject& parent, const std::string& name, const Layout& l) {
    GameObject* o = parent.scene().createObject(name, &parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchors(l.anchorMin, l.anchorMax);
    rt->setPivot(l.pivot);
    rt->setAnchoredPosition(l.position);
    rt->setSizeDelta(l.size);
    return o;
}

Panel* addPanel(GameObject& parent, const std::string& name, Color fill) {
    return createUiObject(parent, name, Layout::fill())->addComponent<Panel>(fill);
}

Image* addBox(GameObject& parent, const std::string& name, const Layout& layout,
              const BoxStyle& style, const std::string& spriteName) {
    auto* img = createUiObject(parent, name, layout)->addComponent<Image>();
    img->setBoxStyle(style);
    // The style is set in either case, so the box still has a look while the art lacks the sprite.
    if (!spriteName.empty()) {
        img->setSprite(spriteName);
        img->setType(ImageType::Sliced);
    }
    return img;
}

Text* addText(GameObject& parent, const std::string& name, const std::string& text,
              const Layout& layout, const TextStyle& style) {
    return createUiObject(parent, name, layout)->addComponent<Text>(text, style);
}

Button* addButton(GameObject& parent, const std::string& name, const std::string& label,
                  const Layout& layout, ButtonColor color, int labelSize) {
    GameObject* o = createUiObject(parent, name, layout);
    auto* b = o->addComponent<Button>();
    b->setStyle(theme::button(color));
    // The label sits on the face, above the lip.
    if (!label.empty())
        addText(*o, name + "Text", label, Layout::fill(12, 0, 12, 4), theme::label(labelSize));
    return b;
}

}  // namespace engine::ui
