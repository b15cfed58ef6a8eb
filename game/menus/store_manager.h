#pragma once
// The ball store, a panel of the home screen: two pages of balls under next and
// previous buttons, the coin total, and what happens when the coins fall short: a
// not-enough-coins panel offering a rewarded video for 100 coins, or a no-internet panel
// when the device has no network.
//
// The video's reward arrives as GlobalValue::isstore. The first store frame that sees it
// raised moves the latch `ii` off 0; only if the not-enough-coins panel is up in that
// frame are the coins granted, and 0.7 s later the flag is lowered and the latch reset
// for the next video. A reward that finds the panel closed grants nothing and leaves
// the latch counting until the home screen is loaded again.
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/pager.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class StoreManager : public engine::Component {
public:
    static constexpr int kHighestDot = 1;
    static constexpr int kVideoReward = 100;

    float step = 1300;
    engine::Handle<engine::ui::RectTransform> Level;
    bool moving = false;
    float desX = 0;
    float limitedLeft = -1300;
    float limitedRight = 0;
    engine::Handle<engine::GameObject> HomeUI;
    engine::Handle<engine::GameObject> StoreUI;
    engine::Handle<engine::ui::Text> Allcoins;
    engine::Handle<engine::GameObject> Notcoins;
    engine::Handle<engine::GameObject> Nointernet;
    engine::Handle<engine::GameObject> Getcoin;
    int ii = 0;
    engine::Handle<engine::GameObject> allDots;
    int dot = 0;

    void start() override;
    void update() override;

    void onNext();
    void Previous();
    void OnBack();
    void OnWatchads();
    void OnCloseadspop();
    void OnCloseInternetError();

    void Afterads();
    engine::Routine iswaitCoinpopclose();

private:
    PagerView pager();
};

}  // namespace game
