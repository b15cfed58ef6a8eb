#pragma once
// A UI picture: a sprite by name stretched over the object's rectangle and tinted by
// color(). Types:
//   Simple   the sprite over the whole rectangle (preserveAspect fits it inside)
//   Sliced   nine-slice by the sprite's border: corners keep their size
//   Filled   only the left fillAmount (0..1) of it is shown: progress bars, stars
// Until the sprite exists (the name is not registered, or none is set) the image draws
// its box style instead, so menus look finished before, and without, painted art.
#include <string>

#include "engine/render/draw_2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
  public:
    Image() : Graphic(Color::white(), true) {}
    explicit Image(const std::string& spriteName) : Image() { setSprite(spriteName); }

    void setSprite(const std::string& name) {
        spriteName_ = name;
        sprite_.reset();
    }
    void setSprite(SpritePtr sprite);
    // What would be drawn now, or nullptr.
    SpritePtr sprite() const;
    const std::string& spriteName() const { return spriteName_; }

    ImageType type() const { return type_; }
    void setType(ImageType t) { type_ = t; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; anything that is not a number counts as 0.
    void setFillAmount(float amount);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    // The sprite's own size in canvas units (pixels / pixels-per-unit); zero without one.
    Vec2 nativeSize() const;
    // Sizes the object's RectTransform to the native size (for equal anchors: a fixed box).
    void setNativeSize();

    const BoxStyle& boxStyle() const { return box_; }
    void setBoxStyle(const BoxStyle& s) { box_ = s; }

    void drawUi(Draw2D& draw, Rect screenRect, const UiDrawState& state) const override;

  private:
    void drawWhole(Draw2D& draw, Rect r, Color tint, float opacity) const;

    std::string spriteName_;
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    BoxStyle box_;
};

}  // namespace engine::ui
