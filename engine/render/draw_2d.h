#pragma once
// Immediate drawing on the logical 1280 x 720 canvas (pixels, origin top left, y down):
// soft shapes, sprites and text. World renderers and UI widgets draw through it; it is
// handed out by the Renderer during a frame and is only valid inside that frame.
//
// Shapes are triangle meshes (SDL_RenderGeometry) with per-vertex colour, so gradients
// cost nothing extra, and every edge gets a feather ring that fades to transparent:
// that is the anti-aliasing (about one pixel wide by default) and, made wider, the soft
// drop shadows. Colours are straight alpha, 0..1 per channel.
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;

namespace engine {

struct Sprite;
class TextureCache;
class TextCache;

// A rounded box the way casual games draw panels and buttons: a drop shadow, an optional
// darker lip under the face (the 3D button edge), a vertical gradient face, a glossy
// sheen on its upper half and an outline around it all. Everything but the shadow stays
// inside the box's rectangle, so what is drawn is what is tapped.
struct BoxStyle {
    Color top = Color::white();
    Color bottom = Color::white();
    float radius = 0;
    float outlineWidth = 0;
    Color outline{0, 0, 0, 1};
    float shadowBlur = 0;  // 0: no shadow
    Vec2 shadowOffset{0, 0};
    Color shadow{0, 0, 0, 0.35f};
    float lip = 0;    // height in pixels of the darker edge below the face
    float gloss = 0;  // 0..1 strength of the sheen
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int size = 32;  // pixel height of the font
    Color color = Color::white();
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    int outlineWidth = 0;  // pixels of outline around every glyph, for titles over art
    Color outline{0, 0, 0, 1};
    Vec2 shadowOffset{0, 0};  // (0, 0): no shadow
    Color shadow{0, 0, 0, 0.45f};
    bool wrap = false;        // break lines at the box width
    bool shrinkToFit = true;  // a line wider than the box is drawn smaller to fit
};

class Draw2D {
  public:
    // scale: device pixels of the render target per logical pixel (the renderer has
    // already set it as SDL's render scale; text needs it to rasterise sharply).
    Draw2D(SDL_Renderer* renderer, TextureCache& textures, TextCache& text, float scale = 1);

    SDL_Renderer* sdl() const { return renderer_; }
    float scale() const { return scale_; }

    void clear(Color c);
    void fillRect(Rect r, Color c);
    void gradientRect(Rect r, Color top, Color bottom);
    // A rounded rectangle with a vertical gradient; radius is clamped to half the
    // shorter side.
    void roundRect(Rect r, float radius, Color top, Color bottom, float feather = 1);
    // A band of `width` just inside the rounded rectangle's edge.
    void roundRectOutline(Rect r, float radius, float width, Color c, float feather = 1);
    // A soft blurred copy of the rounded rectangle: `blur` pixels of fade across its edge.
    void softShadow(Rect r, float radius, float blur, Color c);
    void box(Rect r, const BoxStyle& style, float opacity = 1);
    void circle(Vec2 centre, float radius, Color c, float feather = 1);
    // A thick polyline with round joins and caps; width and colour run from start to end.
    // Opaque lines are seamless; a translucent one shows its joins a little stronger.
    void polyline(std::span<const Vec2> points, float startWidth, float endWidth, Color start,
                  Color end);
    void polyline(std::span<const Vec2> points, float width, Color c) {
        polyline(points, width, width, c, c);
    }

    // Draws the sprite stretched over dst, rotated clockwise on screen by `angle`
    // degrees about `centre` (relative to dst's top-left corner), mirrored as asked.
    void sprite(const Sprite& s, Rect dst, Color tint, float angle, Vec2 centre, bool flipX = false,
                bool flipY = false);
    void sprite(const Sprite& s, Rect dst, Color tint = Color::white());
    // Nine-slice: corners keep their size (scaled by borderScale), edges and middle stretch.
    // Turned as sprite() turns; not mirrored.
    void spriteSliced(const Sprite& s, Rect dst, Color tint = Color::white(), float borderScale = 1,
                      float angle = 0, Vec2 centre = {});
    // Every pixel of the sprite's texture is opaque (false when it has none).
    bool opaque(const Sprite& s);

    // Size the text takes at the style's size (before any shrinking to fit).
    Vec2 measureText(const std::string& text, const TextStyle& style, float wrapWidth = 0);
    // Draws the text aligned inside box.
    void text(const std::string& text, Rect box, const TextStyle& style, float opacity = 1);

    // Restricts drawing to r (intersected with the current clip) until the matching pop.
    void pushClip(Rect r);
    void popClip();

  private:
    void applyClip();
    int devicePx(float logical) const;

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    TextCache& text_;
    float scale_;
    std::vector<Rect> clips_;
};

}  // namespace engine
