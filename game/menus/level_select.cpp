/*
 * Connects the level map's buttons to the shared paging and loading helpers. The paging state
 * stays in this component's fields; the next and previous buttons and the frame step each pass it
 * on through pager(). A chosen level arrives from its button through StartLoading as a scene
 * index, not as a level number.
 */
#include "game/menus/level_select.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/pref_keys.h"
#include "game/level/scene_loading.h"
#include "game/services/ads_cotroller.h"

namespace game {
namespace {

constexpr int kHomeScene = 0;
constexpr float kBannerDelaySeconds = 0.5f;

void tap() {
    if (SoundM* s = engine::ActiveScene().findObjectOfType<SoundM>()) s->onButtonTap();
}

}  // namespace

// Built anew for each call, so the pointers taken from the handles are current; they can be null.
// The default limits fit the page count: 9100 / 1300 is 7 steps, which makes 8 pages and dots 0 to
// 7.
PagerView LevelSelect::pager() {
    return {step, Level.get(), moving, desX, limitedLeft, limitedRight, allDots.get(), dot, kHighestDot};
}

void LevelSelect::start() {
    StartCoroutine(isshowadsbanner());
    if (LoadingCanvas) LoadingCanvas->setActive(false);
}

void LevelSelect::update() {
    PagerFrameStep(pager(), engine::GameTime().deltaTime());
    if (CoinsTxt) CoinsTxt->setText(std::to_string(engine::Prefs::GetInt(keys::kCoins, 0)));
}

void LevelSelect::onNext() { PagerNext(pager()); }

void LevelSelect::Previous() { PagerPrevious(pager()); }

// Takes a build index: level 5 comes in as 6. The overlay goes up before the loading routine
// starts.
void LevelSelect::StartLoading(int scenNumber) {
    if (LoadingCanvas) LoadingCanvas->setActive(true);
    StartCoroutine(waitforNextScene(scenNumber));
}

void LevelSelect::OnBack() {
    tap();
    engine::Engine::current().loadScene(kHomeScene);
}

// The engine keeps no assets that nothing refers to, so there is nothing to free
// before the home screen loads.
void LevelSelect::gameback() {
    tap();
    if (LoadingCanvas) LoadingCanvas->setActive(true);
    StartCoroutine(waitforBack());
    engine::Engine::current().loadScene(kHomeScene);
}

engine::Routine LevelSelect::waitforNextScene(int scenNo) { return LoadSceneWithBar(scenNo, loadingPanal, progressText); }

engine::Routine LevelSelect::waitforBack() {
    // The map has index 1, so one less is the home screen.
    return LoadSceneWithBar(engine::Engine::current().activeSceneIndex() - 1, loadingPanal, progressText);
}

engine::Routine LevelSelect::isshowadsbanner() {
    co_await engine::WaitForSeconds{kBannerDelaySeconds};
    AdsCotroller::ShowAds_banner();
}

}  // namespace game
