#pragma once
// The names and build indices of the slingshot kit's two scenes, which its buttons load
// by name. The scenes themselves are built in game/scenes/kit_scenes.h.
//
// They sit past the 80 levels and a gap in the scene list, so no level's "next" is a
// kit scene and no build index of theirs reads as a level number.

namespace game {

inline constexpr const char* kKitPlayScene = "Main";
inline constexpr const char* kKitMenuScene = "Menu";
inline constexpr int kKitPlayIndex = 90;
inline constexpr int kKitMenuIndex = 91;
inline constexpr int kKitLevelsPerPage = 8;

}  // namespace game
