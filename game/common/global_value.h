#pragma once
// Values that live for the whole run of the process; a scene change does not reset
// them. Only the statics are used; the component itself has no behaviour.
#include <string>

#include "engine/core/component.h"

namespace game {

// Levels 1 to 80, in the scenes of build index 2 to 81.
inline constexpr int kLevelCount = 80;

class GlobalValue : public engine::Component {
public:
    static inline bool isSound = true;                     // kept, read by nothing
    static inline bool isMusic = true;                     // kept, read by nothing
    static inline std::string levelReached = "levelReached";  // key text of the highest level
    static inline std::string totalScore = "totalScore";   // kept, not used as a key
    static inline std::string perfectLevel = "perfectLevel";  // kept, not used as a key
    static inline int levelno = 0;                         // level just cleared, then the new highest
    static inline int totalStarGot = 0;
    static inline int totalScoreGot = 0;
    static inline bool isstore = false;  // video reward earned on the home screen
    static inline bool isgamem = false;  // video reward earned in a level

    // Tests start every case from a fresh run.
    static void resetForTests();
};

}  // namespace game
