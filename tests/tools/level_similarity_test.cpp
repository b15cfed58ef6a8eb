// The layout similarity the level checker fails on: pieces of the same kind in nearly
// the same place, each matched once, the breaker strip left out.
#include "tools/level_similarity.h"

#include <gtest/gtest.h>

#include "game/scenes/pieces/bottle.h"
#include "game/scenes/pieces/breaker.h"
#include "game/scenes/pieces/shelf.h"

namespace {

game::LevelDef level(int number, std::vector<game::ShelfDef> shelves, std::vector<game::BottleDef> bottles = {}) {
    game::LevelDef d;
    d.number = number;
    d.of<game::ShelfDef>() = std::move(shelves);
    d.of<game::BottleDef>() = std::move(bottles);
    // Every level gets this same strip, so a similarity that counted it would show: an empty level
    // against `a` would score 2 x 1 / (4 + 1) = 0.4 instead of 0.
    d.of<game::BreakerDef>() = {game::BreakerDef{0, {3.f, -0.75f}, 11.4f}};
    return d;
}

game::BottleDef bottle(float x, float y, const char* tag = "Bottle") {
    game::BottleDef b;
    b.name = "B1";
    b.tag = tag;
    b.position = {x, y};
    return b;
}

TEST(LevelSimilarity, SameKindsInNearlyTheSamePlacesMatchOnce) {
    const game::LevelDef a = level(1, {{0, {1.f, 1.f}}}, {bottle(1.f, 1.1f), bottle(2.4f, 1.1f)});
    struct Case {
        const char* what;
        game::LevelDef b;
        // Twice the matched pieces over the pieces of both levels, strip excluded. With only the
        // shelf matched out of three pieces each, that is 2 x 1 / (3 + 3) = 2/6.
        double similarity;
    };
    // The cases bracket the tolerance: bottles 0.5 m apart match, while the one at 1.2 must not
    // reach the one at 2.4.
    const Case cases[] = {
        {"the same layout", a, 1.0},
        {"moved by half a metre", level(2, {{0, {1.5f, 1.f}}}, {bottle(1.5f, 1.1f), bottle(2.9f, 1.1f)}), 1.0},
        {"moved by three metres", level(2, {{0, {4.f, 1.f}}}, {bottle(4.f, 1.1f), bottle(5.4f, 1.1f)}), 0.0},
        {"the other kind of bottle", level(2, {{0, {1.f, 1.f}}}, {bottle(1.f, 1.1f, "NBottle"), bottle(2.4f, 1.1f, "NBottle")}),
         2.0 / 6},
        {"one of the two bottles", level(2, {{0, {1.f, 1.f}}}, {bottle(1.3f, 1.1f)}), 4.0 / 5},
        // Both bottles here are near the first of `a`: only one of them matches it.
        {"two bottles by one", level(2, {{0, {1.f, 1.f}}}, {bottle(0.8f, 1.1f), bottle(1.2f, 1.1f)}), 4.0 / 6},
        {"nothing but the breaker", level(2, {}), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked in both orders, since a pairing that starts from the other level's pieces must
        // not change the score.
        EXPECT_DOUBLE_EQ(tools::layoutSimilarity(a, c.b), c.similarity);
        EXPECT_DOUBLE_EQ(tools::layoutSimilarity(c.b, a), c.similarity);
    }
}

TEST(LevelSimilarity, PairsComeMostAlikeFirstAndPiecesAreNamedByLetter) {
    const game::LevelDef a = level(1, {{0, {1.f, 1.f}}}, {bottle(1.f, 1.1f)});
    const game::LevelDef b = level(2, {{0, {1.2f, 1.f}}}, {bottle(5.f, 1.1f, "NBottle")});
    const game::LevelDef c = level(3, {{0, {1.1f, 1.f}}}, {bottle(1.1f, 1.1f)});
    const std::vector<tools::SimilarPair> pairs = tools::similarPairs({&a, &b, &c});
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].a, 1);
    EXPECT_EQ(pairs[0].b, 3);
    EXPECT_DOUBLE_EQ(pairs[0].similarity, 1.0);
    // Both pairs with level 2 tie here: the shelves match and the bottles differ in kind, 2 x 1 /
    // (2 + 2). Which of them comes second is left open.
    EXPECT_DOUBLE_EQ(pairs[2].similarity, 0.5);
    EXPECT_EQ(tools::piecesUsed(a), "B.S......");
    EXPECT_EQ(tools::piecesUsed(b), ".NS......");
    // Unlike the similarity, this count takes in the breaker: shelf, bottle and strip.
    EXPECT_EQ(tools::objectCount(a), 3);
}

}  // namespace
