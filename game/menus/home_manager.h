#pragma once
// The home screen (build index 0): coins and the highest level reached, the settings
// panel with the music and sound switches, play-last and all-levels behind the loading
// overlay, the ball store, the leaderboard and achievement screens, the privacy page,
// the store alert and the banner. The ball store and the daily gift live in the same
// scene and reach in here: the store's entries fill and empty `ballvalues` and call
// CheckAlert; the daily gift shows and hides `CollectRewerds` and `coinCanvas`.
//
// Being a HomeScreenMarker is what tells the rewarded video that a reward earned now
// belongs to the ball store.
//
// The store alert shows when the coins reach the cheapest ball not yet owned. With
// every ball owned there is nothing left to buy, so the alert stays hidden. It is
// checked when the screen starts, after a purchase, and after the two grants the home
// screen itself pays (the daily gift, the store's video reward), so it never lags
// behind the coins shown next to it.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/services/home_screen_marker.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class HomeManager : public HomeScreenMarker {
public:
    engine::Handle<engine::GameObject> HomeUI;
    engine::Handle<engine::GameObject> Settinpop;
    engine::Handle<engine::GameObject> LoadingCanvas;
    engine::Handle<engine::ui::Image> loadingPanal;
    engine::Handle<engine::ui::Text> progressText;
    engine::Handle<engine::ui::Text> Lastlevel;
    engine::Handle<engine::ui::Text> AllcoinsTxt;
    engine::Handle<engine::GameObject> Store;
    engine::Handle<engine::ui::Button> soundbtn;
    engine::Handle<engine::ui::Button> musicbtn;
    // Sprite names of the switch pictures.
    std::string Onsound;
    std::string offSound;
    std::string Onmusic;
    std::string OffMusic;
    engine::Handle<engine::GameObject> CollectRewerds;
    engine::Handle<engine::GameObject> coinCanvas;
    engine::Handle<engine::GameObject> Alert;
    std::vector<int> ballvalues;  // prices of the balls not yet owned
    int minVal = 0;               // cheapest of them at the last alert check

    // The privacy page's address (content/menus.json).
    std::string privacyUrl;

    void start() override;
    void update() override;

    // Buttons; each plays the tap effect first.
    void OnSetting();
    void OnSettingClose();
    void OnAllLevels();
    void OnPlayLast();
    void Onstore();
    void onmusic();
    void onSound();
    void Achievement();
    void Leaderboard();
    // The link screen of the services server (this player's code for another device).
    void LinkDevice();
    void OnPrivecy();

    void CheckAlert();

    engine::Routine waitforplay();
    engine::Routine waitforplayLast(int lv);
    engine::Routine isshowadsbanner();

private:
    void applyMusic();
    void showSoundSwitch(bool on);
};

}  // namespace game
