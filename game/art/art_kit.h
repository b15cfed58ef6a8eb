#pragma once
// Shared brushes of the art files: one look (dark tinted outlines, top-left light,
// glossy highlights, soft contact shadows) for every sprite of the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "game/art/game_art.h"

namespace game::artkit {

using engine::Color;
using engine::Mask;
using engine::Paint;
using engine::Painter;
using engine::Rect;
using engine::Vec2;
using engine::Image;

Color hex(uint32_t rgb, float alpha = 1);
// A deep tone of `c` for its outline: darker and a little more saturated.
Color outlineOf(Color c);

// Sprite makers: world size follows from kWorldPixelsPerMetre, UI size is the pixel size.
ArtSprite worldSprite(std::string name, const Painter& p, Vec2 pivot = {0.5f, 0.5f});
ArtSprite uiSprite(std::string name, const Painter& p, Vec2 pivot = {0.5f, 0.5f});

// A mask from any coverage function over the given box, sampled at pixel centres.
Mask maskFrom(Rect box, const std::function<float(Vec2)>& coverage);
// The whole canvas as a mask.
Mask everything(const Painter& p);

// Light from the top left on a round body: soft core light, shadow towards the bottom
// right, a darker rim and a bounce light at the bottom. Paints only inside `body`.
void sphereShade(Painter& p, const Mask& body, Vec2 centre, float radius, float strength = 1);
// The glossy shine of a round body: a soft oval at the upper left and a small hard glint.
void sphereShine(Painter& p, Vec2 centre, float radius, float alpha = 0.8f);
// Outlines everything painted so far by `width` px, under it.
void outlineAll(Painter& p, float width, Color color);
// A soft shadow of everything painted so far, under it.
void shadowAll(Painter& p, Vec2 offset, float sigma, Color color);
// A four-pointed twinkle.
void sparkle(Painter& p, Vec2 centre, float size, float alpha = 1);

// A band of the given width around a circle from angle a0 to a1 (degrees, clockwise on
// screen from the +x axis), for arcs and arrows.
std::vector<Vec2> arcBand(Vec2 centre, float radius, float width, float a0, float a1, int segments = 32);
// A limb of varying width along a centre line (wood, blades).
std::vector<Vec2> taperedBand(const std::vector<Vec2>& line, float startWidth, float endWidth);

}  // namespace game::artkit
