/*
 * Finds an image's sprite and draws it whole, nine-sliced or clipped to a fill amount, with a
 * tinted box style when there is no sprite. drawUi works out the tint and any clip, then drawWhole
 * picks the drawing call. The sprite is looked up on each draw, so a name registered later
 * replaces the box without another setSprite.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Image::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    // A null sprite clears the name too, or sprite() would go on looking up the old one.
    spriteName_ = sprite_ ? sprite_->name : std::string();
}

SpritePtr Image::sprite() const {
    if (sprite_) return sprite_;
    return spriteName_.empty() ? nullptr : SpriteLibrary::get(spriteName_);
}

Vec2 Image::nativeSize() const {
    SpritePtr s = sprite();
    return s ? s->worldSize() : Vec2{};
}

void Image::setNativeSize() {
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->setSizeDelta(nativeSize());
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because its comparisons are all false, so clamp would let it through.
    fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f);
}

void Image::drawWhole(Draw2D& draw, Rect r, Color tint, float opacity) const {
    SpritePtr s = sprite();
    if (!s) {
        BoxStyle b = box_;
        auto mul = [&](Color c) {
            return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        };
        b.top = mul(b.top);
        b.bottom = mul(b.bottom);
        b.outline = mul(b.outline);
        draw.box(r, b, opacity);
        return;
    }
    tint.a *= opacity;
    if (type_ == ImageType::Sliced || (type_ == ImageType::Filled && s->sliceBorder > 0)) {
        draw.spriteSliced(*s, r, tint);
        return;
    }
    // The height check avoids dividing by zero. A 200 x 100 sprite in a 300 x 100 rectangle has
    // aspect 2 against 3, so the width becomes 200 and the picture starts 50 in from the left.
    if (preserveAspect_ && s->pixelHeight() > 0 && r.h > 0) {
        float aspect = static_cast<float>(s->pixelWidth()) / s->pixelHeight();
        float w = r.w, h = r.h;
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    draw.sprite(*s, r, tint);
}

void Image::drawUi(Draw2D& draw, Rect r, const UiDrawState& state) const {
    Color tint = state.apply(color());
    if (tint.a <= 0) return;
    if (type_ != ImageType::Filled) {
        // The alpha travels as the opacity and the tint's own is set to 1, since drawWhole
        // combines the two and would otherwise fade twice.
        drawWhole(draw, r, {tint.r, tint.g, tint.b, 1}, tint.a);
        return;
    }
    if (fillAmount_ <= 0) return;
    // The whole picture cut off on the right, rather than squeezed into the filled
    // part: a painted bar keeps its rounded left end at every fill. The clip reaches
    // above and below so shadows and lips stay whole.
    draw.pushClip({r.x, r.y - 64, r.w * fillAmount_, r.h + 128});
    drawWhole(draw, r, {tint.r, tint.g, tint.b, 1}, tint.a);
    draw.popClip();
}

}  // namespace engine::ui
