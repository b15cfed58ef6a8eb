/*
 * Drives the home screen from the preference store, which holds the switches, coins and highest
 * level, so little state is kept here. Starting the screen puts the panels, alert, music and sound
 * into line with the stored values, and the frame tick then keeps the two numbers current. Button
 * handlers play the tap effect, then change a panel or preference, call a service, or start a
 * routine that loads a scene. Unset handles and absent services are skipped.
 */
#include "game/menus/home_manager.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/scene_loading.h"
#include "game/services/ads_cotroller.h"

namespace game {
namespace {

constexpr float kMusicOnVolume = 0.3f;
constexpr float kBannerDelaySeconds = 0.5f;

void tap() {
    if (SoundM* s = engine::ActiveScene().findObjectOfType<SoundM>()) s->onButtonTap();
}

void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

void showPicture(const engine::Handle<engine::ui::Button>& button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject().getComponent<engine::ui::Image>()) image->setSprite(sprite);
}

// Null when the scene has no such object or the object carries no audio source; callers test for
// it.
engine::AudioSource* firstSourceOn(const std::string& objectName) {
    engine::GameObject* o = engine::ActiveScene().find(objectName);
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

// With nothing stored, the player counts as having reached level 1.
int levelReached() { return engine::Prefs::GetInt(GlobalValue::levelReached, 1); }
int coins() { return engine::Prefs::GetInt(keys::kCoins, 0); }

}  // namespace

void HomeManager::start() {
    engine::Engine::current().screen().neverSleep = true;
    if (auto* services = engine::GameServices::current()) services->signIn();
    GlobalValue::isstore = false;
    StartCoroutine(isshowadsbanner());
    setActive(HomeUI, true);
    setActive(Settinpop, false);
    setActive(Store, false);
    CheckAlert();
    applyMusic();
    // Only a stored 1 means on, so with no stored value the sound starts off.
    const bool soundOn = engine::Prefs::GetInt(keys::kSound, 0) == 1;
    showSoundSwitch(soundOn);
    if (engine::AudioSource* effects = firstSourceOn("SoundM")) effects->setVolume(soundOn ? 1.f : 0.f);
}

// Reads the preferences again each frame, so coins granted or spent elsewhere show up without
// anyone notifying this screen.
void HomeManager::update() {
    if (Lastlevel) Lastlevel->setText(std::to_string(levelReached()));
    if (AllcoinsTxt) AllcoinsTxt->setText(std::to_string(coins()));
}

void HomeManager::OnSetting() {
    tap();
    setActive(Settinpop, true);
}

void HomeManager::OnSettingClose() {
    tap();
    setActive(Settinpop, false);
}

void HomeManager::OnAllLevels() {
    tap();
    setActive(LoadingCanvas, true);
    StartCoroutine(waitforplay());
}

// The highest level reached, within the levels there are: a leaderboard restore can
// store any number, and past the last level (or below the first) there is no level
// scene to load. The stored number stays as it is.
void HomeManager::OnPlayLast() {
    tap();
    setActive(LoadingCanvas, true);
    // Level scenes sit one past their level number in the build order: a stored 12 loads index 13,
    // and a stored 0 is raised to 1 and loads index 2.
    StartCoroutine(waitforplayLast(std::clamp(levelReached(), 1, kLevelCount) + 1));
}

void HomeManager::Onstore() {
    tap();
    setActive(Store, true);
}

void HomeManager::onmusic() {
    tap();
    // Any stored value other than 1 flips to 1; it must be written before applyMusic, which reads
    // it back.
    engine::Prefs::SetInt(keys::kMusic, engine::Prefs::GetInt(keys::kMusic, 0) == 1 ? 0 : 1);
    applyMusic();
}

// The effects set their own volume each time they play, so the switch only has to
// store the choice and show it.
void HomeManager::onSound() {
    tap();
    const int now = engine::Prefs::GetInt(keys::kSound, 0) == 1 ? 0 : 1;
    engine::Prefs::SetInt(keys::kSound, now);
    showSoundSwitch(now == 1);
}

void HomeManager::Achievement() {
    tap();
    auto* services = engine::GameServices::current();
    if (!services) return;
    // While the services are not initialised, the tap only starts the sign-in; the screen does not
    // open by itself afterwards, so it takes another tap.
    if (services->isInitialised())
        services->showAchievementsUI();
    else
        services->signIn();
}

void HomeManager::Leaderboard() {
    tap();
    auto* services = engine::GameServices::current();
    if (!services) return;
    if (services->isInitialised())
        services->showLeaderboardUI();
    else
        services->signIn();
}

void HomeManager::LinkDevice() {
    tap();
    auto* services = engine::GameServices::current();
    if (!services) return;
    if (services->isInitialised())
        services->showLinkUI();
    else
        services->signIn();
}

void HomeManager::OnPrivecy() {
    tap();
    if (auto* platform = engine::Platform::current()) platform->openUrl(privacyUrl);
}

void HomeManager::CheckAlert() {
    // min_element on an empty list returns end(), which must not be dereferenced; minVal keeps its
    // last value here.
    if (ballvalues.empty()) {
        setActive(Alert, false);
        return;
    }
    minVal = *std::min_element(ballvalues.begin(), ballvalues.end());
    // Having exactly the price is enough: with prices 100 and 250, 100 coins show the alert and 99
    // hide it.
    setActive(Alert, coins() >= minVal);
}

engine::Routine HomeManager::waitforplay() {
    // Relative to the running scene: from home at index 0 this gives 1, the level map.
    return LoadSceneWithBar(engine::Engine::current().activeSceneIndex() + 1, loadingPanal, progressText);
}

engine::Routine HomeManager::waitforplayLast(int lv) { return LoadSceneWithBar(lv, loadingPanal, progressText); }

engine::Routine HomeManager::isshowadsbanner() {
    co_await engine::WaitForSeconds{kBannerDelaySeconds};
    AdsCotroller::ShowAds_banner();
}

// Used both at start and after a toggle, so picture and volume come from the same stored value.
// Off only sets the volume to 0; the source is not stopped.
void HomeManager::applyMusic() {
    const bool on = engine::Prefs::GetInt(keys::kMusic, 0) == 1;
    showPicture(musicbtn, on ? Onmusic : OffMusic);
    if (engine::AudioSource* music = firstSourceOn("MusicManager")) music->setVolume(on ? kMusicOnVolume : 0.f);
}

void HomeManager::showSoundSwitch(bool on) { showPicture(soundbtn, on ? Onsound : offSound); }

}  // namespace game
