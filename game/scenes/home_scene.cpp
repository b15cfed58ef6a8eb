/*
 * Builds the home screen on one canvas: the home panel, settings, ball store, daily gift and
 * loading overlay are layers over each other. The manager components are created first; each
 * builder then adds its widgets, binds the buttons to manager methods and stores in the managers
 * the handles they work with. The order of the builders matters twice: later layers are drawn over
 * earlier ones, and the store and the gift take handles that earlier builders have put into
 * HomeManager. The text content comes from two files, each with a fallback.
 */
#include "game/scenes/home_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "game/art/game_art.h"
#include "game/audio/sound_m.h"
#include "game/common/pref_keys.h"
#include "game/menus/ball_selection.h"
#include "game/menus/daily_reward_controller.h"
#include "game/menus/for_swipe.h"
#include "game/menus/completed_badge.h"
#include "game/menus/home_manager.h"
#include "game/menus/menu_content.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/store_manager.h"
#include "game/scenes/game_content.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::ui::Layout;
namespace theme = engine::ui::theme;
namespace ui = engine::ui;
using namespace menus;

constexpr float kStoreStep = 1300;
constexpr float kSlotSize = 184;
// Measured from centre to centre: with slots 184 wide it leaves a gap of 22 between neighbours.
constexpr float kSlotSpacing = 206;

// The home screen shows the ball the player has chosen in the store.
class ChosenBallPicture : public engine::Component {
public:
    // Reads the preference on every update instead of being told of a change, so a ball chosen in
    // the store shows here with no link between the two. With nothing stored it shows ball 1, the
    // picture the panel is built with.
    void update() override {
        if (auto* image = gameObject().getComponent<ui::Image>())
            image->setSprite(ballArtName(engine::Prefs::GetInt(keys::kBallNo, 1)));
    }
};

// Calls load on the named file under the content folder. Only a MenuContentError is turned into a
// log line and the fallback, so a bad file costs its own content but the home screen still opens;
// any other exception passes on to the caller.
template <class T>
T loadOr(T (*load)(const std::filesystem::path&), const char* file, T fallback) {
    try {
        return load(contentFolder() / file);
    } catch (const MenuContentError& e) {
        engine::LogError(e.what());
        return fallback;
    }
}

// The theme's body style with wrapping turned on, for sentences that have to fit a fixed box.
engine::TextStyle bodyText(int size) {
    engine::TextStyle t = theme::body(size);
    t.wrap = true;
    return t;
}

// --- the home panel ---------------------------------------------------------------

void buildHomePanel(GameObject& canvas, HomeManager& hm) {
    GameObject* home = ui::createUiObject(canvas, "HomeUI", Layout::fill());
    hm.HomeUI = home;
    // The callbacks copy this handle instead of capturing hm by reference, because they run long
    // after this function has returned.
    Handle<HomeManager> h(&hm);

    hm.AllcoinsTxt = addCoinCounter(*home, "AllcoinsTxt", Layout::at({0, 0}, {36, 24}, {230, 70}));
    GameObject* levelPill = ui::createUiObject(*home, "LastlevelPill", Layout::at({0, 0}, {292, 24}, {230, 70}));
    levelPill->addComponent<ui::Image>("ui/counter_pill")->setRaycastTarget(false);
    addPicture(*levelPill, "LastlevelStar", "ui/star_full", Layout::at({0, 0.5f}, {-14, 0}, {80, 80}, {0, 0.5f}));
    // Caption and number share the pill: the caption's box ends at 230 - 84 = 146, which is where
    // the number's box begins, so the two do not overlap.
    addLabel(*levelPill, "LastlevelCaption", "LEVEL", Layout::fill(66, 6, 84, 8), theme::label(26));
    hm.Lastlevel = addLabel(*levelPill, "Lastlevel", "1", Layout::fill(146, 0, 14, 4), theme::label(40));
    // The top bar, right to left: settings, then the game services and the privacy page,
    // each with a caption: a shield or a medal alone does not say what it opens.
    const struct {
        const char* name;
        const char* sprite;
        const char* caption;
        // A pointer to member lets one loop build the whole bar, and the loop also recognises the
        // LinkDevice row by it.
        void (HomeManager::*op)();
    } topBar[] = {{"OnSetting", "ui/btn_settings", "SETTINGS", &HomeManager::OnSetting},
                  {"Leaderboard", "ui/btn_leaderboard", "RANKING", &HomeManager::Leaderboard},
                  {"Achievement", "ui/btn_achievements", "AWARDS", &HomeManager::Achievement},
                  {"OnPrivecy", "ui/btn_privacy", "PRIVACY", &HomeManager::OnPrivecy},
                  {"LinkDevice", "ui/btn_next", "LINK", &HomeManager::LinkDevice}};
    // Offset from the right edge, as the anchor is {1, 0}: the buttons land at -30, -136, -242,
    // -348 and -454. The step of 106 is the 80 of a button plus 26, which keeps the 100-wide
    // captions under them apart.
    float right = -30;
    for (const auto& b : topBar) {
        // Copied out of the row because topBar is gone by the time of a tap. The call goes through
        // h.get() since ->* works on a plain pointer.
        auto op = b.op;
        ui::Button* button =
            addRoundButton(*home, b.name, b.sprite, Layout::at({1, 0}, {right, 10}, {80, 80}), [h, op] { (h.get()->*op)(); });
        addLabel(button->gameObject(), std::string(b.name) + "Caption", b.caption,
                 Layout::at({0.5f, 1}, {0, 14}, {100, 26}, {0.5f, 0.5f}), theme::label(19));
        right -= 106;
        // Linking a second device needs a services server; the local stand-in has none.
        if (b.op == &HomeManager::LinkDevice) {
            // With no services object at all the button is hidden too. It is the last of the row,
            // so hiding it leaves no gap between the others; a button added after it would change
            // that.
            const engine::GameServices* services = engine::GameServices::current();
            button->gameObject().setActive(services && services->usesServer());
        }
    }

    engine::TextStyle titleStyle = theme::title(128);
    titleStyle.color = Color::rgb(255, 214, 64);
    titleStyle.outlineWidth = 12;
    addLabel(*home, "Title", "VELMORA", Layout::centred({0, -170}, {1000, 170}), titleStyle);
    engine::TextStyle tagline = theme::label(30);
    ui::Text* taglineText =
        addLabel(*home, "Tagline", "Aim. Shoot. Smash every bottle!", Layout::centred({0, -78}, {800, 50}), tagline);
    // In the tagline's place once level 80 is cleared.
    GameObject* completedBadge = ui::createUiObject(*home, "GameCompleted", Layout::centred({0, -78}, {560, 64}));
    completedBadge->addComponent<ui::Image>("ui/counter_pill")->setRaycastTarget(false);
    addPicture(*completedBadge, "GameCompletedStar", "ui/star_full", Layout::at({0, 0.5f}, {-16, 0}, {84, 84}, {0, 0.5f}));
    engine::TextStyle completed = theme::label(30);
    completed.color = Color::rgb(255, 214, 64);
    completed.hAlign = engine::HAlign::Left;
    addLabel(*completedBadge, "GameCompletedText", "GAME COMPLETED!", Layout::fill(80, 0, 150, 6), completed);
    engine::TextStyle starsStyle = theme::label(30);
    starsStyle.hAlign = engine::HAlign::Right;
    // Sits on the home panel and not on the badge, which starts switched off. It is given both the
    // badge and the tagline because they share the place at {0, -78}.
    auto* keeper = home->addComponent<CompletedBadge>();
    keeper->Badge = completedBadge;
    keeper->Tagline = &taglineText->gameObject();
    keeper->StarsTxt = addLabel(*completedBadge, "GameCompletedStars", "", Layout::fill(380, 0, 20, 6), starsStyle);
    completedBadge->setActive(false);

    // The chosen ball on show: a picture standing on its shadow, not a framed tile that
    // reads as a button (it is not one; the store is where the ball is changed).
    GameObject* stand = ui::createUiObject(*home, "ChosenBallStand", Layout::centred({-380, 60}, {210, 210}));
    engine::BoxStyle shadow;
    // The braces take channels from 0 to 1, unlike Color::rgb with its 0 to 255. Equal top and
    // bottom give a flat colour instead of a gradient.
    shadow.top = shadow.bottom = Color{0.02f, 0.08f, 0.04f, 0.28f};
    shadow.radius = 14;
    ui::addBox(*stand, "ChosenBallShadow", Layout::centred({0, 74}, {128, 28}), shadow)->setRaycastTarget(false);
    // Ball 1 is only the starting picture; the component added to the same object puts in the
    // chosen one when it updates.
    addPicture(*stand, "ChosenBall", ballArtName(1), Layout::centred({0, -4}, {150, 150}))
        ->gameObject()
        .addComponent<ChosenBallPicture>();
    engine::TextStyle caption = theme::label(28);
    caption.color = Color::rgb(255, 236, 170);
    addLabel(*stand, "ChosenBallCaption", "MY BALL", Layout::at({0.5f, 1}, {0, 26}, {220, 40}, {0.5f, 0.5f}), caption);

    addWideButton(*home, "OnPlayLast", "PLAY", "green", Layout::centred({0, 20}, {400, 136}),
                  [h] { h->OnPlayLast(); }, 66);
    addWideButton(*home, "OnAllLevels", "LEVELS", "blue", Layout::centred({0, 156}, {320, 108}),
                  [h] { h->OnAllLevels(); }, 46);

    ui::Button* store = addRoundButton(*home, "Onstore", "ui/btn_store", Layout::centred({380, 40}, {150, 150}),
                                       [h] { h->Onstore(); });
    addLabel(store->gameObject(), "OnstoreCaption", "STORE", Layout::at({0.5f, 1}, {0, 34}, {220, 50}, {0.5f, 0.5f}),
             theme::label(34));
    engine::BoxStyle badge = theme::roundButton(ui::ButtonColor::Red);
    badge.radius = 24;
    // A child of the store button with raycasts off, so a tap on the badge goes to the button
    // under it. It is left switched on here and handed to HomeManager as Alert.
    ui::Image* alert = ui::addBox(store->gameObject(), "Alert", Layout::at({1, 0}, {-6, 6}, {50, 50}, {0.5f, 0.5f}), badge);
    alert->setRaycastTarget(false);
    addLabel(alert->gameObject(), "AlertMark", "!", Layout::fill(0, 0, 0, 6), theme::label(36));
    hm.Alert = &alert->gameObject();

}

// --- settings -----------------------------------------------------------------------

void buildSettings(GameObject& canvas, HomeManager& hm) {
    Popup p = addPopup(canvas, "Settinpop", "SETTINGS", {560, 420});
    hm.Settinpop = p.root;
    Handle<HomeManager> h(&hm);
    engine::TextStyle rowText = theme::body(44);
    rowText.hAlign = engine::HAlign::Left;
    addLabel(*p.card, "MusicCaption", "Music", Layout::centred({-60, -30}, {260, 70}), rowText);
    addLabel(*p.card, "SoundCaption", "Sound", Layout::centred({-60, 100}, {260, 70}), rowText);
    // Both buttons are built with their "on" picture whatever the player has set. HomeManager gets
    // the buttons and the sprite names of both states, which is what it needs to swap the
    // pictures.
    hm.musicbtn = addRoundButton(*p.card, "onmusic", "ui/btn_music_on", Layout::centred({150, -30}, {112, 112}),
                                 [h] { h->onmusic(); });
    hm.soundbtn = addRoundButton(*p.card, "onSound", "ui/btn_sound_on", Layout::centred({150, 100}, {112, 112}),
                                 [h] { h->onSound(); });
    hm.Onmusic = "ui/btn_music_on";
    hm.OffMusic = "ui/btn_music_off";
    hm.Onsound = "ui/btn_sound_on";
    hm.offSound = "ui/btn_sound_off";
    // The back key is tied to the close button itself, so a tap and the key both run
    // OnSettingClose.
    pressedByBackKey(addRoundButton(*p.card, "OnSettingClose", "ui/btn_close",
                                    Layout::at({1, 0}, {-6, 66}, {92, 92}, {0.5f, 0.5f}), [h] { h->OnSettingClose(); }));
}

// --- the ball store ---------------------------------------------------------------

// Children in the order the entry expects: 0 selected mark, 1 unselected mark, 2 price
// tag (its child 0 the price text); then the ball itself on top.
void buildEntry(GameObject& page, const StoreBall& ball, Vec2 at) {
    // The object is named by the ball's number alone: "7" for ball 7.
    GameObject* entry = ui::createUiObject(page, std::to_string(ball.ball), Layout::centred(at, {kSlotSize, kSlotSize}));
    entry->addComponent<ui::Image>("ui/store_slot");
    entry->addComponent<ui::Button>();

    ui::Image* selected = addPicture(*entry, "Selected", "ui/store_slot_selected", Layout::fill());
    selected->setPreserveAspect(false);
    // Hangs under the mark, not under the entry. That way it comes and goes with the mark, and the
    // entry's child indices 0, 1 and 2 stay as described above; a direct child added here would
    // shift them.
    addPicture(selected->gameObject(), "SelectedCheck", "ui/check", Layout::at({1, 0}, {8, -8}, {62, 62}, {1, 0}));

    // The unselected mark sits under the price tag, a little smaller than it: an owned
    // ball that is not the chosen one shows it ("OWNED"); a ball not owned shows its
    // price over it. (An empty ring in the corner read as a radio button.)
    const Layout tagPlace = Layout::at({0.5f, 1}, {0, 18}, {168, 60}, {0.5f, 0.5f});
    engine::BoxStyle plate;
    plate.top = Color::rgb(120, 150, 214);
    plate.bottom = Color::rgb(70, 98, 170);
    plate.radius = 24;
    plate.outlineWidth = 4;
    plate.outline = Color::rgb(36, 52, 104);
    // Has the tag's centre but is 150 by 48 against 168 by 60, so the tag reaches 9 past it at
    // each side and 6 above and below, and hides it when both are up.
    ui::Image* unselected = ui::addBox(*entry, "Unselected", Layout::at({0.5f, 1}, {0, 18}, {150, 48}, {0.5f, 0.5f}), plate);
    unselected->setRaycastTarget(false);
    ui::addText(unselected->gameObject(), "UnselectedText", "OWNED", Layout::fill(8, 4, 8, 10), theme::label(28));

    ui::Image* tag = addPicture(*entry, "PriceTag", "ui/price_tag", tagPlace);
    engine::TextStyle price = theme::label(32);
    // Must stay the tag's first child, since the price is looked for at index 0; anything more on
    // the tag has to be added after it.
    ui::addText(tag->gameObject(), "PriceText", std::to_string(ball.price), Layout::fill(54, 4, 14, 10), price);

    // Added after the three indexed children, so it takes index 3 and leaves their places alone.
    addPicture(*entry, "Ball", ballArtName(ball.ball), Layout::centred({0, -12}, {112, 112}));
    // The price is scene content the entry reads in its creation hook.
    entry->addComponent<ballSelection>()->Value = ball.price;
}

void buildStorePages(GameObject& card, StoreManager& store, const StoreContent& content) {
    // One strip carries all the pages, so moving this single RectTransform moves them together.
    // Page p is centred at 1300 * p on it: the first at 0, the third at 2600.
    GameObject* pages = ui::createUiObject(card, "Level", Layout::centred({0, -24}, {kStoreStep, 260}));
    store.Level = pages->getComponent<ui::RectTransform>();
    for (size_t p = 0; p < content.pages.size(); ++p) {
        const auto& balls = content.pages[p];
        // The step is wider than the store's 1160 card, which keeps the neighbours out of it: with
        // five balls to a page, the next page's first slot begins at 1300 - 412 - 92 = 796 from
        // the middle, past the card's edge at 580.
        GameObject* page = ui::createUiObject(*pages, "Page" + std::to_string(p + 1),
                                              Layout::centred({kStoreStep * static_cast<float>(p), 0}, {kStoreStep, 260}));
        // Centres the row for the number of balls it has: five stand at -412, -206, 0, 206 and
        // 412, two at -103 and 103. An empty page never uses the value, as the loop below does not
        // run.
        const float first = -kSlotSpacing * static_cast<float>(balls.size() - 1) / 2;
        for (size_t i = 0; i < balls.size(); ++i)
            buildEntry(*page, balls[i], {first + kSlotSpacing * static_cast<float>(i), 0});
    }
}

// Hidden from the start, so the store never flashes them in the frame it opens. They
// stand low enough (at most 360 tall, 64 below the middle) that their ribbon sits clear
// of the store's own, not stacked under it, and above the banner.
GameObject* storePopup(GameObject& store, const std::string& name, const std::string& title, Vec2 size) {
    // The root is what gets switched off, but the card is what callers receive, because they add
    // their widgets to it. They reach the root as the card's parent and give that to StoreManager.
    Popup p = addPopup(store, name, title, size, {0, 64});
    p.root->setActive(false);
    return p.card;
}

void buildStorePopups(GameObject& root, StoreManager& sm) {
    Handle<StoreManager> h(&sm);
    GameObject* notCoins = storePopup(root, "Notcoins", "NEED COINS?", {600, 360});
    sm.Notcoins = notCoins->transform().parent();
    addPicture(*notCoins, "NotcoinsCoin", "ui/coin", Layout::centred({-190, -20}, {120, 120}));
    addLabel(*notCoins, "NotcoinsText", "Watch a short video and get 100 coins!", Layout::centred({60, -24}, {340, 150}),
             bodyText(34));
    addWideButton(*notCoins, "OnWatchads", "WATCH", "green", Layout::centred({0, 112}, {300, 104}),
                  [h] { h->OnWatchads(); }, 44);
    pressedByBackKey(addRoundButton(*notCoins, "OnCloseadspop", "ui/btn_close",
                                    Layout::at({1, 0}, {-6, 66}, {92, 92}, {0.5f, 0.5f}), [h] { h->OnCloseadspop(); }));

    GameObject* offline = storePopup(root, "Nointernet", "NO INTERNET", {600, 360});
    sm.Nointernet = offline->transform().parent();
    addLabel(*offline, "NointernetText", "Connect to the internet to watch a video for coins.",
             Layout::centred({0, -20}, {480, 150}), bodyText(34));
    pressedByBackKey(addWideButton(*offline, "OnCloseInternetError", "OK", "orange",
                                   Layout::centred({0, 110}, {240, 100}), [h] { h->OnCloseInternetError(); }, 44));

    // Up for 0.7 s with no close of its own: the back key waits until it is gone.
    GameObject* got = storePopup(root, "Getcoin", "YOU GOT", {460, 340});
    sm.Getcoin = got->transform().parent();
    addPicture(*got, "GetcoinCoin", "ui/coin", Layout::centred({-80, 30}, {140, 140}));
    engine::TextStyle amount = theme::title(72);
    amount.color = Color::rgb(255, 214, 64);
    // Fixed text, like the "100 coins" in the sentence of the first pop-up; a change of the amount
    // has to be made in both.
    addLabel(*got, "GetcoinAmount", "+100", Layout::centred({80, 30}, {220, 110}), amount);
}

void buildStore(GameObject& canvas, HomeManager& hm, const StoreContent& content) {
    // This panel is both the dimmer and the root of the store. HomeManager holds it as Store and
    // StoreManager as StoreUI, so switching it off takes the card, the counter and the pop-ups
    // with it.
    GameObject* root = &ui::addPanel(canvas, "Store", Color{0.03f, 0.05f, 0.14f, 0.75f})->gameObject();
    hm.Store = root;
    auto* sm = root->addComponent<StoreManager>();
    sm->StoreUI = root;
    // Needs buildHomePanel to have run, as that is where hm.HomeUI is set; called earlier, this
    // would pass on an empty handle.
    sm->HomeUI = hm.HomeUI;
    Handle<StoreManager> h(sm);

    GameObject* card =
        &ui::addBox(*root, "StoreCard", Layout::centred({0, 4}, {1160, 500}), theme::card(), "ui/panel_plain")->gameObject();
    addRibbon(*card, "StoreRibbon", "BALL STORE", Layout::at({0.5f, 0}, {0, 6}, {620, 128}, {0.5f, 0.5f}), 54);
    // Uses the same corner, offset and size as the home panel's counter, and hangs on the root
    // instead of the card, so the coins stay in one place when the store opens over the home
    // panel.
    sm->Allcoins = addCoinCounter(*root, "Allcoins", Layout::at({0, 0}, {36, 24}, {230, 70}));
    pressedByBackKey(
        addRoundButton(*root, "OnBack", "ui/btn_close", Layout::at({1, 0}, {-28, 18}, {104, 104}), [h] { h->OnBack(); }));

    buildStorePages(*card, *sm, content);
    addRoundButton(*card, "Previous", "ui/btn_left", Layout::at({0, 0.5f}, {-10, -4}, {96, 96}, {0.5f, 0.5f}),
                   [h] { h->Previous(); });
    addRoundButton(*card, "onNext", "ui/btn_right", Layout::at({1, 0.5f}, {10, -4}, {96, 96}, {0.5f, 0.5f}),
                   [h] { h->onNext(); });
    // The dots are counted by kStorePages and the pages above by content.pages, so the two numbers
    // have to agree.
    sm->allDots = addPageDots(*card, kStorePages, Layout::at({0.5f, 1}, {0, -112}, {200, 40}, {0.5f, 0.5f}));
    addLabel(*card, "StoreHint", "Tap a ball to buy it, or to play with it", Layout::at({0.5f, 1}, {0, -64}, {800, 40},
                                                                                             {0.5f, 0.5f}),
             bodyText(28));
    // Comes last so that the pop-ups are drawn over the card, its arrows and the coin counter.
    buildStorePopups(*root, *sm);
}

// --- the daily gift ---------------------------------------------------------------

// The offer has no close (it comes back every frame while the gift is due) and the coin
// pop-up closes itself, so the back key does nothing while either is up. On the bare
// home screen it does nothing either: the game has no quit button on phones.
void buildGift(GameObject& canvas, HomeManager& hm, DailyRewardController& gift) {
    // COLLECT calls the gift controller, while the roots of both pop-ups are stored in
    // HomeManager, so the gift depends on the two components together.
    Handle<DailyRewardController> g(&gift);
    Popup offer = addPopup(canvas, "CollectRewerds", "DAILY GIFT", {520, 450});
    hm.CollectRewerds = offer.root;
    addPicture(*offer.card, "CollectRewerdsBox", "ui/gift_box", Layout::centred({0, -40}, {190, 190}));
    GameObject* amount = ui::createUiObject(*offer.card, "CollectRewerdsAmount", Layout::centred({0, 80}, {200, 60}));
    addPicture(*amount, "CollectRewerdsCoin", "ui/coin", Layout::at({0, 0.5f}, {0, 0}, {60, 60}, {0, 0.5f}));
    engine::TextStyle amountText = theme::title(48);
    amountText.color = Color::rgb(255, 214, 64);
    // Taken from kGift, so the offer follows the constant when it changes.
    addLabel(*amount, "CollectRewerdsValue", std::to_string(DailyRewardController::kGift), Layout::fill(66, 0, 0, 0),
             amountText);
    addWideButton(*offer.card, "CollectReward", "COLLECT", "green", Layout::centred({0, 168}, {300, 104}),
                  [g] { g->CollectReward(); }, 44);
    offer.root->setActive(false);

    // The count runs on a card of its own over the offer's, so it reads on its own and
    // not over the dimmed COLLECT button.
    Popup count = addPopup(canvas, "coinCanvas", "DAILY GIFT", {520, 450});
    GameObject* pop = count.card;
    hm.coinCanvas = count.root;
    engine::BoxStyle glow;
    glow.top = Color::rgb(255, 240, 150, 150);
    glow.bottom = Color::rgb(255, 200, 60, 0);
    // Half of the 340 box, which rounds it into a circle. The alpha falls from 150 at the top to 0
    // at the bottom, so the glow fades out downwards.
    glow.radius = 170;
    ui::addBox(*pop, "coinCanvasGlow", Layout::centred({0, -40}, {340, 340}), glow)->setRaycastTarget(false);
    addPicture(*pop, "coinCanvasCoin", "ui/coin", Layout::centred({0, -40}, {220, 220}));
    engine::TextStyle countText = theme::title(96);
    countText.color = Color::rgb(255, 214, 64);
    // Only this text goes to the gift controller; it starts at "+0", ready to be counted up.
    gift.countText = addLabel(*pop, "coinCanvasCount", "+0", Layout::centred({0, 140}, {500, 120}), countText);
    count.root->setActive(false);
}

}  // namespace

// Loads the two content files and passes them to the overload below. Each falls back on its own,
// so a bad store.json does not cost what menus.json holds.
void buildHomeScene(engine::Scene& s) {
    buildHomeScene(s, loadOr(&loadStoreContent, "store.json", StoreContent{}),
                   loadOr(&loadMenusContent, "menus.json", MenusContent{}));
}

// Takes its content ready-made, so a caller can build the screen from values of its own without
// the two files.
void buildHomeScene(engine::Scene& s, const StoreContent& store, const MenusContent& menus) {
    createSoundM(s);
    ensureMusic(s);
    GameObject* canvas = ui::createCanvas(s, "HomeCanvas");
    // Has to be the first thing on the canvas, or it would cover what was added before it.
    addBackdrop(*canvas);

    // Created before the panels because the builders write their handles into it, and on a scene
    // object of its own, so it does not depend on a panel being switched on.
    auto* hm = s.createObject("HomeManager")->addComponent<HomeManager>();
    hm->privacyUrl = menus.privacyUrl;
    auto* gift = s.createObject("DailyRewardController")->addComponent<DailyRewardController>();
    gift->rewardIntervalHours = menus.giftHours;
    gift->rewardIntervalMinutes = menus.giftMinutes;
    gift->rewardIntervalSeconds = menus.giftSeconds;
    s.createObject("forSwipe")->addComponent<forSwipe>();

    buildHomePanel(*canvas, *hm);
    buildSettings(*canvas, *hm);
    buildStore(*canvas, *hm, store);
    buildGift(*canvas, *hm, *gift);
    // Both handles are set by now, HomeUI by buildHomePanel and Store by buildStore; moved above
    // those calls, these two lines would copy empty ones.
    gift->HomeUI = hm->HomeUI;
    gift->Store = hm->Store;

    // Added last so that it lies over every panel and pop-up when it is shown.
    const ui::LoadingOverlay loading = addLoadingOverlay(*canvas);
    hm->LoadingCanvas = loading.root;
    hm->loadingPanal = loading.bar;
    hm->progressText = loading.percent;
}

}  // namespace game
