#pragma once
// How alike two levels are: the share of their pieces that stand in nearly the same
// place in the other level. Two pieces match when they carry the same letter of their
// kind (PieceMark, piece_kind.h: an NBottle and a Bottle differ) and their centres are at most
// kSamePlace apart; each piece matches at most one, nearest first. The similarity is
// 2 × matches ÷ (pieces of one + pieces of the other), from 0 (nothing shared) to 1
// (the same layout). The breaker strip along the floor is left out: nearly every
// level has the same one; so are the kit's pieces.
#include <string>
#include <vector>

#include "game/scenes/level_def.h"

namespace tools {

inline constexpr float kSamePlace = 0.6f;  // m
// Two levels more alike than this are one level twice.
inline constexpr double kMostSimilar = 0.7;

double layoutSimilarity(const game::LevelDef& a, const game::LevelDef& b);

struct SimilarPair {
    int a = 0, b = 0;
    double similarity = 0;
};

// Every pair of the given levels, most alike first.
std::vector<SimilarPair> similarPairs(const std::vector<const game::LevelDef*>& levels);

// The kinds of piece a level uses, one column a letter of the table (pieceLetters(),
// piece_kinds.h), '.' for one it does not: B bottle that breaks on the strip, N bottle
// that breaks on the ball, S shelf, T stone, R rolling stone, L balloon, H hole,
// W windmill, M mover.
std::string piecesUsed(const game::LevelDef& def);
// Every object of the level file, the breaker included.
int objectCount(const game::LevelDef& def);

}  // namespace tools
