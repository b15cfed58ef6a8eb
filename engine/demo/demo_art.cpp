// The demo's sprites, painted at the camera's default 72 pixels per world unit so every
// sprite is drawn at its size in the world without scaling.
#include "engine/demo/demo_scene.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace engine::demo {
namespace {

// At this density a 72 pixel ball is one world unit across, which matches the 0.5 collider radius
// the scene gives it. The image sizes and the collider sizes have to be changed together.
constexpr float kPpu = 72;
constexpr Color kInk = Color::rgb(38, 34, 60);

Image ball(Color light, Color dark, int size) {
    // The disc stops 2 pixels short of the image edge. For size 72, c is 36 and r is 34.
    const float c = size / 2.0f, r = c - 2;
    Painter p(size, size);
    p.dropShadow(circle({c, c}, r - 2), {0, 3}, 3, Color::rgb(0, 0, 0, 90));
    p.fill(circle({c, c}, r), kInk);
    // Painted over the ink disc but 3 pixels smaller, so the ink is left as an outline. The
    // gradient's centre lies up and left of the middle, which puts the light side there.
    p.fill(circle({c, c}, r - 3), Paint::radial({c * 0.75f, c * 0.7f}, r * 1.3f, light, dark));
    p.highlight({c * 0.72f, c * 0.62f}, r * 0.32f, r * 0.2f, -30, 0.75f);
    return p.image();
}

Image board(int w, int h, Color top, Color bottom, float corner) {
    Painter p(w, h);
    const Rect all{0, 0, float(w), float(h)};
    p.fill(roundRect(all, corner), kInk);
    // Inset by 3 pixels on each side, hence the 6 off width and height, so the ink below shows as
    // a border.
    p.fill(roundRect({3, 3, w - 6.0f, h - 6.0f}, corner - 2),
           Paint::linear({0, 0}, {0, float(h)}, top, bottom));
    p.grain(roundRect({3, 3, w - 6.0f, h - 6.0f}, corner - 2), 0.06f, 5, 7);
    return p.image();
}

Image crate(int size) {
    Painter p(size, size);
    const float s = float(size);
    p.fill(roundRect({0, 0, s, s}, 8), kInk);
    p.fill(roundRect({4, 4, s - 8, s - 8}, 6),
           Paint::linear({0, 0}, {0, s}, Color::rgb(236, 170, 92), Color::rgb(190, 118, 52)));
    p.fill(roundRectOutline({12, 12, s - 24, s - 24}, 4, 5), Color::rgb(150, 88, 36));
    const Vec2 diagonal[] = {{16, s - 16}, {s - 16, 16}};
    // Painted last, so the diagonal brace lies over the inner frame.
    p.fill(stroke(diagonal, 7), Color::rgb(150, 88, 36));
    return p.image();
}

Image ground(int w, int h) {
    Painter p(w, h);
    p.fill(roundRect({0, 0, float(w), float(h)}, 0),
           Paint::linear({0, 0}, {0, float(h)}, Color::rgb(150, 104, 62), Color::rgb(104, 68, 38)));
    p.grain(roundRect({0, 0, float(w), float(h)}, 0), 0.1f, 6, 3);
    // The grass covers the top 16 pixels after the grain is painted, so the grain shows in the
    // soil only.
    p.fill(roundRect({0, 0, float(w), 16}, 0),
           Paint::linear({0, 0}, {0, 16}, Color::rgb(150, 226, 88), Color::rgb(92, 176, 52)));
    return p.image();
}

Image goal(int w, int h) {
    Painter p(w, h);
    const Rect all{0, 0, float(w), float(h)};
    // The low alpha lets the background show through the goal area, while the outline is nearly
    // opaque.
    p.fill(roundRect(all, 18), Color::rgb(255, 214, 64, 70));
    p.fill(roundRectOutline(all, 18, 5), Color::rgb(255, 190, 30, 230));
    return p.image();
}

}  // namespace

void paintDemoArt() {
    // The ball is registered first and stands for the whole set: if it is there, nothing is
    // painted again.
    if (SpriteLibrary::has("demo/ball")) return;
    SpriteLibrary::add("demo/ball", ball(Color::rgb(255, 132, 118), Color::rgb(186, 28, 52), 72),
                       kPpu);
    SpriteLibrary::add("demo/drop", ball(Color::rgb(140, 200, 255), Color::rgb(30, 84, 190), 72),
                       kPpu);
    // 58 pixels are about 0.8 units, to suit the puck's collider radius of 0.4.
    SpriteLibrary::add("demo/puck", ball(Color::rgb(190, 255, 160), Color::rgb(40, 140, 60), 58),
                       kPpu);
    SpriteLibrary::add("demo/crate", crate(72), kPpu);
    SpriteLibrary::add("demo/shelf",
                       board(216, 22, Color::rgb(214, 156, 96), Color::rgb(158, 98, 50), 8), kPpu);
    SpriteLibrary::add(
        "demo/wall", board(29, 360, Color::rgb(170, 176, 196), Color::rgb(120, 126, 150), 8), kPpu);
    SpriteLibrary::add("demo/ground", ground(1296, 72), kPpu);
    SpriteLibrary::add("demo/goal", goal(374, 252), kPpu);
}

}  // namespace engine::demo
