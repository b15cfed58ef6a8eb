/*
 * Draws sprites, nine-sliced boxes and text through SDL, and keeps a stack of clip rectangles.
 * Textures come from the two caches, and the tint is written onto a texture right before it is
 * copied, because SDL keeps that state on the texture between draws. Callers work in logical
 * pixels: text is rasterised in device pixels and its size divided by scale_ to get back. Each
 * push or pop of a clip hands the new top of the stack to SDL.
 */
#include "engine/render/draw_2d.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

// Clamping comes before the cast because a Uint8 would wrap: 1.2 gives 306, which would be stored
// as 50. Rounding sends 0.5 to 128.
SDL_Color toSdl(Color c) {
    auto ch = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color fade(Color c, float k) {
    return {c.r, c.g, c.b, c.a * k};
}

SDL_FRect toSdl(Rect r) {
    return {r.x, r.y, r.w, r.h};
}

void setTint(SDL_Texture* t, Color c) {
    SDL_Color s = toSdl(c);
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
}

}  // namespace

// A scale of zero or less becomes 1, since text sizes and positions are divided by it.
Draw2D::Draw2D(SDL_Renderer* renderer, TextureCache& textures, TextCache& text, float scale)
    : renderer_(renderer), textures_(textures), text_(text), scale_(scale > 0 ? scale : 1) {
    // Untextured SDL_RenderGeometry calls take this blend mode too, so the feathered edges of the
    // shapes depend on it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Draw2D::sprite(const Sprite& s, Rect dst, Color tint, float angle, Vec2 centre, bool flipX,
                    bool flipY) {
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    SDL_Texture* t = textures_.get(s);
    if (!t) return;
    setTint(t, tint);
    SDL_FRect d = toSdl(dst);
    SDL_FPoint c{centre.x, centre.y};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, t, nullptr, &d);
    else
        SDL_RenderCopyExF(renderer_, t, nullptr, &d, angle, &c,
                          static_cast<SDL_RendererFlip>(flip));
}

bool Draw2D::opaque(const Sprite& s) { return textures_.opaque(s); }

void Draw2D::sprite(const Sprite& s, Rect dst, Color tint) {
    sprite(s, dst, tint, 0, {}, false, false);
}

// Cuts the texture and the box at four x and four y positions and draws the cells between
// neighbouring cuts. A sprite without a border is stretched whole by sprite().
void Draw2D::spriteSliced(const Sprite& s, Rect dst, Color tint, float borderScale, float angle,
                          Vec2 centre) {
    int b = s.sliceBorder;
    if (b <= 0) {
        sprite(s, dst, tint, angle, centre);
        return;
    }
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    SDL_Texture* t = textures_.get(s);
    if (!t) return;
    setTint(t, tint);
    // Corners shrink together when the box is smaller than two borders.
    float db = std::min({b * borderScale, dst.w * 0.5f, dst.h * 0.5f});
    // Unturned pieces meet on the device pixel grid, so no seam opens between them.
    auto snap = [&](float v) { return angle == 0 ? std::round(v * scale_) / scale_ : v; };
    // Source cuts are in texture pixels: a 64-pixel-wide sprite with b = 20 is cut at 0, 20, 44
    // and 64. The box is cut by db instead; 30 wide and 100 high at borderScale 1, it gets min(20,
    // 15, 50) = 15.
    const int sx[4] = {0, b, s.pixelWidth() - b, s.pixelWidth()};
    const int sy[4] = {0, b, s.pixelHeight() - b, s.pixelHeight()};
    // Neighbouring cells share one snapped cut. At scale 1.5 a cut at 10.3 becomes round(15.45) /
    // 1.5 = 10.
    const float dx[4] = {snap(dst.x), snap(dst.x + db), snap(dst.x + dst.w - db),
                         snap(dst.x + dst.w)};
    const float dy[4] = {snap(dst.y), snap(dst.y + db), snap(dst.y + dst.h - db),
                         snap(dst.y + dst.h)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // A sprite exactly two borders wide has a middle column of width 0, which is skipped
            // here.
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            // SDL takes the pivot relative to the piece's own corner, hence the subtraction of d
            // below: with dst.x = 100 and centre.x = 50, a piece at x = 120 gets a pivot of 30.
            if (angle == 0) {
                SDL_RenderCopyF(renderer_, t, &src, &d);
            } else {
                // Every piece turns about the same point of the whole box.
                SDL_FPoint c{dst.x + centre.x - d.x, dst.y + centre.y - d.y};
                SDL_RenderCopyExF(renderer_, t, &src, &d, angle, &c, SDL_FLIP_NONE);
            }
        }
}

int Draw2D::devicePx(float logical) const {
    return std::max(1, static_cast<int>(std::lround(logical * scale_)));
}

// Wrapping depends on wrapWidth alone; style.wrap is not consulted. The outline is not counted in
// the result.
Vec2 Draw2D::measureText(const std::string& text, const TextStyle& style, float wrapWidth) {
    int wrap = wrapWidth > 0 ? devicePx(wrapWidth) : 0;
    auto t = text_.get(text, devicePx(static_cast<float>(style.size)), 0, wrap, style.hAlign);
    return {t.w / scale_, t.h / scale_};
}

// Glyphs are rendered at the canvas's device resolution (size x scale) and drawn at
// their logical size, so text stays sharp on a canvas that is drawn larger than
// 1280 x 720.
void Draw2D::text(const std::string& str, Rect box, const TextStyle& style, float opacity) {
    if (str.empty() || opacity <= 0 || style.size <= 0) return;
    const float s = scale_;
    // A wrap of 0 means one unbroken line, so a wrapped box without width is treated as one pixel
    // wide instead.
    int wrap = style.wrap ? devicePx(std::max(box.w, 1.f)) : 0;
    int px = devicePx(static_cast<float>(style.size));
    auto fill = text_.get(str, px, 0, wrap, style.hAlign);
    if (!fill.texture) return;
    // The outline sticks out on both sides, so it counts twice.
    float needed = fill.w / s + 2.f * style.outlineWidth;
    // A 292-wide line with outline 4 needs 300; in a 200-wide box at px = 32 it is rasterised
    // again at floor(32 * 200 / 300) = 21. The size stops at 8 logical pixels, so a very long line
    // can still overflow.
    if (style.shrinkToFit && !style.wrap && box.w > 0 && needed > box.w) {
        px = std::max(devicePx(8), static_cast<int>(std::floor(px * box.w / needed)));
        fill = text_.get(str, px, 0, wrap, style.hAlign);
        if (!fill.texture) return;
    }
    // The outline shrinks with the glyphs.
    int outline = 0;
    // px is in device pixels, so this ratio also carries the scale: outline 4 at size 32 shrunk to
    // px = 21 gives round(2.625) = 3.
    if (style.outlineWidth > 0)
        outline = std::max(1, static_cast<int>(std::lround(style.outlineWidth *
                                                           static_cast<float>(px) / style.size)));
    const float fw = fill.w / s, fh = fill.h / s, ol = outline / s;
    float x = box.x, y = box.y;
    if (style.hAlign == HAlign::Center) x += (box.w - fw) * 0.5f;
    if (style.hAlign == HAlign::Right) x += box.w - fw - ol;
    if (style.hAlign == HAlign::Left) x += ol;
    if (style.vAlign == VAlign::Middle) y += (box.h - fh) * 0.5f;
    if (style.vAlign == VAlign::Bottom) y += box.h - fh;
    // On the device pixel grid, so glyph texels map one to one.
    x = std::round(x * s) / s;
    y = std::round(y * s) / s;

    auto blit = [&](const TextCache::Texture& t, float atX, float atY, Color c) {
        setTint(t.texture, c);
        SDL_FRect d{atX, atY, t.w / s, t.h / s};
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &d);
    };
    bool shadow = (style.shadowOffset.x != 0 || style.shadowOffset.y != 0) && style.shadow.a > 0;
    Vec2 so = style.shadowOffset;
    // Drawn back to front: shadow, outline, glyphs. With an outline the shadow is cast by the
    // wider ring texture, which starts ol further left and up so that it surrounds the fill.
    if (outline > 0) {
        auto ring = text_.get(str, px, outline, wrap, style.hAlign);
        if (ring.texture) {
            if (shadow) blit(ring, x - ol + so.x, y - ol + so.y, fade(style.shadow, opacity));
            blit(ring, x - ol, y - ol, fade(style.outline, opacity));
        }
    } else if (shadow) {
        blit(fill, x + so.x, y + so.y, fade(style.shadow, opacity));
    }
    blit(fill, x, y, fade(style.color, opacity));
}

// Stores the intersection, not r itself, so popping restores the outer clip without recomputing
// it. Inside {0, 0, 100, 100}, pushing {80, 50, 50, 100} stores {80, 50, 20, 50}; rectangles that
// don't meet get a size of 0.
void Draw2D::pushClip(Rect r) {
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
    }
    clips_.push_back(r);
    applyClip();
}

// Popping an empty stack is harmless and leaves clipping off.
void Draw2D::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Draw2D::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // Rounds outwards to whole units, so a partly covered edge stays visible: 10.4 to 20.2 becomes
    // 10 to 21.
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    // SDL treats an empty clip rectangle as no clipping at all; keep one pixel off-screen.
    if (x1 <= x0 || y1 <= y0) {
        x0 = -2;
        y0 = -2;
        x1 = y1 = -1;
    }
    SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &c);
}

}  // namespace engine
