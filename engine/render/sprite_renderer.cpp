/*
 * Works out where a sprite lands in the world and on the canvas, and hands it to Draw2D. sprite()
 * settles which picture applies, the held pointer before the name; with none, size() is empty and
 * draw() does nothing. placed() turns transform, flips and camera into one canvas rectangle that
 * both draw() and coversCanvas() use, so the two agree on the area covered.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"
#include "engine/render/logical_canvas.h"

namespace engine {

void SpriteRenderer::setSprite(const std::string& name) {
    spriteName_ = name;
    sprite_.reset();
}

// The pointer pins this picture: replacing the sprite under its name does not change it. A null
// pointer clears the name as well, so nothing is drawn.
void SpriteRenderer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    spriteName_ = sprite_ ? sprite_->name : std::string();
}

SpritePtr SpriteRenderer::sprite() const {
    if (sprite_) return sprite_;
    return spriteName_.empty() ? nullptr : SpriteLibrary::get(spriteName_);
}

void SpriteRenderer::awake() {
    if (!sprite_ && !spriteName_.empty() && !SpriteLibrary::has(spriteName_))
        LogError("SpriteRenderer on '" + gameObject().name() + "': no sprite named '" +
                 spriteName_ + "'");
}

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
    // The sign stays in the factor, unlike in size(): mirroring about an off-centre pivot moves
    // the box to the other side of the position.
    float sx = scale.x * (flipX_ && !sliced ? -1.f : 1.f),
          sy = scale.y * (flipY_ && !sliced ? -1.f : 1.f);
    // Corners relative to the pivot, y up (the pivot is measured from the top left).
    float left = -s->pivot.x * ws.x, right = (1 - s->pivot.x) * ws.x;
    // A 2 x 3 sprite with pivot (0.5, 1) gives left -1, right 1, bottom 0 and top 3: it stands on
    // its position.
    float bottom = -(1 - s->pivot.y) * ws.y, top = s->pivot.y * ws.y;
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    float rot = transform().rotation();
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

// Its drawn rectangle on the canvas, and where its pivot lands inside it.
SpriteRenderer::Placed SpriteRenderer::placed(const Sprite& s, const Camera& camera) const {
    Placed p;
    Vec3 scale = transform().lossyScale();
    p.visible = scale.x != 0 && scale.y != 0;
    bool sliced = drawMode_ == SpriteDrawMode::Sliced;
    // Unequal means exactly one of the two mirrors applies; flipX with a negative scale cancels
    // out.
    p.flipX = !sliced && flipX_ != (scale.x < 0);
    p.flipY = !sliced && flipY_ != (scale.y < 0);
    float k = camera.pixelsPerUnit();
    Vec2 ws = unscaledSize(s);
    float dw = ws.x * std::fabs(scale.x) * k, dh = ws.y * std::fabs(scale.y) * k;
    // Mirroring moves the pivot across the rectangle: pivot.x 0.25 at 80 pixels wide lies at 20,
    // or at 60 when flipped, so the sprite turns over about its position.
    p.pivot = {(p.flipX ? 1 - s.pivot.x : s.pivot.x) * dw, (p.flipY ? 1 - s.pivot.y : s.pivot.y) * dh};
    Vec2 at = camera.worldToScreen(transform().position());
    p.dst = {at.x - p.pivot.x, at.y - p.pivot.y, dw, dh};
    // Canvas pixels per image pixel, one factor taken from the smaller axis: k 50, scale (2, 1)
    // and 100 pixels per unit give 0.5.
    p.borderScale = k * std::min(std::fabs(scale.x), std::fabs(scale.y)) / s.pixelsPerUnit;
    return p;
}

bool SpriteRenderer::coversCanvas(Draw2D& draw, const Camera& camera) const {
    // False only means not established: a turned or sliced sprite is refused even if it happens to
    // fill the canvas.
    if (color_.a < 1 || drawMode_ == SpriteDrawMode::Sliced || transform().rotation() != 0) return false;
    SpritePtr s = sprite();
    if (!s) return false;
    const Placed p = placed(*s, camera);
    return p.visible && p.dst.x <= 0 && p.dst.y <= 0 && p.dst.x + p.dst.w >= kCanvasWidth &&
           p.dst.y + p.dst.h >= kCanvasHeight && draw.opaque(*s);
}

void SpriteRenderer::draw(Draw2D& draw, const Camera& camera) const {
    SpritePtr s = sprite();
    if (!s || color_.a <= 0) return;
    const Placed p = placed(*s, camera);
    if (!p.visible) return;
    // World angles turn counter-clockwise; the screen's y runs down, so SDL's clockwise
    // angle is the negative.
    float angle = -transform().rotation();
    if (drawMode_ == SpriteDrawMode::Sliced) {
        draw.spriteSliced(*s, p.dst, color_, p.borderScale, angle, p.pivot);
    } else {
        draw.sprite(*s, p.dst, color_, angle, p.pivot, p.flipX, p.flipY);
    }
}

}  // namespace engine
