// The level's start-up, its frame tick and the routines that turn what the frame tick
// sees into a clear, a continue offer or a failure.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/platform.h"
#include "engine/sdk/ad_network.h"
#include "game/common/global_value.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"
#include "game/level/level_outcome.h"
#include "game/level/timer.h"
#include "game/sling/game_controller.h"
#include "game/sling/skull.h"

namespace game {

using engine::WaitForSeconds;

namespace {
// The longest a level with no ball left waits for its pieces to come to rest.
constexpr double kLastBallSettle = 2.5;
}  // namespace

void GameManager::awake() {
    engine::GameTime().targetFrameRate = 60;
    countdown_ = gameObject().getComponent<timer>();
}

void GameManager::start() {
    GameController* gc = controller();

    // 1. Play runs, and the banner comes up behind the info panel.
    engine::GameTime().timeScale = 1;
    StartCoroutine(isshowadsbanner());

    // 2. Nothing of the last level may leak into this one.
    GlobalValue::isgamem = false;
    offers.lvf = clear.lvc = offers.cc = 0;
    ballhit = 0;
    iscanshoot = false;
    isLevelComplate = false;
    if (gc) gc->GameOver = false;

    // 3. The screen never dims during a level.
    engine::Engine::current().screen().neverSleep = true;

    // 4. The level opens behind its info panel.
    setShown(Levelinfopop, true);
    for (const Panel* p : {&LevelPausepop, &clear.LevelComplete, &offers.LevelFail, &offers.LevelContinue,
                           &offers.LevelContinueTime, &offers.Getcoinspop, &offers.Aftergetcoins, &offers.InternetEror})
        setShown(*p, false);

    // 5. Holes pass the ball on; they must never catch a bottle.
    ignoreHoleBottleContacts();

    // 6. The countdown or the untimed marks; 7. the info panel's numbers.
    hud.showStart(istimerlevel, seconds, levelNumber());
    if (!istimerlevel && countdown_) countdown_->setEnabled(false);
    if (gc) hud.showInfoCounts(gc->lifeTotal, gc->BottleTotal);

    if (engine::Platform* platform = engine::Platform::current())
        backgroundHook_ = platform->onGoingToBackground([self = engine::Handle<GameManager>(this)] {
            if (self) self->pauseForBackground();
        });
}

void GameManager::onDestroy() {
    if (engine::Platform* platform = engine::Platform::current(); platform && backgroundHook_)
        platform->removeHook(backgroundHook_);
    backgroundHook_ = 0;
}

void GameManager::ignoreHoleBottleContacts() {
    engine::Scene& s = scene();
    std::vector<engine::GameObject*> holes = s.findGameObjectsWithTag("InHole");
    if (holes.empty()) return;
    allStone.clear();
    allHole.clear();
    for (engine::GameObject* b : s.findGameObjectsWithTag("Bottle")) allStone.emplace_back(b);
    for (engine::GameObject* h : holes) allHole.emplace_back(h);
    for (const Panel& hole : allHole)
        for (const Panel& bottle : allStone)
            engine::Physics2D::IgnoreCollision(hole->getComponent<engine::Collider2D>(),
                                               bottle->getComponent<engine::Collider2D>());
}

void GameManager::update() {
    GameController* gc = controller();

    // 1. The counters on screen.
    if (gc) hud.showCounters(gc->lifeTotal, gc->BottleTotal);

    // 2. The banner goes on the first frame of play after every panel has closed.
    ads.bannerTick(anyPanelShown());

    // 3. Nothing is played behind the info panel; a timed level's countdown starts on the
    //    first frame after it closes.
    const bool info = isShown(Levelinfopop);
    if (info) {
        setBallInput(false);
    } else {
        if (istimerlevel && countdown_ && !countdown_->enabled()) {
            countdown_->setEnabled(true);
            countdown_->timeLeft = static_cast<float>(seconds);
            countdown_->startTimer(static_cast<float>(seconds));
        }
        setBallInput(true);
    }

    // 4. Outcomes.
    if (!info && gc) decideOutcome();

    // 5. A video watched to its end pays once, after it has closed (fullScreenAdUp).
    if (ads.rewardDue()) AfteradsonG();
}

LevelCounters GameManager::counters() const {
    LevelCounters c;
    c.timed = istimerlevel;
    c.balls = ballsLeft();
    c.bottles = bottlesLeft();
    // A timed level without its countdown reads as one whose countdown has not counted.
    c.timeLeft = countdown_ ? countdown_->timeLeft : 0;
    c.ballOfferUp = isShown(offers.LevelContinue);
    c.failed = isShown(offers.LevelFail);
    return c;
}

void GameManager::decideOutcome() {
    switch (eachFrame(counters())) {
        case LevelVerdict::None:
            break;
        case LevelVerdict::Settle:
            StartCoroutine(Waiter());
            break;
        case LevelVerdict::Clear:
            StartCoroutine(isWaitForLevelClear());
            break;
        case LevelVerdict::OfferTime:
            StartCoroutine(isWaitForLevelFaildTimer());
            endPlay();
            break;
        case LevelVerdict::OfferBalls:
            StartCoroutine(isWaitForLevelfaildBall());
            endPlay();
            break;
        case LevelVerdict::Fail:
            endPlay();
            Onclose();
            break;
    }
}

// An offer or the failure panel is coming: the countdown halts and the ball neither
// resets nor takes input.
void GameManager::endPlay() {
    if (countdown_) countdown_->stop = true;
    if (GameController* gc = controller()) gc->GameOver = true;
}

bool GameManager::anyPanelShown() const {
    for (const Panel* p : {&Levelinfopop, &LevelPausepop, &clear.LevelComplete, &offers.LevelFail, &offers.LevelContinue,
                           &offers.Getcoinspop, &offers.Aftergetcoins, &offers.InternetEror, &offers.LevelContinueTime,
                           &LoadingCanvas})
        if (isShown(*p)) return true;
    return false;
}

// No ball left: the outcome is decided once nothing moves any more (every body asleep,
// no mover going), and at the latest 2.5 s on, as a level with movers always waits.
engine::Routine GameManager::Waiter() {
    if (bottlesLeft() == 0) iscanshoot = true;
    const double until = engine::GameTime().time + kLastBallSettle;
    do co_await engine::NextFrame{};
    while (engine::GameTime().time < until && engine::Physics2D::AnyMoving());
    switch (afterLastBall(counters())) {
        case LevelVerdict::Clear:
            StartCoroutine(isWaitForLevelClear());
            break;
        case LevelVerdict::OfferBalls:
            StartCoroutine(isWaitForLevelfaildBall());
            break;
        default:
            break;
    }
}

engine::Routine GameManager::decisionWaiter() {
    // Runs on the bottle or ball that broke the last bottle, so this GameManager may be
    // gone by the time the wait is over.
    engine::Handle<GameManager> self(this);
    if (bottlesLeft() == 0) iscanshoot = true;
    co_await WaitForSeconds{0.01f};
    if (!self) co_return;
    if (afterLastBottle(counters()) == LevelVerdict::Clear) StartCoroutine(isWaitForLevelClear());
}

engine::Routine GameManager::isWaitForLevelClear() {
    co_await WaitForSeconds{0.3f};
    if (countdown_ && countdown_->enabled()) countdown_->stop = true;
    OnLevelClear();
}

engine::Routine GameManager::isWaitForLevelfaildBall() {
    co_await WaitForSeconds{0.5f};
    if (istimerlevel && countdown_) countdown_->stop = true;
    OnLevelfaildBall();
}

engine::Routine GameManager::isWaitForLevelFaildTimer() {
    co_await WaitForSeconds{1.f};
    if (countdown_) countdown_->stop = true;
    OnLevelFaildTimer();
}

engine::Routine GameManager::isshowadsbanner() { return AdHandOver::showBannerSoon(); }

// --- helpers shared by the other files ----------------------------------------------

GameController* GameManager::controller() const {
    if (!controller_) controller_ = scene().findObjectOfType<GameController>();
    return controller_.get();
}

int GameManager::ballsLeft() const {
    GameController* gc = controller();
    return gc ? gc->lifeTotal : 0;
}

int GameManager::bottlesLeft() const {
    GameController* gc = controller();
    return gc ? gc->BottleTotal : 0;
}

int GameManager::levelNumber() const { return engine::Engine::current().activeSceneIndex() - 1; }

Skull* GameManager::ball() const {
    if (!ball_)
        if (engine::GameObject* object = scene().find("Skull")) ball_ = object->getComponent<Skull>();
    return ball_.get();
}

void GameManager::setBallInput(bool on) {
    if (Skull* skull = ball()) skull->setEnabled(on);
}

}  // namespace game
