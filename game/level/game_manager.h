#pragma once
// The level play controller: one per level scene, on the same object as the level's
// countdown (`timer`). It decides, by polling the GameController's counters every frame
// and by short routines, when a level is cleared, when a continue offer is due and when
// the level has failed, and carries that out through the parts it owns, one for each
// thing it drives:
//   hud      the counters on screen and the info panel's numbers    (level_hud.h)
//   clear    the clear panel, its coins, stars and progress          (clear_panel.h)
//   offers   the continue offers, the coin pop-ups, the failure panel (continue_offers.h)
//   ads      the banner and the rewarded video's hand-over           (ad_hand_over.h)
// The parts keep the names the level scene builder sets (hud.BallTxt, clear.stars,
// offers.LevelFail, ...). What is left here is the level's settings, the info, pause and
// loading panels, the decisions and the operations the scene's buttons call. The rules
// themselves are level_outcome.h's. Its work is split by concern:
//   game_manager_start.cpp    creation, first frame, frame tick, the decision routines
//   game_manager_clear.cpp    a clear: the clear panel and the star routine
//   game_manager_failure.cpp  continue offers, coin pop-ups, the failure panel
//   game_manager_buttons.cpp  play, help, pause and resume, home, retry, next
//
// The outcome tests repeat every frame and do not remember what they started, so the
// outcome operations are re-entrant: the once-only counters (take the old value, store
// it plus 1, act only if it was 0) keep sounds, banners and rewards to the first entry.
//
// The play flags it shares with the ball and the bottles (isLevelComplate, iscanshoot,
// ballhit) are LevelPlay's; every level start resets them.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/common/level_play.h"
#include "game/level/ad_hand_over.h"
#include "game/level/clear_panel.h"
#include "game/level/continue_offers.h"
#include "game/level/level_hud.h"
#include "game/level/level_outcome.h"
#include "game/level/level_panels.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace game {

class timer;
class GameController;
class Skull;

class GameManager : public engine::Component, public LevelPlay {
public:
    template <class T>
    using Ref = game::Ref<T>;
    using Text = engine::ui::Text;
    using Panel = game::Panel;

    // --- set by the level scene builder
    bool istimerlevel = false;
    int seconds = 0;                     // countdown length of a timed level
    Panel Levelinfopop;
    Panel LevelPausepop;
    Ref<Text> LevelPausetxt;
    LevelHud hud;
    ClearPanel clear;
    ContinueOffers offers;
    AdHandOver ads;
    std::vector<Panel> allStone;         // bottles, collected at start when the level has holes
    std::vector<Panel> allHole;
    int hp = 0;                          // once-only: help pages shown
    Panel LoadingCanvas;
    Ref<engine::ui::Image> loadingPanal;  // the bar, fill 0..1
    Ref<Text> progressText;

    // --- engine hooks
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- decision routines (game_manager_start.cpp)
    engine::Routine Waiter();
    // Started by the bottle or ball contact that broke the last bottle, on its own
    // object: StartCoroutine(gameManager->decisionWaiter()). Its follow-up runs on the
    // GameManager; stopping the GameManager's routines does not stop it.
    engine::Routine decisionWaiter() override;
    engine::Routine isWaitForLevelClear();
    engine::Routine isWaitForLevelfaildBall();
    engine::Routine isWaitForLevelFaildTimer();
    engine::Routine isshowadsbanner();

    // --- clear (game_manager_clear.cpp)
    void OnLevelClear();
    void starChecker();
    engine::Routine starEnable();

    // --- failure and continues (game_manager_failure.cpp)
    void OnLevelfaildBall();
    void OnLevelFaildTimer();
    void OoContinueGame();
    void OnContinueTimer();
    void Onclose();
    void OnWatchads();
    void AfteradsonG();
    engine::Routine iswaitCoinpopclose();
    void OnCloseadspop();
    void OnCloseInternetError();

    // --- buttons (game_manager_buttons.cpp)
    void Levelplay();
    void OnHelp();
    void OnLevelPause();
    void Onreume();
    void OnHome();
    void onRetry();
    void OnNext();
    engine::Routine waitforRetry(int buildIndex);
    engine::Routine waitforNext(int buildIndex);

    // The app going to the background while the level is played pauses it as the pause
    // button does; does nothing in any other phase (a panel is up, or it is paused).
    void pauseForBackground();

    // The level number: the scene's build index minus 1.
    int levelNumber() const;
    timer* countdown() const { return countdown_.get(); }

private:
    // The level's counters and its ball, each found in the scene once and looked for
    // again only while missing (0 when the scene has none).
    GameController* controller() const;
    int ballsLeft() const;
    int bottlesLeft() const;
    Skull* ball() const;
    void setBallInput(bool on);
    LevelCounters counters() const;
    void decideOutcome();
    void endPlay();
    void offer(ContinueOffers::Kind kind);
    void offerAgain();
    bool buyContinue(ContinueOffers::Kind kind);
    // The failure panel, final for the attempt (Onclose's, without its tap).
    void showFailure();
    // A standing bottle no shot can reach (off the screen): no continue can help, so
    // the failure panel is shown instead of an offer. True when it was.
    bool failedOutOfReach();
    void dropAimInProgress();
    void ignoreHoleBottleContacts();
    bool anyPanelShown() const;

    engine::Handle<timer> countdown_;
    mutable engine::Handle<GameController> controller_;
    mutable engine::Handle<Skull> ball_;
    int backgroundHook_ = 0;
};

}  // namespace game
