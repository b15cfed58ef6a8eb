#include "game/scenes/level_ui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/ad_network.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/loading_overlay.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"
#include "game/art/game_art.h"
#include "game/common/pref_keys.h"
#include "game/level/ending_panel.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/objects/once_s.h"
#include "game/objects/piece_tip.h"
#include "game/scenes/game_content.h"
#include "game/scenes/piece_tips.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::Layout;
using engine::ui::Text;
namespace theme = engine::ui::theme;

// The level's canvases, bottom to top: HUD and panels, the first-time help, loading.
constexpr int kPanelsOrder = 10;
constexpr int kEndingOrder = 12;
constexpr int kTipOrder = 15;
constexpr int kHelpOrder = 20;
constexpr int kLoadingOrder = 30;

// The info panel's play button (and the help's button in its place) straddles the
// card's lower edge by this much.
constexpr float kPlayButtonBelow = 52;

// The continue offers, the get-coins offer and the coins-received notice share one card
// size, so each covers the one before it whole.
constexpr Vec2 kOfferSize{560, 440};

constexpr Color kGold = Color::rgb(255, 214, 64);
constexpr Color kRed = Color::rgb(214, 44, 60);
constexpr Color kGreen = Color::rgb(40, 150, 40);

// The look the player chose in the store, as the ball in the sling shows it (a number
// with no look keeps the first ball); the counters and pop-ups that picture a ball show
// the same one.
std::string chosenBall() {
    const int look = engine::Prefs::GetInt(keys::kBallNo, 1);
    return ballArtName(look >= 0 && look < kBallLooks ? look : 1);
}

using Action = void (GameManager::*)();

// --- makers -------------------------------------------------------------------------

Image* picture(GameObject& parent, const std::string& name, const std::string& sprite, const Layout& at) {
    auto* image = engine::ui::createUiObject(parent, name, at)->addComponent<Image>(sprite);
    image->setPreserveAspect(true);
    image->setRaycastTarget(false);
    return image;
}

Text* words(GameObject& parent, const std::string& name, const std::string& text, const Layout& at,
            const engine::TextStyle& style) {
    return engine::ui::addText(parent, name, text, at, style);
}

engine::TextStyle cardText(int size, Color colour = theme::kInk) {
    engine::TextStyle s = theme::body(size);
    s.color = colour;
    s.wrap = true;
    return s;
}

// Makes the object a button that calls one operation of the controller; the operation
// plays its own tap.
void wire(GameObject& object, GameManager* gm, Action action) {
    auto* button = object.addComponent<engine::ui::Button>();
    button->addListener([gm = engine::Handle<GameManager>(gm), action] {
        if (GameManager* target = gm.get()) (target->*action)();
    });
}

// A round glossy icon button, named after its operation.
GameObject* roundButton(GameObject& parent, const std::string& name, const std::string& icon, const Layout& at,
                        GameManager* gm, Action action) {
    GameObject* o = engine::ui::createUiObject(parent, name, at);
    o->addComponent<Image>("ui/btn_" + icon)->setBoxStyle(theme::roundButton(engine::ui::ButtonColor::Blue));
    wire(*o, gm, action);
    return o;
}

// A big glossy button ("ui/button_" + colour) with a label and, when given, an icon.
GameObject* bigButton(GameObject& parent, const std::string& name, const std::string& colour, const std::string& label,
                      const std::string& icon, const Layout& at, GameManager* gm, Action action) {
    GameObject* o = engine::ui::createUiObject(parent, name, at);
    auto* look = o->addComponent<Image>("ui/button_" + colour);
    look->setType(engine::ui::ImageType::Sliced);
    look->setBoxStyle(theme::button(engine::ui::ButtonColor::Green));
    wire(*o, gm, action);
    float left = 18;
    if (!icon.empty()) {
        picture(*o, name + "Icon", icon, Layout::at({0, 0.5f}, {20, -5}, {58, 58}, {0, 0.5f}));
        left += 62;
    }
    words(*o, name + "Text", label, Layout::fill(left, 2, 18, 16), theme::label(40));
    return o;
}

struct PopUp {
    GameObject* panel;  // the dimmer over the level, shown and hidden as a whole
    GameObject* card;
    Text* title;
};

// The banner is up while a panel is: nothing of a card may reach into its strip at the
// bottom of the canvas (50 units of banner, 2 pixels a unit), or the banner would take
// the taps meant for the card's buttons. Cards sit a little below the middle where they
// can, and higher where they are tall.
constexpr float kCanvasHeight = 720;
constexpr float kBannerTop = kCanvasHeight - engine::AdSize::standardBanner().height * engine::AdSize::kCanvasPixelsPerUnit;
constexpr float kLowestCardEdge = kBannerTop - 8;

// The centre of a card of this height; `below` is how far its lowest button hangs out
// under it.
Vec2 cardCentre(float height, float below = 0) {
    return {0, std::min(30.f, kLowestCardEdge - below - height / 2 - kCanvasHeight / 2)};
}

// A pop-up named as the controller's field: the dimmer (hidden until the controller
// shows it), a cream card and the ribbon with its title.
PopUp popUp(GameObject& canvas, const std::string& name, Vec2 size, const std::string& titleName,
            const std::string& titleText, float below = 0) {
    PopUp p;
    p.panel = &engine::ui::addPanel(canvas, name)->gameObject();
    p.panel->setActive(false);
    p.card = engine::ui::createUiObject(*p.panel, name + "Card", Layout::centred(cardCentre(size.y, below), size));
    auto* back = p.card->addComponent<Image>("ui/panel_plain");
    back->setType(engine::ui::ImageType::Sliced);
    back->setBoxStyle(theme::card());
    GameObject* ribbon =
        engine::ui::createUiObject(*p.card, name + "Ribbon", Layout::at({0.5f, 0}, {0, -62}, {520, 130}, {0.5f, 0}));
    ribbon->addComponent<Image>("ui/ribbon")->setBoxStyle(theme::banner());
    p.title = words(*ribbon, titleName, titleText, Layout::fill(90, 14, 90, 46), theme::title(46));
    return p;
}

// The close button at the card's top right corner.
void closeButton(const PopUp& p, const std::string& name, GameManager* gm, Action action) {
    engine::ui::pressedByBackKey(
        *roundButton(*p.card, name, "close", Layout::at({1, 0}, {26, -26}, {92, 92}), gm, action));
}

// A line of a card: a recessed well, then over it an icon, a word and the value. The
// value's own object (named after its field) carries the icon and the word, so showing
// or hiding it takes the whole line but the well.
Text* valueRow(GameObject& card, const std::string& name, float y, const std::string& icon, const std::string& label,
               const std::string& valueName) {
    Image* well = engine::ui::addBox(card, name + "Well", Layout::at({0.5f, 0}, {0, y}, {420, 72}, {0.5f, 0}), theme::inset());
    well->setRaycastTarget(false);
    engine::TextStyle value = theme::title(44);
    value.color = kGold;
    value.hAlign = engine::HAlign::Right;
    Text* t = words(card, valueName, "", Layout::at({0.5f, 0}, {-12, y}, {396, 72}, {0.5f, 0}), value);
    if (!icon.empty()) picture(t->gameObject(), name + "Icon", icon, Layout::at({0, 0.5f}, {6, 0}, {58, 58}, {0, 0.5f}));
    engine::TextStyle word = theme::label(32);
    word.hAlign = engine::HAlign::Left;
    words(t->gameObject(), name + "Label", label, Layout::fill(icon.empty() ? 22 : 76, 0, 140, 4), word);
    return t;
}

std::string fullTime(int seconds) {
    return timer::format(static_cast<float>(seconds / 60), static_cast<float>(seconds % 60));
}

// --- the parts ------------------------------------------------------------------------------

// The one picture of "a bottle to break" wherever the level counts bottles: the HUD, the
// info panel and the failure panel (they used to show three different bottles). The help
// panel's pictures show the kinds of bottle on purpose.
constexpr const char* kBottleIcon = "bottle/B1";

// Top left: pause, balls left, bottles left. Top right: the level number, and the
// countdown beside it in timed levels.
void buildHud(GameObject& canvas, GameManager* gm, timer* clock, const LevelDef& level) {
    GameObject* hud = engine::ui::createUiObject(canvas, "Hud", Layout::fill());
    // Back pauses a level in play; a panel over the level (info, clear, failure) covers
    // the pause button and so keeps the key from it.
    engine::ui::pressedByBackKey(
        *roundButton(*hud, "OnLevelPause", "pause", Layout::at({0, 0}, {22, 16}, {96, 96}), gm, &GameManager::OnLevelPause));

    auto counter = [&](const std::string& name, float x, const std::string& icon, const std::string& textName) {
        GameObject* pill = engine::ui::createUiObject(*hud, name, Layout::at({0, 0}, {x, 32}, {180, 60}));
        pill->addComponent<Image>("ui/counter_pill")->setRaycastTarget(false);
        picture(*pill, name + "Icon", icon, Layout::at({0, 0.5f}, {-10, 0}, {72, 72}, {0, 0.5f}));
        return words(*pill, textName, "", Layout::fill(62, 0, 14, 6), theme::title(40));
    };
    gm->hud.BallTxt = counter("BallsLeft", 140, chosenBall(), "BallTxt");
    gm->hud.BottleTxt = counter("BottlesLeft", 344, kBottleIcon, "BottleTxt");

    // The countdown writes its text on "TimerTxt" itself; until its first refresh, 1 s
    // into play, it reads the level's whole time.
    GameObject* timed = engine::ui::createUiObject(*hud, "TimerTxt", Layout::at({1, 0}, {-24, 32}, {190, 60}));
    timed->addComponent<Image>("ui/counter_pill")->setRaycastTarget(false);
    engine::TextStyle digits = theme::title(42);
    digits.color = Color::rgb(255, 236, 120);
    clock->text = timed->addComponent<Text>(fullTime(level.seconds), digits);
    gm->hud.TimerTxt = timed;

    GameObject* untimed = engine::ui::createUiObject(*hud, "TimerObj", Layout::at({1, 0}, {-24, 32}, {220, 60}));
    untimed->addComponent<Image>("ui/counter_pill")->setRaycastTarget(false);
    words(*untimed, "TimerObjLevel", "LEVEL " + std::to_string(level.number), Layout::fill(12, 0, 12, 6), theme::title(34));
    gm->hud.TimerObj = untimed;

    // A timed level shows its number too, beside the countdown (the controller hides
    // "TimerObj" there and leaves this one alone).
    if (level.istimerlevel) {
        GameObject* number = engine::ui::createUiObject(*hud, "TimedLevelNo", Layout::at({1, 0}, {-230, 32}, {200, 60}));
        number->addComponent<Image>("ui/counter_pill")->setRaycastTarget(false);
        words(*number, "TimedLevelNoText", "LEVEL " + std::to_string(level.number), Layout::fill(12, 0, 12, 6),
              theme::title(34));
    }
}

void buildInfo(GameObject& canvas, GameManager* gm, const LevelDef& level) {
    PopUp p = popUp(canvas, "Levelinfopop", {580, 470}, "LevelNo", "LEVEL " + std::to_string(level.number),
                    kPlayButtonBelow);
    gm->Levelinfopop = p.panel;
    gm->hud.LevelNo = p.title;
    words(*p.card, "InfoGoal", "Break every bottle!", Layout::at({0.5f, 0}, {0, 84}, {500, 44}), cardText(32));
    gm->hud.targetText = valueRow(*p.card, "InfoTarget", 138, kBottleIcon, "BOTTLES", "targetText");
    gm->hud.ballText = valueRow(*p.card, "InfoBalls", 220, chosenBall(), "BALLS", "ballText");
    gm->hud.secondText = valueRow(*p.card, "InfoTime", 302, "", "SECONDS", "secondText");
    // Untimed levels say so in the time line's place.
    GameObject* noTime = engine::ui::createUiObject(*p.card, "infoTimerOBJ", Layout::at({0.5f, 0}, {0, 302}, {420, 72}, {0.5f, 0}));
    engine::TextStyle relaxed = theme::label(32);
    noTime->addComponent<Text>("NO TIME LIMIT", relaxed);
    gm->hud.infoTimerOBJ = noTime;
    bigButton(*p.card, "Levelplay", "green", "PLAY", "ui/icon_play",
              Layout::at({0.5f, 1}, {0, kPlayButtonBelow}, {300, 104}, {0.5f, 1}),
              gm, &GameManager::Levelplay);
}

void buildPause(GameObject& canvas, GameManager* gm) {
    PopUp p = popUp(canvas, "LevelPausepop", {520, 420}, "PauseTitle", "PAUSED");
    gm->LevelPausepop = p.panel;
    gm->LevelPausetxt = words(*p.card, "LevelPausetxt", "", Layout::at({0.5f, 0}, {0, 90}, {420, 60}), cardText(44, theme::kInk));
    engine::ui::pressedByBackKey(*bigButton(*p.card, "Onreume", "green", "RESUME", "ui/icon_play",
                                            Layout::at({0.5f, 0}, {0, 170}, {330, 104}, {0.5f, 0}), gm,
                                            &GameManager::Onreume));
    roundButton(*p.card, "onRetry", "retry", Layout::at({0.5f, 1}, {-80, -34}, {110, 110}, {0.5f, 1}), gm, &GameManager::onRetry);
    roundButton(*p.card, "OnHome", "home", Layout::at({0.5f, 1}, {80, -34}, {110, 110}, {0.5f, 1}), gm, &GameManager::OnHome);
}

void buildClear(GameObject& canvas, GameManager* gm, const LevelDef& level) {
    PopUp p = popUp(canvas, "LevelComplete", {640, 540}, "Levelcleartxt", "");
    gm->clear.LevelComplete = p.panel;
    gm->clear.Levelcleartxt = p.title;
    engine::TextStyle cleared = theme::title(50);
    cleared.color = kGold;
    words(*p.card, "ClearedWord", "CLEARED!", Layout::at({0.5f, 0}, {0, 76}, {480, 60}), cleared);

    // Three stars, the middle one raised and larger; each lit star covers its socket.
    struct Place {
        float x, y, size;
    } places[] = {{-150, 176, 120}, {0, 150, 150}, {150, 176, 120}};
    for (int i = 0; i < 3; ++i) {
        const Place& at = places[i];
        const Layout layout = Layout::at({0.5f, 0}, {at.x, at.y}, {at.size, at.size}, {0.5f, 0});
        picture(*p.card, "StarSocket" + std::to_string(i + 1), "ui/star_empty", layout);
        Image* lit = picture(*p.card, "Star" + std::to_string(i + 1), "ui/star_full", layout);
        lit->gameObject().setActive(false);
        gm->clear.stars.emplace_back(&lit->gameObject());
    }

    GameObject* reward = engine::ui::createUiObject(*p.card, "ClearReward", Layout::at({0.5f, 0}, {0, 318}, {480, 64}, {0.5f, 0}));
    picture(*reward, "ClearCoin", "ui/coin", Layout::at({0, 0.5f}, {20, 0}, {58, 58}, {0, 0.5f}));
    engine::TextStyle gain = theme::title(44);
    gain.color = kGold;
    gain.hAlign = engine::HAlign::Left;
    gm->clear.LevelClearcoins = words(*reward, "LevelClearcoins", "", Layout::at({0, 0.5f}, {86, 0}, {120, 60}, {0, 0.5f}), gain);
    engine::TextStyle hits = cardText(30);
    hits.hAlign = engine::HAlign::Right;
    words(*reward, "ClearHitsWord", "HITS", Layout::at({1, 0.5f}, {-86, 0}, {120, 60}, {1, 0.5f}), hits);
    engine::TextStyle hitCount = theme::title(40);
    hitCount.hAlign = engine::HAlign::Right;
    gm->clear.LevelclearHit = words(*reward, "LevelclearHit", "", Layout::at({1, 0.5f}, {-20, 0}, {64, 60}, {1, 0.5f}), hitCount);

    const Layout home = Layout::at({0.5f, 1}, {-190, -30}, {104, 104}, {0.5f, 1});
    const Layout retry = Layout::at({0.5f, 1}, {-70, -30}, {104, 104}, {0.5f, 1});
    roundButton(*p.card, "OnHome", "home", home, gm, &GameManager::OnHome);
    roundButton(*p.card, "onRetry", "retry", retry, gm, &GameManager::onRetry);
    if (level.number == kLastLevel) {
        words(*p.card, "AllLevelsCleared", "ALL LEVELS CLEARED!", Layout::at({0.5f, 1}, {110, -58}, {300, 50}, {0.5f, 1}),
              cardText(28, kGreen));
    } else {
        bigButton(*p.card, "OnNext", "green", "NEXT", "ui/icon_next", Layout::at({0.5f, 1}, {120, -30}, {250, 100}, {0.5f, 1}),
                  gm, &GameManager::OnNext);
    }
}

void buildFailure(GameObject& canvas, GameManager* gm) {
    PopUp p = popUp(canvas, "LevelFail", {560, 430}, "LevelFailtxt", "");
    gm->offers.LevelFail = p.panel;
    gm->offers.LevelFailtxt = p.title;
    engine::TextStyle failed = theme::title(50);
    failed.color = Color::rgb(255, 96, 96);
    words(*p.card, "FailedWord", "LEVEL FAILED", Layout::at({0.5f, 0}, {0, 84}, {480, 60}), failed);
    picture(*p.card, "FailedBottle", kBottleIcon, Layout::at({0.5f, 0}, {-40, 150}, {90, 120}, {0.5f, 0}));
    picture(*p.card, "FailedBall", chosenBall(), Layout::at({0.5f, 0}, {50, 200}, {64, 64}, {0.5f, 0}));
    roundButton(*p.card, "OnHome", "home", Layout::at({0.5f, 1}, {-140, -30}, {104, 104}, {0.5f, 1}), gm, &GameManager::OnHome);
    bigButton(*p.card, "onRetry", "orange", "RETRY", "ui/icon_retry", Layout::at({0.5f, 1}, {60, -30}, {270, 104}, {0.5f, 1}),
              gm, &GameManager::onRetry);
}

// The offer for balls or for time: what the player gets and the price, with a close
// button that declines.
void buildOffer(GameObject& canvas, GameManager* gm, bool forTime) {
    const std::string name = forTime ? "LevelContinueTime" : "LevelContinue";
    PopUp p = popUp(canvas, name, kOfferSize, forTime ? "LevelcontinuesTimeTxt" : "LevelcontinuesBallTxt", "");
    (forTime ? gm->offers.LevelContinueTime : gm->offers.LevelContinue) = p.panel;
    (forTime ? gm->offers.LevelcontinuesTimeTxt : gm->offers.LevelcontinuesBallTxt) = p.title;
    closeButton(p, "Onclose", gm, &GameManager::Onclose);

    engine::TextStyle headline = theme::title(48);
    headline.color = kRed;
    words(*p.card, name + "Headline", forTime ? "TIME'S UP!" : "OUT OF BALLS!", Layout::at({0.5f, 0}, {0, 84}, {480, 60}),
          headline);
    GameObject* gift = engine::ui::createUiObject(*p.card, name + "Gift", Layout::at({0.5f, 0}, {0, 160}, {420, 96}, {0.5f, 0}));
    gift->addComponent<Image>()->setBoxStyle(theme::inset());
    if (forTime) {
        words(*gift, name + "GiftText", "+10 SECONDS", Layout::fill(20, 0, 20, 4), theme::title(42));
    } else {
        picture(*gift, name + "GiftBall1", chosenBall(), Layout::at({0, 0.5f}, {26, 0}, {62, 62}, {0, 0.5f}));
        picture(*gift, name + "GiftBall2", chosenBall(), Layout::at({0, 0.5f}, {70, 0}, {62, 62}, {0, 0.5f}));
        words(*gift, name + "GiftText", "+2 BALLS", Layout::fill(140, 0, 20, 4), theme::title(42));
    }
    bigButton(*p.card, forTime ? "OnContinueTimer" : "OoContinueGame", "green", "100", "ui/coin",
                                Layout::at({0.5f, 1}, {0, -32}, {300, 104}, {0.5f, 1}), gm,
                                forTime ? &GameManager::OnContinueTimer : &GameManager::OoContinueGame);
    words(*p.card, name + "Ask", "CONTINUE?", Layout::at({0.5f, 1}, {0, -140}, {400, 46}, {0.5f, 1}), cardText(30));
}

void buildCoinOffer(GameObject& canvas, GameManager* gm) {
    PopUp p = popUp(canvas, "Getcoinspop", kOfferSize, "GetcoinsTitle", "FREE COINS");
    gm->offers.Getcoinspop = p.panel;
    closeButton(p, "OnCloseadspop", gm, &GameManager::OnCloseadspop);
    words(*p.card, "GetcoinsText", "Not enough coins.\nWatch a video and get", Layout::at({0.5f, 0}, {0, 84}, {470, 96}),
          cardText(32));
    GameObject* prize = engine::ui::createUiObject(*p.card, "GetcoinsPrize", Layout::at({0.5f, 0}, {0, 186}, {300, 86}, {0.5f, 0}));
    picture(*prize, "GetcoinsCoin", "ui/coin", Layout::at({0, 0.5f}, {24, 0}, {80, 80}, {0, 0.5f}));
    engine::TextStyle amount = theme::title(60);
    amount.color = kGold;
    words(*prize, "GetcoinsAmount", "100", Layout::fill(110, 0, 10, 4), amount);
    bigButton(*p.card, "OnWatchads", "green", "WATCH", "ui/icon_play", Layout::at({0.5f, 1}, {0, -32}, {300, 104}, {0.5f, 1}),
              gm, &GameManager::OnWatchads);
}

// Shown 0.7 s over the offer it came back to: a full dimmer, so no tap reaches the
// offer before the notice has gone, and a card of the offer's size in the offer's
// place, so none of the offer's words show through the notice.
void buildCoinsReceived(GameObject& canvas, GameManager* gm) {
    PopUp p = popUp(canvas, "Aftergetcoins", kOfferSize, "AftergetcoinsTitle", "YOU GOT");
    gm->offers.Aftergetcoins = p.panel;
    picture(*p.card, "AftergetcoinsCoin", "ui/coin", Layout::centred({0, -50}, {160, 160}));
    engine::TextStyle amount = theme::title(84);
    amount.color = kGold;
    words(*p.card, "AftergetcoinsAmount", "+100", Layout::centred({0, 80}, {400, 100}), amount);
    words(*p.card, "AftergetcoinsText", "COINS ADDED!", Layout::centred({0, 160}, {500, 64}), cardText(44));
}

void buildNoInternet(GameObject& canvas, GameManager* gm) {
    PopUp p = popUp(canvas, "InternetEror", {540, 400}, "InternetErorTitle", "NO INTERNET");
    gm->offers.InternetEror = p.panel;
    words(*p.card, "InternetErorText", "You are offline.\nCheck your connection and try again.",
          Layout::at({0.5f, 0}, {0, 96}, {460, 130}), cardText(32));
    engine::ui::pressedByBackKey(*bigButton(*p.card, "OnCloseInternetError", "blue", "OK", "",
                                            Layout::at({0.5f, 1}, {0, -34}, {240, 100}, {0.5f, 1}), gm,
                                            &GameManager::OnCloseInternetError));
}

// The loading overlay of retry and next, over everything.
void buildLoading(engine::Scene& scene, GameManager* gm) {
    GameObject* layer = engine::ui::createCanvas(scene, "LoadingLayer", kLoadingOrder);
    engine::ui::LoadingOverlay overlay = engine::ui::buildLoadingOverlay(*layer, "LoadingCanvas");
    overlay.bar->gameObject().setName("loadingPanal");
    overlay.percent->gameObject().setName("progressText");
    overlay.root->setActive(false);
    gm->LoadingCanvas = overlay.root;
    gm->loadingPanal = overlay.bar;
    gm->progressText = overlay.percent;
}

// Level 1's first-time help: a dimmer, a card holding the pages (the help panel's first
// child; the help button reveals pages 1 to 3 over page 0, then closes the panel) and
// the help button. Hidden in the scene; OnceS shows it to a new player.
void buildHelp(engine::Scene& scene, GameManager* gm) {
    GameObject* layer = engine::ui::createCanvas(scene, "HelpLayer", kHelpOrder);
    engine::ui::Panel* dimmer = engine::ui::addPanel(*layer, "Help");
    GameObject& help = dimmer->gameObject();
    GameObject* pages = engine::ui::createUiObject(help, "HelpPages", Layout::fill());

    struct Page {
        const char* title;
        const char* text;
        std::vector<std::pair<std::string, Layout>> pictures;
    };
    const std::vector<Page> content = {
        {"HOW TO PLAY",
         "Break every bottle of the level with the balls you have.",
         {{"bottle/B1", Layout::at({0.5f, 0}, {-110, 210}, {80, 120}, {0.5f, 0})},
          {"bottle/B4", Layout::at({0.5f, 0}, {0, 196}, {80, 134}, {0.5f, 0})},
          {"bottle/B2", Layout::at({0.5f, 0}, {110, 210}, {80, 120}, {0.5f, 0})}}},
        {"AIM",
         "Touch the ball in the sling and drag it back. The dots show where it will fly.",
         {{chosenBall(), Layout::at({0.5f, 0}, {-60, 250}, {80, 80}, {0.5f, 0})},
          {"ui/icon_left", Layout::at({0.5f, 0}, {50, 256}, {70, 70}, {0.5f, 0})}}},
        {"SHOOT",
         "Let go to shoot. Knock the bottles down onto the spiked strip to break them.",
         {{chosenBall(), Layout::at({0.5f, 0}, {-80, 250}, {70, 70}, {0.5f, 0})},
          {"ui/icon_right", Layout::at({0.5f, 0}, {0, 254}, {64, 64}, {0.5f, 0})},
          {"bottle/B3", Layout::at({0.5f, 0}, {90, 226}, {76, 110}, {0.5f, 0})}}},
        {"EARN STARS",
         "Balls left over earn stars: clear with 3 to spare for all three!",
         {{"ui/star_full", Layout::at({0.5f, 0}, {-110, 240}, {96, 96}, {0.5f, 0})},
          {"ui/star_full", Layout::at({0.5f, 0}, {0, 222}, {116, 116}, {0.5f, 0})},
          {"ui/star_full", Layout::at({0.5f, 0}, {110, 240}, {96, 96}, {0.5f, 0})}}},
    };
    for (size_t i = 0; i < content.size(); ++i) {
        const Page& page = content[i];
        const std::string name = "HelpPage" + std::to_string(i);
        GameObject* card = engine::ui::createUiObject(*pages, name, Layout::centred(cardCentre(470, kPlayButtonBelow), {600, 470}));
        auto* back = card->addComponent<Image>("ui/panel_plain");
        back->setType(engine::ui::ImageType::Sliced);
        back->setBoxStyle(theme::card());
        GameObject* ribbon = engine::ui::createUiObject(*card, name + "Ribbon", Layout::at({0.5f, 0}, {0, -62}, {520, 130}, {0.5f, 0}));
        ribbon->addComponent<Image>("ui/ribbon")->setBoxStyle(theme::banner());
        words(*ribbon, name + "Title", page.title, Layout::fill(90, 14, 90, 46), theme::title(46));
        words(*card, name + "Text", page.text, Layout::at({0.5f, 0}, {0, 76}, {520, 130}), cardText(31));
        for (size_t k = 0; k < page.pictures.size(); ++k)
            picture(*card, name + "Picture" + std::to_string(k), page.pictures[k].first, page.pictures[k].second);
        words(*card, name + "Count", std::to_string(i + 1) + " / " + std::to_string(content.size()),
              Layout::at({0, 1}, {34, -40}, {110, 40}, {0, 1}), cardText(26, Color::rgb(150, 110, 70)));
        card->setActive(i == 0);
    }
    // Where the info panel's play button is, so a player who taps on through the
    // pages finds the next thing to tap under the same finger.
    const Vec2 pageCentre = cardCentre(470, kPlayButtonBelow);
    GameObject* next = bigButton(help, "OnHelp", "green", "NEXT", "ui/icon_next",
                                 Layout::centred({0, pageCentre.y + 235}, {300, 104}), gm, &GameManager::OnHelp);
    // On the last page the same button closes the help, which leaves the info panel and
    // its PLAY button under the finger: it says so instead of promising a next page.
    // (Its click handler runs after OnHelp has shown the page.)
    // bigButton's children: the icon, then the label.
    auto* icon = next->transform().child(0)->getComponent<Image>();
    auto* label = next->transform().child(1)->getComponent<Text>();
    GameObject* lastPage = pages->transform().child(static_cast<int>(content.size()) - 1);
    next->getComponent<engine::ui::Button>()->addListener(
        [label = engine::Handle<Text>(label), icon = engine::Handle<Image>(icon), lastPage = engine::Handle<GameObject>(lastPage)] {
            if (!lastPage || !lastPage->activeSelf()) return;
            if (label) label->setText("GOT IT");
            if (icon) icon->setSprite("ui/icon_play");
        });
    help.setActive(false);
    scene.createObject("OnceS")->addComponent<OnceS>()->Help = &help;
}

// The tips of the kinds this level is the first to use: one card a kind on a full-screen
// dimmer that takes the tap (PieceTip), over the info panel. Hidden in the scene;
// PieceTip shows the pages the player has not seen.
void buildPieceTip(engine::Scene& scene, const LevelDef& level) {
    const std::vector<const PieceKind*> rows = firstTipsOf(level, contentLevels());
    if (rows.empty()) return;
    GameObject* layer = engine::ui::createCanvas(scene, "PieceTipLayer", kTipOrder);
    // Darker than a pop-up's dimmer: the info panel under it must not read through.
    GameObject& panel = engine::ui::addPanel(*layer, "PieceTip", Color{0.02f, 0.03f, 0.08f, 0.86f})->gameObject();
    auto* tip = scene.createObject("PieceTipKeeper")->addComponent<PieceTip>();
    tip->Tip = &panel;
    auto* button = panel.addComponent<engine::ui::Button>();
    button->addListener([tip = engine::Handle<PieceTip>(tip)] {
        if (PieceTip* t = tip.get()) t->OnPieceTip();
    });
    constexpr Vec2 kCard{600, 430};
    for (const PieceKind* kind : rows) {
        const PieceTipText& row = kind->tip;
        const std::string name = "PieceTip_" + std::string(row.key);
        GameObject* card = engine::ui::createUiObject(panel, name, Layout::centred(cardCentre(kCard.y), kCard));
        auto* back = card->addComponent<Image>("ui/panel_plain");
        back->setType(engine::ui::ImageType::Sliced);
        back->setBoxStyle(theme::card());
        back->setRaycastTarget(false);
        GameObject* ribbon = engine::ui::createUiObject(*card, name + "Ribbon", Layout::at({0.5f, 0}, {0, -62}, {520, 130}, {0.5f, 0}));
        ribbon->addComponent<Image>("ui/ribbon")->setBoxStyle(theme::banner());
        engine::TextStyle news = theme::label(26);
        news.color = kGold;
        words(*ribbon, name + "New", "NEW!", Layout::at({0.5f, 0}, {0, 2}, {200, 30}, {0.5f, 0}), news);
        words(*ribbon, name + "Title", std::string(row.title), Layout::fill(70, 14, 70, 46), theme::title(42));
        picture(*card, name + "Picture", std::string(row.picture), Layout::at({0.5f, 0}, {0, 84}, {170, 170}, {0.5f, 0}));
        words(*card, name + "Line", std::string(row.line), Layout::at({0.5f, 0}, {0, 266}, {530, 90}, {0.5f, 0}),
              cardText(30));
        words(*card, name + "Tap", "TAP TO GO ON", Layout::at({0.5f, 1}, {0, -22}, {400, 40}, {0.5f, 1}),
              cardText(24, Color::rgb(150, 110, 70)));
        card->setActive(false);
        tip->pages.push_back({keys::pieceTip(row.key), card});
    }
    panel.setActive(false);
}

// The ending of the game, over the clear panel of level 80 (EndingPanel opens it on the
// first clear): confetti of the game's bottles, coins and stars, the pulsing stars, the
// player's totals and the way home.
void buildEnding(engine::Scene& scene, GameManager* gm) {
    GameObject* layer = engine::ui::createCanvas(scene, "EndingLayer", kEndingOrder);
    GameObject& panel = engine::ui::addPanel(*layer, "EndingPanel", Color{0.05f, 0.03f, 0.12f, 0.86f})->gameObject();
    auto* ending = scene.createObject("EndingKeeper")->addComponent<EndingPanel>();
    ending->Panel = &panel;
    ending->canvasHeight = kCanvasHeight;

    const char* rain[] = {"bottle/B1", "ui/coin", "ui/star_full", "bottle/B2", "bottle/B4",
                          "ui/coin", "bottle/B3", "ui/star_full", "bottle/B5", "bottle/B6"};
    constexpr int kConfetti = 26;
    for (int k = 0; k < kConfetti; ++k) {
        const float x = -610.f + 1220.f * static_cast<float>((k * 37) % kConfetti) / kConfetti;
        const float y = -kCanvasHeight * 0.5f + kCanvasHeight * static_cast<float>((k * 11) % kConfetti) / kConfetti;
        const bool bottle = rain[k % std::size(rain)][0] == 'b';
        Image* bit = picture(panel, "EndingConfetti" + std::to_string(k), rain[k % std::size(rain)],
                             Layout::centred({x, y}, bottle ? Vec2{34, 60} : Vec2{40, 40}));
        bit->setColor(engine::Color::white(0.85f));
        ending->confetti.emplace_back(bit->gameObject().getComponent<engine::ui::RectTransform>());
    }

    // Its HOME button hangs under the card like the info panel's PLAY: all of it above the banner.
    constexpr Vec2 kCard{660, 510};
    GameObject* card = engine::ui::createUiObject(panel, "EndingCard",
                                                  Layout::centred(cardCentre(kCard.y, kPlayButtonBelow), kCard));
    auto* back = card->addComponent<Image>("ui/panel_plain");
    back->setType(engine::ui::ImageType::Sliced);
    back->setBoxStyle(theme::card());
    GameObject* ribbon = engine::ui::createUiObject(*card, "EndingRibbon", Layout::at({0.5f, 0}, {0, -62}, {560, 130}, {0.5f, 0}));
    ribbon->addComponent<Image>("ui/ribbon")->setBoxStyle(theme::banner());
    words(*ribbon, "EndingTitle", "YOU DID IT!", Layout::fill(90, 14, 90, 46), theme::title(46));
    engine::TextStyle done = theme::title(34);
    done.color = kGreen;
    words(*card, "EndingLine", "All 80 levels cleared!", Layout::at({0.5f, 0}, {0, 76}, {560, 48}), done);
    const struct {
        float x, y, size;
    } stars[] = {{-130, 126, 80}, {0, 114, 100}, {130, 126, 80}};
    for (int i = 0; i < 3; ++i) {
        Image* star = picture(*card, "EndingStar" + std::to_string(i + 1), "ui/star_full",
                              Layout::at({0.5f, 0}, {stars[i].x, stars[i].y}, {stars[i].size, stars[i].size}, {0.5f, 0}));
        ending->pulsing.emplace_back(star->gameObject().getComponent<engine::ui::RectTransform>());
    }
    ending->StarsTxt = valueRow(*card, "EndingStars", 220, "ui/star_full", "STARS", "EndingStarsTxt");
    ending->ShotsTxt = valueRow(*card, "EndingShots", 294, chosenBall(), "SHOTS", "EndingShotsTxt");
    ending->ThreeStarsTxt = valueRow(*card, "EndingThree", 368, "ui/star_full", "3-STAR", "EndingThreeStarsTxt");
    engine::ui::pressedByBackKey(*bigButton(*card, "EndingHome", "green", "HOME", "ui/icon_home",
                                            Layout::at({0.5f, 1}, {0, kPlayButtonBelow}, {300, 104}, {0.5f, 1}), gm,
                                            &GameManager::OnHome));
    panel.setActive(false);
}

}  // namespace

void buildLevelUi(engine::Scene& scene, const LevelDef& level) {
    // The controller and its countdown on one object; the countdown stays off until a
    // timed level's play begins.
    GameObject* manager = scene.createObject("GameManager");
    auto* gm = manager->addComponent<GameManager>();
    auto* clock = manager->addComponent<timer>();
    clock->setEnabled(false);
    gm->istimerlevel = level.istimerlevel;
    gm->seconds = level.seconds;

    GameObject* canvas = engine::ui::createCanvas(scene, "LevelCanvas", kPanelsOrder);
    buildHud(*canvas, gm, clock, level);
    buildInfo(*canvas, gm, level);
    buildPause(*canvas, gm);
    buildClear(*canvas, gm, level);
    buildFailure(*canvas, gm);
    buildOffer(*canvas, gm, /*forTime=*/false);
    buildOffer(*canvas, gm, /*forTime=*/true);
    buildCoinOffer(*canvas, gm);
    buildNoInternet(*canvas, gm);
    buildCoinsReceived(*canvas, gm);
    buildLoading(scene, gm);
    if (level.number == kLastLevel) buildEnding(scene, gm);
    buildPieceTip(scene, level);
    if (level.number == 1) buildHelp(scene, gm);
}

void addLevelUiStage(LevelBuilder& builder) { builder.addStage(buildLevelUi); }

}  // namespace game
