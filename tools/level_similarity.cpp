/*
 * Compares level layouts by reducing each level to a flat list of kinds and positions and pairing
 * up the pieces of two lists that nearly coincide. The pairwise ranking is built on that score,
 * while the letter summary and the object count read the level definition directly. Nothing is
 * kept between calls.
 */
#include "tools/level_similarity.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tools {
namespace {

struct Piece {
    char kind;
    engine::Vec2 at;
};

// Enemies, TNTs and the map yield no piece, so levels that differ only in those score 1. A bottle
// with any tag other than NBottle is filed as 'B'.
std::vector<Piece> pieces(const game::LevelDef& d) {
    std::vector<Piece> out;
    for (const auto& p : d.bottles) out.push_back({p.tag == "NBottle" ? 'N' : 'B', p.position});
    for (const auto& p : d.shelves) out.push_back({'S', p.position});
    for (const auto& p : d.stones) out.push_back({'T', p.position});
    for (const auto& p : d.rollingStones) out.push_back({'R', p.position});
    for (const auto& p : d.balloons) out.push_back({'L', p.position});
    for (const auto& p : d.holes) out.push_back({'H', p.position});
    for (const auto& p : d.windmills) out.push_back({'W', p.position});
    for (const auto& p : d.movers) out.push_back({'M', p.position});
    return out;
}

}  // namespace

double layoutSimilarity(const game::LevelDef& a, const game::LevelDef& b) {
    const std::vector<Piece> pa = pieces(a), pb = pieces(b);
    // Avoids dividing zero by zero below. If just one level is empty, there are no matches and the
    // score is 0.
    if (pa.empty() && pb.empty()) return 1;
    // Every close pair of the same kind, nearest first; each piece matched once.
    std::vector<std::tuple<float, size_t, size_t>> close;
    for (size_t i = 0; i < pa.size(); ++i)
        for (size_t j = 0; j < pb.size(); ++j) {
            if (pa[i].kind != pb[j].kind) continue;
            const float d = std::hypot(pa[i].at.x - pb[j].at.x, pa[i].at.y - pb[j].at.y);
            if (d <= kSamePlace) close.emplace_back(d, i, j);
        }
    // Tuples sort by distance, then by the two indices, so equal distances are settled the same
    // way each time.
    std::sort(close.begin(), close.end());
    std::vector<bool> usedA(pa.size()), usedB(pb.size());
    int matches = 0;
    for (const auto& [d, i, j] : close) {
        // A nearer pair has already claimed one of these pieces. If one piece of a has partners
        // 0.1 and 0.5 away, it takes the first and leaves the second free for another.
        if (usedA[i] || usedB[j]) continue;
        usedA[i] = usedB[j] = true;
        ++matches;
    }
    // With 10 and 8 pieces and 6 matches this is 12 / 18, about 0.67, just under kMostSimilar.
    return 2.0 * matches / static_cast<double>(pa.size() + pb.size());
}

std::vector<SimilarPair> similarPairs(const std::vector<const game::LevelDef*>& levels) {
    std::vector<SimilarPair> out;
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j)
            out.push_back({levels[i]->number, levels[j]->number, layoutSimilarity(*levels[i], *levels[j])});
    // Stable, so pairs with equal scores stay in the order of the input levels.
    std::stable_sort(out.begin(), out.end(),
                     [](const SimilarPair& x, const SimilarPair& y) { return x.similarity > y.similarity; });
    return out;
}

// The string has nine fixed positions, with a dot for an absent kind, so strings line up in a
// table. Shelves and ordinary bottles alone give "S......B.".
std::string piecesUsed(const game::LevelDef& d) {
    std::string s;
    const auto add = [&](bool used, char c) { s += used ? c : '.'; };
    add(!d.shelves.empty(), 'S');
    add(!d.stones.empty(), 'T');
    add(!d.rollingStones.empty(), 'R');
    add(!d.balloons.empty(), 'L');
    add(!d.holes.empty(), 'H');
    add(!d.windmills.empty(), 'W');
    add(!d.movers.empty(), 'M');
    add(std::any_of(d.bottles.begin(), d.bottles.end(), [](const auto& b) { return b.tag != "NBottle"; }), 'B');
    add(std::any_of(d.bottles.begin(), d.bottles.end(), [](const auto& b) { return b.tag == "NBottle"; }), 'N');
    return s;
}

int objectCount(const game::LevelDef& d) {
    // Wider than pieces(): breakers, enemies and TNTs count too, and a map adds one.
    return static_cast<int>(d.bottles.size() + d.shelves.size() + d.breakers.size() + d.stones.size() +
                            d.rollingStones.size() + d.balloons.size() + d.holes.size() + d.windmills.size() +
                            d.movers.size() + d.enemies.size() + d.tnts.size() + (d.map ? 1 : 0));
}

}  // namespace tools
