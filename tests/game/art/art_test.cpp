/*
 * Checks the painted sprites from two sides: the list that paintAllArt returns, and the catalogue
 * that the game reaches by name through art and findArt. The painting is done once, in sprites(),
 * and most tests read that shared list or the catalogue. Some tests look at one sprite at a time
 * for size, pivot, slices and corners; others hold sprites against each other, such as the ball
 * looks, or a bottle and its shards. The last test paints everything again in both job modes and
 * compares the pixels with the shared list.
 */
#include "game/art/game_art.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <set>
#include <stdexcept>

#include "engine/core/jobs.h"

namespace game {
namespace {

using engine::Image;

// Painted once for the suite: the catalogue as the game sees it.
const std::vector<ArtSprite>& sprites() {
    // The lambda runs on the first call only, so whichever test asks first pays for the painting
    // and prints the time. Later calls get the same vector, and the references they hold stay good
    // for the whole run.
    static const std::vector<ArtSprite> all = [] {
        auto t0 = std::chrono::steady_clock::now();
        auto painted = paintAllArt();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::cout << "[ art ] painted " << painted.size() << " sprites in " << ms << " ms\n";
        return painted;
    }();
    return all;
}

TEST(GameArt, NamesAreUniqueAndEverySpriteIsWellFormed) {
    std::set<std::string> seen;
    for (const ArtSprite& s : sprites()) {
        EXPECT_TRUE(seen.insert(s.name).second) << "duplicate " << s.name;
        // An assertion, unlike its neighbours: an empty image ends the test here, because the
        // checks below need pixels to measure.
        ASSERT_FALSE(s.image.empty()) << s.name;
        // Four bytes per pixel, so a 100 by 50 image must hold exactly 20000 bytes. The cast comes
        // first so that the whole product is worked out in size_t.
        EXPECT_EQ(s.image.rgba.size(), static_cast<size_t>(s.image.w) * s.image.h * 4) << s.name;
        EXPECT_GT(s.size.x, 0.f) << s.name;
        EXPECT_GT(s.size.y, 0.f) << s.name;
        // The pivot is a fraction of the sprite's box, not a pixel position; both ends are
        // allowed, and y = 1 is the bottom edge.
        EXPECT_TRUE(s.pivot.x >= 0 && s.pivot.x <= 1 && s.pivot.y >= 0 && s.pivot.y <= 1) << s.name;
        // The slice margin is cut from both sides, and at least one pixel must be left between
        // them to stretch: a margin of 20 needs a width of 41 or more.
        EXPECT_LT(2 * s.sliceX, s.image.w) << s.name;
        EXPECT_LT(2 * s.sliceY, s.image.h) << s.name;
        int visible = 0;
        // Alpha is the fourth byte of a pixel, hence the start at 3 and the step of 4. The
        // comparison adds 0 or 1.
        for (size_t i = 3; i < s.image.rgba.size(); i += 4) visible += s.image.rgba[i] > 0;
        // More than a twentieth must show: a 100 by 100 sprite needs at least 501 visible pixels.
        EXPECT_GT(visible, s.image.w * s.image.h / 20) << s.name << " is nearly blank";
    }
}

TEST(GameArt, CornersAreTransparentUnlessTheSpriteFillsItsBox) {
    for (const ArtSprite& s : sprites()) {
        const Image& img = s.image;
        const int xs[] = {0, img.w - 1}, ys[] = {0, img.h - 1};
        for (int x : xs)
            for (int y : ys) {
                if (s.edgeToEdge) {
                    // Tiles and backdrops are solid at the bottom; the ground is open above its grass.
                    if (y == img.h - 1) {
                        EXPECT_EQ(img.pixel(x, y).a, 255) << s.name << " corner " << x << "," << y;
                    }
                } else {
                    EXPECT_EQ(img.pixel(x, y).a, 0) << s.name << " corner " << x << "," << y;
                }
            }
    }
}

TEST(GameArt, EveryNeededSpriteIsThere) {
    // Balls, bottles and balloons are listed through the game's own name functions, so a new look,
    // bottle or colour is demanded here without an edit. The fixed names further down have to be
    // kept by hand.
    std::vector<std::string> needed;
    for (int i = 0; i < kBallLooks; ++i) needed.push_back(ballArtName(i));
    for (const std::string& b : bottleNames()) needed.push_back(bottleArtName(b));
    for (const std::string& c : balloonColours()) {
        needed.push_back("level/balloon_" + c);
        needed.push_back("level/balloon_pop_" + c);
    }
    for (const char* n :
         {"level/shelf", "level/stone_block", "level/rolling_stone",
          "level/sling_back", "level/sling_front", "level/band", "level/pouch", "level/trajectory_dot",
          "level/touch_ring", "level/hole", "level/hole_exit", "level/windmill", "level/platform", "level/breaker",
          "level/tnt", "level/enemy", "level/explosion", "level/trail_puff", "ui/panel", "ui/panel_plain",
          "ui/ribbon", "ui/button_green", "ui/button_blue", "ui/button_orange", "ui/button_red", "ui/button_grey",
          "ui/btn_play", "ui/btn_pause", "ui/btn_retry", "ui/btn_home", "ui/btn_next", "ui/btn_close",
          "ui/btn_settings", "ui/btn_music_on", "ui/btn_music_off", "ui/btn_sound_on", "ui/btn_sound_off",
          "ui/btn_store", "ui/btn_leaderboard", "ui/btn_achievements", "ui/btn_privacy", "ui/btn_left",
          "ui/btn_right", "ui/icon_play", "ui/star_full", "ui/star_empty", "ui/lock", "ui/coin", "ui/dot_on",
          "ui/dot_off", "ui/level_tile", "ui/level_tile_locked", "ui/progress_frame", "ui/progress_fill",
          "ui/gift_box", "ui/price_tag", "ui/check", "ui/store_slot", "ui/store_slot_selected"})
        needed.push_back(n);
    // The check goes one way: a needed name that is absent fails, while a sprite that nobody
    // listed passes.
    std::set<std::string> names;
    for (const ArtSprite& s : sprites()) names.insert(s.name);
    for (const std::string& n : needed) EXPECT_TRUE(names.count(n)) << "missing " << n;
}

TEST(GameArt, BallLooksShareOneSizeAndEachLooksItsOwn) {
    std::vector<const CatalogueArt*> balls;
    for (int i = 0; i < kBallLooks; ++i) balls.push_back(&art(ballArtName(i)));
    for (const CatalogueArt* b : balls) {
        EXPECT_EQ(b->space, ArtSpace::World) << b->name;
        // Comparing with the first ball is enough to prove that they all share one size.
        EXPECT_EQ(b->size, balls[0]->size) << b->name;
        EXPECT_EQ(b->image().pixel(b->image().w / 2, b->image().h / 2).a, 255) << b->name;
    }
    // Starting j after i compares each pair once and never a ball with itself.
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const Image &a = balls[i]->image(), &b = balls[j]->image();
            int differ = 0;
            for (size_t k = 0; k < a.rgba.size(); k += 4) {
                // The bytes widen to int before the subtraction, so a negative difference survives
                // until abs. Alpha is left out. A pixel that is off by 20 in each colour sums to
                // 60 and does not count; 21 in each gives 63 and does.
                int d = std::abs(a.rgba[k] - b.rgba[k]) + std::abs(a.rgba[k + 1] - b.rgba[k + 1]) +
                        std::abs(a.rgba[k + 2] - b.rgba[k + 2]);
                differ += d > 60;
            }
            EXPECT_GT(differ, a.w * a.h / 5) << balls[i]->name << " vs " << balls[j]->name;
        }
}

// Lays a bottle's shards at their offsets and compares the coverage with the bottle.
TEST(GameArt, ShardsReassembleIntoTheirBottle) {
    for (const std::string& b : bottleNames()) {
        const CatalogueArt& bottle = art(bottleArtName(b));
        auto shards = shardArtNames(b);
        EXPECT_GE(shards.size(), 4u) << b;
        EXPECT_LE(shards.size(), 7u) << b;
        // The canvas has the bottle's own pixel size, so the two images can be compared at the
        // same x and y.
        engine::Painter canvas(bottle.image().w, bottle.image().h);
        for (const std::string& name : shards) {
            const CatalogueArt& s = art(name);
            EXPECT_EQ(s.space, ArtSpace::World) << name;
            // Finds where the shard's pivot lands on the canvas. Offsets are in metres from the
            // bottle's pivot with y pointing up, while image rows count down, so x is added and y
            // subtracted. At 100 pixels per metre, a bottle 80 wide with its pivot at 0.5 and an
            // offset of 0.1 gives 40 + 10 = 50.
            float cx = bottle.image().w * bottle.pivot.x + s.offset.x * kWorldPixelsPerMetre;
            float cy = bottle.image().h * bottle.pivot.y - s.offset.y * kWorldPixelsPerMetre;
            // The rectangle starts at the top left corner, so the shard's own pivot is taken off
            // first.
            canvas.drawImage(s.image(), {cx - s.image().w * s.pivot.x, cy - s.image().h * s.pivot.y, float(s.image().w),
                                       float(s.image().h)});
        }
        Image together = canvas.image();
        int inside = 0, wrong = 0;
        for (int y = 0; y < bottle.image().h; ++y)
            for (int x = 0; x < bottle.image().w; ++x) {
                int want = bottle.image().pixel(x, y).a, got = together.pixel(x, y).a;
                inside += want > 0;
                // Alpha may be off by 64 of 255 before a pixel counts as wrong, which leaves room
                // for soft edges. A shard that spills outside the bottle counts as well, since the
                // wanted alpha there is 0.
                wrong += std::abs(want - got) > 64;
            }
        // The limit follows the bottle's size: with 3000 covered pixels, 99 wrong ones pass and
        // 100 fail.
        EXPECT_LT(wrong, inside / 30) << b << ": " << wrong << " of " << inside << " pixels off";
    }
}

TEST(GameArt, SlingArmsStackOnOnePivot) {
    const CatalogueArt &back = art("level/sling_back"), &front = art("level/sling_front");
    EXPECT_EQ(back.size, front.size);
    EXPECT_EQ(back.pivot, front.pivot);
    EXPECT_EQ(back.pivot, (engine::Vec2{0.5f, 1}));
    // Each tie point lies on wood of the back sprite.
    for (engine::Vec2 tie : {kSlingBackTie, kSlingFrontTie}) {
        // The same conversion as for the shards: metres from the pivot, y up, become a pixel
        // column and row.
        int x = static_cast<int>(back.image().w * back.pivot.x + tie.x * kWorldPixelsPerMetre);
        int y = static_cast<int>(back.image().h * back.pivot.y - tie.y * kWorldPixelsPerMetre);
        EXPECT_EQ(back.image().pixel(x, y).a, 255) << tie.x << "," << tie.y;
    }
}

TEST(GameArt, LookupByName) {
    EXPECT_EQ(findArt("no/such/sprite"), nullptr);
    try {
        art("no/such/sprite");
        // Reached only if art returned instead of throwing; the failure is recorded and the test
        // goes on.
        ADD_FAILURE() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("no/such/sprite"), std::string::npos);
    }
    struct Case {
        // Numbers outside 0 to 9 fall back to look 0, on both sides: -1, 10 and 1000 all give
        // ball/0.
        int look;
        const char* want;
    } cases[] = {{0, "ball/0"}, {9, "ball/9"}, {-1, "ball/0"}, {10, "ball/0"}, {1000, "ball/0"}};
    for (const Case& c : cases) EXPECT_EQ(ballArtName(c.look), c.want) << c.look;
    EXPECT_TRUE(shardArtNames("B99").empty());
    EXPECT_EQ(art("ui/coin").space, ArtSpace::Ui);
}

// Painted again, on threads and one job after another (as where there are no threads):
// the same sprites, pixel for pixel, and the catalogue holds those pixels.
TEST(GameArt, PaintingIsRepeatableWithAndWithoutThreads) {
    // The job mode is a setting outside this test, so the current one is remembered and put back
    // after both paintings.
    const engine::JobMode before = engine::jobMode();
    for (engine::JobMode mode : {engine::JobMode::Parallel, engine::JobMode::Serial}) {
        engine::setJobMode(mode);
        auto again = paintAllArt();
        // Must hold before the loop, which uses one index for both lists. The order of the sprites
        // is therefore part of what has to repeat.
        ASSERT_EQ(again.size(), sprites().size());
        for (size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i].name, sprites()[i].name);
            // Compared as a plain bool, so a failure prints the sprite's name and the mode instead
            // of two whole pixel buffers.
            EXPECT_TRUE(again[i].image.rgba == sprites()[i].image.rgba)
                << again[i].name << (mode == engine::JobMode::Serial ? " serial" : " parallel");
        }
    }
    engine::setJobMode(before);
    ASSERT_EQ(artCatalogue().size(), sprites().size());
    for (const ArtSprite& s : sprites()) {
        const CatalogueArt& a = art(s.name);
        EXPECT_TRUE(a.image().rgba == s.image.rgba) << s.name;
        EXPECT_EQ(engine::SpriteLibrary::get(s.name), a.sprite) << s.name;
    }
}

}  // namespace
}  // namespace game
