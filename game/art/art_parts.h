#pragma once
// The art files, one per theme; game_art.cpp paints the parts side by side and puts
// their sprites together in this order.
#include <vector>

#include "game/art/game_art.h"

namespace game::artparts {

void paintBalls(std::vector<ArtSprite>& out);    // ball/0 .. ball/9
void paintBottles(std::vector<ArtSprite>& out);  // bottle/Bn and their shards
// The eight worlds' scenery (worlds.h): backdrop, ground and props of one world each.
void paintMeadow(std::vector<ArtSprite>& out);
void paintBeach(std::vector<ArtSprite>& out);
void paintDesert(std::vector<ArtSprite>& out);
void paintSnow(std::vector<ArtSprite>& out);
void paintForest(std::vector<ArtSprite>& out);
void paintCity(std::vector<ArtSprite>& out);
void paintCaves(std::vector<ArtSprite>& out);
void paintVolcano(std::vector<ArtSprite>& out);
void paintScenery(std::vector<ArtSprite>& out);  // shelf, stones, slingshot, aim marks
void paintProps(std::vector<ArtSprite>& out);    // balloons, holes, windmill, movers, breaker, TNT, enemy, effects
void paintPanels(std::vector<ArtSprite>& out);   // panels and the title ribbon
void paintButtons(std::vector<ArtSprite>& out);  // buttons, round icon buttons, icons
void paintUiBits(std::vector<ArtSprite>& out);   // stars, coin, lock, dots, level tiles, bars, gift, tags

}  // namespace game::artparts
