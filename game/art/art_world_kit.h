#pragma once
// Brushes of the eight worlds' scenery (worlds.h), shared by art_worlds_day.cpp and
// art_worlds_dark.cpp. Backdrops are painted on a 640 x 360 canvas (half the UI canvas:
// a quarter of the pixels, and the far distance is soft anyway); ground tiles are
// 256 px wide and repeat side by side; props are painted at kPropPixelsPerMetre.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/art/art_kit.h"
#include "game/art/worlds.h"

namespace game::artparts::worldkit {

using namespace artkit;

inline constexpr int kSkyW = 640, kSkyH = 360;
inline constexpr int kGroundW = 256, kGroundH = 160;
// Where the tile's walkable surface is, from its top: the level's floor line.
inline constexpr float kGroundSurface = 14;
// Props sit behind the pieces and need less detail than they do.
inline constexpr float kPropPixelsPerMetre = 96;
inline constexpr float kTau = 6.2831853f;

// The same number in 0..1 for the same (i, seed) on every machine.
float hash01(uint32_t i, uint32_t seed);

// A silhouette across the canvas: the outline y = base + height(x), filled down to the
// bottom edge.
std::vector<Vec2> ridge(float w, float h, float base, const std::function<float(float)>& height,
                        float step = 4);
// Height of a ridge at x, for things that stand on it.
inline float on(float base, const std::function<float(float)>& height, float x) { return base + height(x); }

// A round-topped cloud about 200 * s px wide with a flat belly.
void cloud(Painter& p, Vec2 c, float s, Color top, Color belly, Color shadow);
// Points of light over `area`, brighter the larger; with `twinkle` the brightest few
// get a soft halo.
void starField(Painter& p, Rect area, int count, uint32_t seed, Color c, float maxRadius,
               bool twinkle = true);
// The whole canvas in a vertical gradient that reaches its last stop at `bottom`.
void sky(Painter& p, std::vector<engine::GradientStop> stops, float bottom = kSkyH);
// A disc with a soft halo: sun or moon.
void glowDisc(Painter& p, Vec2 c, float r, Color core, Color edge, Color halo, float haloRadius);
// A band from y0 to y1 that fades in from transparent to `c`: haze along the horizon.
void haze(Painter& p, float y0, float y1, Color c);
// Thin wavy lines across a ground tile's body at the given depths.
void strata(Painter& p, const std::vector<float>& depths, Color c, float width = 3);
// A light edge along the top of the tile's surface layer.
void surfaceLip(Painter& p, const Mask& top, Color c, float width = 4);

// A periodic wave along a 256 px tile: a sine of `a` with 4 periods and `b` with 9.
float tileWave(float x, float a, float b, float phase);
// The top layer of a ground tile (grass, sand, snow) between its jagged top and its
// wavy foot, and the body under it (soil, rock), as two masks.
struct GroundLayers {
    Mask body, top;
};
GroundLayers groundLayers(float topThickness, float roughness);
// Small stones in the body, repeated across the tile's seam.
struct Pebble {
    float x, y, rx, ry;
    uint32_t tone;
};
void pebbles(Painter& p, const std::vector<Pebble>& stones, Color shadow);

// Paints one sprite after the other into `out`.
using Painting = ArtSprite (*)();
void paintInOrder(std::vector<ArtSprite>& out, std::initializer_list<Painting> paintings);

// The sprites, named after the world's scenery table.
ArtSprite backdropSprite(int world, const Painter& p);
ArtSprite groundSprite(int world, const Painter& p);
// Pivot at the middle of the bottom edge: props stand on the floor line.
ArtSprite propSprite(int world, int index, const Painter& p);

}  // namespace game::artparts::worldkit
