#pragma once
// The background scene load behind a loading overlay, shared by the home screen, the
// level map and a level's retry and next buttons. Start it on the component that owns
// the overlay:
//
//   StartCoroutine(LoadSceneWithBar(target, loadingPanal, progressText));
//
// It waits one frame, starts loading the target with activation held back, and every
// frame shows the progress on the bar (fill amount = progress) and the text ("50 %").
// The engine holds the progress at 0.9 once the scene is ready; in that frame the bar is
// filled and the new scene is let in, replacing this one (and ending the routine with
// it). A target that is not in the scene list never gets going: the bar stays empty.
// Either the bar or the text may be left out.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

engine::Routine LoadSceneWithBar(int buildIndex, engine::Handle<engine::ui::Image> bar,
                                 engine::Handle<engine::ui::Text> text);

// The whole percent shown for a load progress: floor(clamp(p / 0.9, 0, 1) × 100), so
// 0.45 shows 50 and the hold at 0.9 shows 100.
int loadingPercent(float progress);

}  // namespace game
