/*
 * Answers whether a leaderboard, an achievement, a score or a player's name is acceptable, from
 * constants alone and without keeping state. Names take the most work: nameProblem decodes them as
 * UTF-8 and returns the first problem it meets.
 */
#include "game/rules/service_rules.h"

#include <algorithm>
#include <array>

namespace game::rules {

namespace {

constexpr std::array<std::string_view, 1> kLeaderboards = {kLeaderboard};
constexpr std::array<std::string_view, 6> kAchievements = {
    "proficent", "skilled", "advance", "target_expert", "shooter_master", "excellent"};

// The length of the UTF-8 sequence that starts with byte b, or 0 if b cannot start one.
int sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::span<const std::string_view> leaderboardNames() { return kLeaderboards; }
std::span<const std::string_view> achievementNames() { return kAchievements; }

bool isLeaderboard(std::string_view name) {
    return std::find(kLeaderboards.begin(), kLeaderboards.end(), name) != kLeaderboards.end();
}

bool isAchievement(std::string_view name) {
    return std::find(kAchievements.begin(), kAchievements.end(), name) != kAchievements.end();
}

bool isScore(int64_t score) { return score >= kMinScore && score <= kMaxScore; }

std::optional<std::string> nameProblem(std::string_view name) {
    std::size_t chars = 0;
    bool visible = false;
    for (std::size_t i = 0; i < name.size();) {
        auto b = static_cast<unsigned char>(name[i]);
        int n = sequenceLength(b);
        if (n == 0 || i + n > name.size()) return "is not UTF-8 (byte " + std::to_string(i) + ")";
        // Keeps the payload bits of the lead byte: for n = 3 the mask is 0x0F, so E2 82 AC grows
        // from 0x2 to 0x82 to 0x20AC.
        uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) {
            auto c = static_cast<unsigned char>(name[i + k]);
            if ((c & 0xC0) != 0x80) return "is not UTF-8 (byte " + std::to_string(i + k) + ")";
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return "is not UTF-8 (byte " + std::to_string(i) + ")";
        // Besides the control ranges this refuses U+2028 and U+2029, which break a line.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029)
            return "holds a control character (character " + std::to_string(chars + 1) + ")";
        if (cp != ' ') visible = true;
        // Counts code points, not bytes: a three-byte character uses one of the 20.
        ++chars;
        i += n;
    }
    if (chars == 0) return std::string("is empty");
    // Tested after the loop, so bad encoding or a control character is reported before excess
    // length.
    if (chars > kMaxNameChars)
        return "is " + std::to_string(chars) + " characters long, more than " + std::to_string(kMaxNameChars);
    if (!visible) return std::string("is only spaces");
    return std::nullopt;
}

}  // namespace game::rules
