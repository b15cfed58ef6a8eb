#pragma once
// The art files, one per theme; game_art.cpp paints the parts side by side and puts
// their sprites together in this order.
#include <vector>

#include "game/art/game_art.h"

namespace game::artparts {

void paintBalls(std::vector<ArtSprite>& out);    // ball/0 .. ball/9
void paintBottles(std::vector<ArtSprite>& out);  // bottle/Bn and their shards
// The eight worlds' scenery (worlds.h), backdrop, ground and props of each world in turn:
// two jobs of four worlds, so no more than two backdrop canvases are held at once.
void paintDaylightWorlds(std::vector<ArtSprite>& out);  // meadow, beach, desert, snow
void paintDimWorlds(std::vector<ArtSprite>& out);       // forest at dusk, night city, caves, volcano
void paintScenery(std::vector<ArtSprite>& out);  // shelf, stones, slingshot, aim marks
void paintProps(std::vector<ArtSprite>& out);    // balloons, holes, windmill, movers, breaker, TNT, enemy, effects
void paintPanels(std::vector<ArtSprite>& out);   // panels and the title ribbon
void paintButtons(std::vector<ArtSprite>& out);  // buttons, round icon buttons, icons
void paintUiBits(std::vector<ArtSprite>& out);   // stars, coin, lock, dots, level tiles, bars, gift, tags

}  // namespace game::artparts
