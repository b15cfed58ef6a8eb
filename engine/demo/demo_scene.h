#pragma once
// The engine's own demo scene: the physics, the renderer and the UI kit working together
// with nothing of the game in it. Run it with `velmora --scene Demo` (the app adds it
// after the game's scenes, so no build index of the game ever leads there); the tests
// build it directly.
//
// What is in it (world units, the camera's default view of 17.8 x 10):
//   "Ground"  static floor, top at y = -4, and a "Wall" at the right edge
//   "Ball"    dynamic, bouncy, dropped at the left from y = 1.5: begins and ends contacts
//             with Ground, well away from where the Puck flies
//   "Shelf"   static board with "Crate" resting on it from the first step
//   "Puck"    kinematic, just above the ground, until launched: made dynamic and given an impulse
//             of kLaunchVelocity x its mass, it flies into the "Goal"
//   "Goal"    trigger: reports the Puck's entry, blocks nothing
//   HUD       texts "DemoContacts" and "DemoGoals", buttons "DemoLaunch", "DemoIgnore"
//             (the Crate ignores the Shelf it stands on and falls through), "DemoInfo"
//   "DemoInfoPopup"  a pop-up with a title, a text, the filled bar "DemoRestBar" (the
//             share of bodies at rest) and the buttons "DemoDrop" (one more ball) and
//             "DemoClose", which the phone's back key (Escape) also presses
//
// Diagnostic log lines, for state dumps: "demo: <body> begin <other>", "demo: <body>
// end <other>" (Ball, Crate, Puck and dropped balls only, so each contact is one line),
// "demo: Puck enters Goal", "demo: Puck launched", "demo: Crate ignores Shelf",
// "demo: dropped Drop<n>".
#include "engine/core/math.h"

namespace engine {
class Scene;
}

namespace engine::demo {

inline constexpr const char* kSceneName = "Demo";
inline constexpr Vec2 kLaunchVelocity{7, 6};

// Registers the demo's sprites ("demo/...") unless they are there already.
void paintDemoArt();
// Fills an empty scene with the demo (paints the art first when needed).
void buildDemoScene(Scene& scene);

}  // namespace engine::demo
