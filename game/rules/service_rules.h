#pragma once
// The bounds the game and its services server share: which leaderboards and
// achievements exist, what a score can be, how big a cloud save may grow. Pure rules, no
// engine: the server (server/) links this library and nothing else of the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game::rules {

// The one leaderboard: the score is the highest level reached ("levelReached").
inline constexpr std::string_view kLeaderboard = "leaderboard_velmora";

// The milestone achievements, by the names the level clear unlocks them with.
std::span<const std::string_view> leaderboardNames();
std::span<const std::string_view> achievementNames();
bool isLeaderboard(std::string_view name);
bool isAchievement(std::string_view name);

// A score is a "levelReached" the game can store through clears: the first clear stores
// 2, the clear of level 79 stores 80 and nothing goes higher (the last level's clear
// leaves it alone).
inline constexpr int64_t kMinScore = 1;
inline constexpr int64_t kMaxScore = 80;
bool isScore(int64_t score);

// A cloud save is the preference store's state as JSON, at most this many bytes.
inline constexpr std::size_t kMaxSaveBytes = 64 * 1024;

// A player's shown name: 1 to kMaxNameChars characters of UTF-8, no control characters,
// not only spaces. Returns what is wrong, or nothing when the name is good.
inline constexpr std::size_t kMaxNameChars = 20;
std::optional<std::string> nameProblem(std::string_view name);

}  // namespace game::rules
