/*
 * Scores level layouts against each other by greedy matching of their piece marks, and summarises
 * what a level is made of. similarPairs() runs layoutSimilarity() over each unordered pair, while
 * piecesUsed() reads the same marks; objectCount() goes to the game's own count instead. Nothing
 * is kept between calls.
 */
#include "tools/level_similarity.h"

#include "game/scenes/piece_kinds.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tools {
namespace {

using Piece = game::PieceMark;

// Each kind's marks (piece_kinds.h); kinds without a mark, as the breaker strip, are left out.
std::vector<Piece> pieces(const game::LevelDef& d) { return game::pieceMarks(d); }

}  // namespace

double layoutSimilarity(const game::LevelDef& a, const game::LevelDef& b) {
    const std::vector<Piece> pa = pieces(a), pb = pieces(b);
    // Two levels without marks count as alike; this also keeps the division below from being 0 /
    // 0.
    if (pa.empty() && pb.empty()) return 1;
    // Every close pair of the same kind, nearest first; each piece matched once.
    std::vector<std::tuple<float, size_t, size_t>> close;
    for (size_t i = 0; i < pa.size(); ++i)
        for (size_t j = 0; j < pb.size(); ++j) {
            if (pa[i].letter != pb[j].letter) continue;
            const float d = std::hypot(pa[i].at.x - pb[j].at.x, pa[i].at.y - pb[j].at.y);
            if (d <= kSamePlace) close.emplace_back(d, i, j);
        }
    // Tuples sort by distance, then by the two indices, so equal distances resolve the same way on
    // each run.
    std::sort(close.begin(), close.end());
    std::vector<bool> usedA(pa.size()), usedB(pb.size());
    int matches = 0;
    for (const auto& [d, i, j] : close) {
        if (usedA[i] || usedB[j]) continue;
        usedA[i] = usedB[j] = true;
        ++matches;
    }
    // With 10 and 8 pieces and 6 matches this is 12 / 18, about 0.67.
    return 2.0 * matches / static_cast<double>(pa.size() + pb.size());
}

std::vector<SimilarPair> similarPairs(const std::vector<const game::LevelDef*>& levels) {
    std::vector<SimilarPair> out;
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j)
            out.push_back({levels[i]->number, levels[j]->number, layoutSimilarity(*levels[i], *levels[j])});
    // Stable: equally alike pairs keep the order of the input.
    std::stable_sort(out.begin(), out.end(),
                     [](const SimilarPair& x, const SimilarPair& y) { return x.similarity > y.similarity; });
    return out;
}

std::string piecesUsed(const game::LevelDef& d) {
    const std::vector<Piece> marks = pieces(d);
    std::string s;
    for (char c : game::pieceLetters())
        s += std::any_of(marks.begin(), marks.end(), [c](const Piece& p) { return p.letter == c; }) ? c : '.';
    return s;
}

int objectCount(const game::LevelDef& d) { return static_cast<int>(game::pieceCount(d)); }

}  // namespace tools
