#pragma once
// The identifiers the game's ads and game services run with, read from
// content/services.json at start-up (kept out of the code so a release can change them):
//
//   {
//     "ads": {
//       "bannerId": "...",          ad unit of the bottom banner
//       "interstitialId": "...",    ad unit of the interstitial
//       "rewardedVideoId": "...",   ad unit of the rewarded video
//       "testDeviceId": "..."       the sample test device: 32 hexadecimal digits
//     },
//     "server": "http://127.0.0.1:8427",   optional: the services server; absent or
//                                           "none", the local stand-in
//     "gameServices": {
//       "leaderboards": [{"name": "...", "id": "...", "title": "..."}, ...],
//       "achievements": [{"name": "...", "id": "...", "title": "...", "description": "..."}, ...]
//     }
//   }
//
// "name" is what the game reports to, "id" the service's identifier behind it. Every
// member is required; a file that does not pass is refused with one line naming the file,
// the place and the problem ("content/services.json: ads.testDeviceId: expected 32
// hexadecimal digits, found \"12AB\"").
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/sdk/game_services.h"

namespace game {

struct ServicesConfig {
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    std::string testDeviceId;
    engine::ServicesCatalogue catalogue;
    std::string server;  // empty: the local stand-in
};

class ServicesConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `source` names the text in messages (normally the file's path).
ServicesConfig parseServicesConfig(std::string_view text, const std::string& source);
ServicesConfig loadServicesConfig(const std::filesystem::path& file);

}  // namespace game
