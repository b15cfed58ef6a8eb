#pragma once
// The level map (build index 1): eight pages of level buttons that slide under next and
// previous buttons, a row of page dots, the coin total, the loading overlay a chosen
// level loads behind, and the ways back to the home screen: OnBack at once (a tap on the
// home button), gameback behind the overlay (the phone's back key on the same button).
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/menus/pager.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LevelSelect : public engine::Component {
public:
    static constexpr int kHighestDot = 7;

    float step = 1300;
    engine::Handle<engine::ui::RectTransform> Level;
    bool moving = false;
    float desX = 0;
    float limitedLeft = -9100;
    float limitedRight = 0;
    engine::Handle<engine::GameObject> LoadingCanvas;
    engine::Handle<engine::ui::Image> loadingPanal;
    engine::Handle<engine::ui::Text> progressText;
    engine::Handle<engine::ui::Text> CoinsTxt;
    engine::Handle<engine::GameObject> allDots;
    int dot = 0;

    void start() override;
    void update() override;

    void onNext();
    void Previous();
    void StartLoading(int scenNumber);
    void OnBack();
    void gameback();

    engine::Routine waitforNextScene(int scenNo);
    engine::Routine waitforBack();
    engine::Routine isshowadsbanner();

private:
    PagerView pager();
};

}  // namespace game
