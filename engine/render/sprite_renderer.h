#pragma once
// Draws a sprite at its object's transform: the sprite's pivot on the object's
// position, its world size (pixels / pixels-per-unit) times the transform's lossy
// scale, turned by the transform's rotation and tinted by colour(). A negative scale
// mirrors the sprite the same way flipX does. The game fades things by lowering the
// alpha of the colour.
//
// Sliced drawing stretches a nine-slice sprite (one with a border) to any world size
// while its border keeps its world size: a shelf or a plank as long as the level
// needs, with its rounded ends intact. Sliced sprites are not mirrored.
#include <string>

#include "engine/render/renderable_2d.h"
#include "engine/render/sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderable2D {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const std::string& spriteName) { setSprite(spriteName); }
    explicit SpriteRenderer(SpritePtr sprite) { setSprite(std::move(sprite)); }

    // By name: the sprite registered under that name at draw time (so art registered or
    // replaced later is picked up). A name that is not registered yet is logged once,
    // when the component is created.
    void setSprite(const std::string& name);
    void setSprite(SpritePtr sprite);
    // The sprite that would be drawn now, or nullptr.
    SpritePtr sprite() const;
    const std::string& spriteName() const { return spriteName_; }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    SpriteDrawMode drawMode() const { return drawMode_; }
    void setDrawMode(SpriteDrawMode m) { drawMode_ = m; }
    // World size of a sliced sprite before the transform's scale.
    Vec2 slicedSize() const { return slicedSize_; }
    void setSlicedSize(Vec2 worldSize) { slicedSize_ = worldSize; }

    // World size of the drawn sprite, scale included (absolute values).
    Vec2 size() const;
    Bounds bounds() const override;
    bool coversCanvas(Draw2D& draw, const Camera& camera) const override;
    void draw(Draw2D& draw, const Camera& camera) const override;
    void awake() override;

  private:
    struct Placed {
        Rect dst;
        Vec2 pivot;
        float borderScale = 1;
        bool flipX = false, flipY = false, visible = false;
    };
    Vec2 unscaledSize(const Sprite& s) const;
    Placed placed(const Sprite& s, const Camera& camera) const;

    std::string spriteName_;
    SpritePtr sprite_;  // set by pointer; takes precedence over the name
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 slicedSize_{1, 1};
};

}  // namespace engine
