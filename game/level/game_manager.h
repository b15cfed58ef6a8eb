#pragma once
// The level play controller: one per level scene, on the same object as the level's
// countdown (`timer`). It owns the level's panels, keeps the balls-left and bottles-left
// texts current and decides, by polling the GameController's counters every frame and
// by short routines, when a level is cleared, when a continue offer is due and when the
// level has failed. The rules themselves are level_outcome.h's; this carries out what
// they call for. Its work is split by concern:
//   game_manager_start.cpp    creation, first frame, frame tick, the decision routines
//   game_manager_clear.cpp    the clear panel, coins, stars, progress, leaderboard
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
#include "game/level/level_outcome.h"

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
    using Ref = engine::Handle<T>;
    using Text = engine::ui::Text;
    using Panel = engine::Handle<engine::GameObject>;

    // --- set by the level scene builder
    Ref<Text> BallTxt;                   // balls left, rewritten every frame
    Ref<Text> BottleTxt;                 // bottles left, rewritten every frame
    bool istimerlevel = false;
    float TimeCount = 0;                 // kept with the scene data, read by nothing
    Panel TimerObj;                      // shown in untimed levels
    Panel TimerTxt;                      // shown in timed levels; carries the countdown text
    Panel infoTimerOBJ;                  // shown in untimed levels
    int seconds = 0;                     // countdown length of a timed level
    Panel Levelinfopop;
    Panel LevelPausepop;
    Panel LevelComplete;
    Panel LevelFail;
    Panel LevelContinueTime;             // out-of-time offer
    Panel LevelContinue;                 // out-of-balls offer
    Ref<Text> targetText;                // written once at start
    Ref<Text> ballText;
    Ref<Text> secondText;                // its object is shown only in timed levels
    Ref<Text> LevelNo;
    Ref<Text> Levelcleartxt;
    Ref<Text> LevelClearcoins;
    Ref<Text> LevelclearHit;
    Ref<Text> LevelFailtxt;
    Ref<Text> LevelPausetxt;
    Ref<Text> LevelcontinuesBallTxt;
    Ref<Text> LevelcontinuesTimeTxt;
    Panel Getcoinspop;                   // offer to watch a video for coins
    Panel Aftergetcoins;                 // coins received
    Panel InternetEror;                  // no internet
    std::vector<Panel> allStone;         // bottles, collected at start when the level has holes
    std::vector<Panel> allHole;
    // Once-only counters.
    int lvf = 0;  // failure sound
    int lvc = 0;  // clear sound, banner and stars
    int cc = 0;   // offer sound and banner; 2 keeps a re-shown offer silent
    int hp = 0;   // help pages shown
    int vl = 0;   // video reward grant
    int hd = 0;   // banner hidden on the first frame without a panel
    int starCount = 0;
    std::vector<Panel> stars;            // the clear panel's three stars, hidden at start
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
    void offerAgain();
    bool buyContinue(const Panel& offer);
    void dropAimInProgress();
    void ignoreHoleBottleContacts();
    bool anyPanelShown() const;

    engine::Handle<timer> countdown_;
    mutable engine::Handle<GameController> controller_;
    mutable engine::Handle<Skull> ball_;
    int backgroundHook_ = 0;
};

// Shown or hidden as a whole; an unset panel reads as hidden and ignores both.
bool isShown(const GameManager::Panel& panel);
void setShown(const GameManager::Panel& panel, bool on);

}  // namespace game
