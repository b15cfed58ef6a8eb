#pragma once
// Every key the game keeps in the preference store, in one place. Players' saves
// depend on these exact texts (case included: "star3" and "Star_" are different keys),
// so they never change.
#include <string>
#include <string_view>

namespace game::keys {

inline constexpr const char* kLevelReached = "levelReached";  // highest unlocked level
inline constexpr const char* kStarTotal = "Star_";            // sum of best stars
inline constexpr const char* kTempPref = "tempPref";          // stars just earned
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kBallNo = "Ballno";              // chosen ball look
inline constexpr const char* kSound = "Sound";                // 1 = effects on
inline constexpr const char* kMusic = "Music";                // 1 = music on
inline constexpr const char* kFirstRun = "adss";              // first-run defaults applied
inline constexpr const char* kHelpShown = "help5";            // first-time help seen
inline constexpr const char* kShotsFired = "shots";           // balls launched, every level together
inline constexpr const char* kRetryAd = "retryad";            // retry presses, for interstitials
inline constexpr const char* kNextAd = "nextad";              // next presses, for interstitials
inline constexpr const char* kNextDailyReward = "QUARN_NEXT_DAILY_REWARD_TIME";
// The slingshot kit's own progress, apart from the game's.
inline constexpr const char* kMode = "MODE";
inline constexpr const char* kCurrentLvl = "CurrentLvl";
inline constexpr const char* kMaxLvl = "MaxLvl";
inline constexpr const char* kTotalScore = "TotalScore";

// What "adss" and "help5" hold once set; only its being non-empty matters.
inline constexpr const char* kFirstRunMarker = "done";
// What "ball" + n holds once the ball is owned.
inline constexpr const char* kOwned = "isAvailable";

// Key families: the number in decimal, no leading zeros.
std::string star(int level);     // "star7"
std::string ball(int number);    // "ball3"
std::string kitLevel(int level); // "lvl 2" (with the space)
// A piece kind's tip seen (game/objects/piece_tip.h): "tip_" + the kind as written in the
// level files ("tip_balloon"); holds kFirstRunMarker once shown.
std::string pieceTip(std::string_view kind);
// The same families formed from an object's name, as the level map ("star" + the level
// button's name) and the store ("ball" + the entry's name) form them: the name is used
// as it is, so a button named "7" reads the same key as star(7).
std::string star(std::string_view levelName);
std::string ball(std::string_view ballName);
std::string kitLevel(std::string_view levelName);

}  // namespace game::keys
