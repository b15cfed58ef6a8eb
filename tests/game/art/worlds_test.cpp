// The eight worlds: which levels play in which, and that each has its own scenery in the
// art catalogue, fit to be drawn the way the level and the map draw it.
#include "game/art/worlds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/art/game_art.h"

namespace game {
namespace {

using engine::Image;

TEST(Worlds, EachMapPageOfTenLevelsIsOneWorld) {
    struct Case {
        int level, world;
    } cases[] = {{1, 1},
                 {10, 1},
                 {11, 2},
                 {20, 2},
                 {21, 3},
                 {40, 4},
                 {41, 5},
                 {55, 6},
                 {61, 7},
                 {70, 7},
                 {71, 8},
                 {80, 8},
                 // Levels made in code and numbers past the map keep to the nearest world.
                 {0, 1},
                 {-12, 1},
                 {81, 8},
                 {1000, 8}};
    for (const Case& c : cases) EXPECT_EQ(worldOfLevel(c.level), c.world) << "level " << c.level;
    EXPECT_EQ(worldScenery(0).name, worldScenery(1).name);
    EXPECT_EQ(worldScenery(9).name, worldScenery(kWorlds).name);
}

// Share of pixels whose colour differs clearly between two images of one size.
double differingShare(const Image& a, const Image& b) {
    size_t differ = 0;
    for (size_t k = 0; k < a.rgba.size(); k += 4) {
        int d = std::abs(a.rgba[k] - b.rgba[k]) + std::abs(a.rgba[k + 1] - b.rgba[k + 1]) +
                std::abs(a.rgba[k + 2] - b.rgba[k + 2]);
        differ += d > 60;
    }
    return static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
}

TEST(Worlds, EveryWorldHasItsOwnBackdropGroundAndProps) {
    std::set<std::string> names;
    for (int w = 1; w <= kWorlds; ++w) {
        const WorldScenery& world = worldScenery(w);
        SCOPED_TRACE(world.name);
        EXPECT_TRUE(names.insert(world.name).second) << "two worlds named " << world.name;

        const CatalogueArt& sky = art(world.backdrop);
        EXPECT_EQ(sky.space, ArtSpace::Ui);
        EXPECT_EQ(sky.size, (engine::Vec2{1280, 720})) << "covers the UI canvas";
        EXPECT_TRUE(sky.edgeToEdge);
        for (int x : {0, sky.image().w - 1})
            for (int y : {0, sky.image().h - 1})
                EXPECT_EQ(sky.image().pixel(x, y).a, 255) << "opaque to its corners";

        const CatalogueArt& ground = art(world.ground);
        const CatalogueArt& meadow = art(worldScenery(1).ground);
        EXPECT_EQ(ground.space, ArtSpace::World);
        EXPECT_EQ(ground.size, meadow.size) << "every world's floor is laid with tiles of one size";
        EXPECT_EQ(ground.pivot, meadow.pivot) << "and stands at one floor line";

        ASSERT_FALSE(world.props.empty());
        for (const std::string& name : world.props) {
            const CatalogueArt& prop = art(name);
            EXPECT_EQ(prop.space, ArtSpace::World) << name;
            EXPECT_EQ(prop.pivot, (engine::Vec2{0.5f, 1})) << name << " stands on its foot";
            EXPECT_LE(prop.size.y, 3.f) << name << " stays below where the pieces fly";
            EXPECT_LE(prop.size.x, 2.f) << name;
        }
    }
}

TEST(Worlds, NoTwoWorldsLookAlike) {
    for (int a = 1; a <= kWorlds; ++a)
        for (int b = a + 1; b <= kWorlds; ++b) {
            const WorldScenery &wa = worldScenery(a), &wb = worldScenery(b);
            EXPECT_GT(differingShare(art(wa.backdrop).image(), art(wb.backdrop).image()), 0.3)
                << wa.name << " vs " << wb.name << " backdrops";
            // Most of a tile is the soil under the surface, and soils are alike.
            EXPECT_GT(differingShare(art(wa.ground).image(), art(wb.ground).image()), 0.15)
                << wa.name << " vs " << wb.name << " ground";
        }
}

// The level lays the ground tiles side by side: the last column of a tile must carry on
// into the first one of the next as smoothly as neighbouring columns inside the tile.
TEST(Worlds, GroundTilesJoinWithoutASeam) {
    auto columnStep = [](const Image& img, int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < img.h; ++y) {
            Image::Rgba8 a = img.pixel(x0, y), b = img.pixel(x1, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
        }
        return sum / img.h;
    };
    for (int w = 1; w <= kWorlds; ++w) {
        const Image& tile = art(worldScenery(w).ground).image();
        double inside = 0;
        for (int x = 1; x < tile.w; ++x) inside += columnStep(tile, x - 1, x);
        inside /= tile.w - 1;
        EXPECT_LT(columnStep(tile, tile.w - 1, 0), 4 * inside + 8) << worldScenery(w).name;
    }
}

}  // namespace
}  // namespace game
