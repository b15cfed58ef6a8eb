/*
 * Turns a sprite and its object's transform into a world box for bounds() and a canvas rectangle
 * for draw(). Both take the picture from sprite() and its size from unscaledSize(), but each
 * handles pivot and flips itself, so a change to either belongs in both. A sprite set by name is
 * looked up at each use; one set by pointer stays fixed.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"

namespace engine {

void SpriteRenderer::setSprite(const std::string& name) {
    spriteName_ = name;
    // A pointer takes precedence in sprite(), so it must go for the new name to count.
    sprite_.reset();
}

void SpriteRenderer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    spriteName_ = sprite_ ? sprite_->name : std::string();
}

SpritePtr SpriteRenderer::sprite() const {
    if (sprite_) return sprite_;
    return spriteName_.empty() ? nullptr : SpriteLibrary::get(spriteName_);
}

void SpriteRenderer::awake() {
    // Only logs: a sprite registered under this name later is still found when drawing.
    if (!sprite_ && !spriteName_.empty() && !SpriteLibrary::has(spriteName_))
        LogError("SpriteRenderer on '" + gameObject().name() + "': no sprite named '" +
                 spriteName_ + "'");
}

// A sliced sprite has its own size, independent of the image's pixels.
Vec2 SpriteRenderer::unscaledSize(const Sprite& s) const {
    return drawMode_ == SpriteDrawMode::Sliced ? slicedSize_ : s.worldSize();
}

Vec2 SpriteRenderer::size() const {
    SpritePtr s = sprite();
    if (!s) return {};
    Vec3 scale = transform().lossyScale();
    Vec2 w = unscaledSize(*s);
    return {w.x * std::fabs(scale.x), w.y * std::fabs(scale.y)};
}

Bounds SpriteRenderer::bounds() const {
    Vec3 pos = transform().position();
    SpritePtr s = sprite();
    if (!s) return {pos, pos};
    Vec2 ws = unscaledSize(*s);
    Vec3 scale = transform().lossyScale();
    bool sliced = drawMode_ == SpriteDrawMode::Sliced;
    // A flip becomes a negative scale, so it mirrors the corners about the pivot; sliced sprites
    // ignore the flip flags.
    float sx = scale.x * (flipX_ && !sliced ? -1.f : 1.f),
          sy = scale.y * (flipY_ && !sliced ? -1.f : 1.f);
    // Corners relative to the pivot, y up (the pivot is measured from the top left).
    float left = -s->pivot.x * ws.x, right = (1 - s->pivot.x) * ws.x;
    // With the pivot at (0.5, 1) and a height of 2, bottom is 0 and top is 2: the object stands on
    // its position.
    float bottom = -(1 - s->pivot.y) * ws.y, top = s->pivot.y * ws.y;
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    float rot = transform().rotation();
    // Starts inside out, so the first corner replaces every limit.
    Bounds b{{1e30f, 1e30f, pos.z}, {-1e30f, -1e30f, pos.z}};
    for (Vec2 c : corners) {
        Vec2 p = rotate({c.x * sx, c.y * sy}, rot);
        b.min.x = std::min(b.min.x, pos.x + p.x);
        b.min.y = std::min(b.min.y, pos.y + p.y);
        b.max.x = std::max(b.max.x, pos.x + p.x);
        b.max.y = std::max(b.max.y, pos.y + p.y);
    }
    return b;
}

void SpriteRenderer::draw(Draw2D& draw, const Camera& camera) const {
    SpritePtr s = sprite();
    if (!s || color_.a <= 0) return;
    Vec3 scale = transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return;
    bool sliced = drawMode_ == SpriteDrawMode::Sliced;
    // A flip and a negative scale cancel out: flipX_ with scale.x = -1 draws unmirrored.
    bool fx = !sliced && flipX_ != (scale.x < 0), fy = !sliced && flipY_ != (scale.y < 0);
    float k = camera.pixelsPerUnit();
    Vec2 ws = unscaledSize(*s);
    float dw = ws.x * std::fabs(scale.x) * k, dh = ws.y * std::fabs(scale.y) * k;
    // Where the pivot lands inside the drawn rectangle once mirrored.
    float cx = (fx ? 1 - s->pivot.x : s->pivot.x) * dw;
    float cy = (fy ? 1 - s->pivot.y : s->pivot.y) * dh;
    Vec2 at = camera.worldToScreen(transform().position());
    // Moved back by the pivot's offset, so the pivot falls on the object's position; the same
    // offset goes along with the angle below.
    Rect dst{at.x - cx, at.y - cy, dw, dh};
    // World angles turn counter-clockwise; the screen's y runs down, so SDL's clockwise
    // angle is the negative.
    float angle = -transform().rotation();
    if (sliced) {
        // Canvas pixels per image pixel, from the smaller axis so borders keep one thickness: k =
        // 50, scale (2, 1) and 100 pixels per unit give 0.5.
        float borderScale = k * std::min(std::fabs(scale.x), std::fabs(scale.y)) / s->pixelsPerUnit;
        draw.spriteSliced(*s, dst, color_, borderScale, angle, {cx, cy});
    } else {
        draw.sprite(*s, dst, color_, angle, {cx, cy}, fx, fy);
    }
}

}  // namespace engine
