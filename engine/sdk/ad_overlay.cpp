/*
 * Draws the simulated ads with UI kit objects and passes taps on the full-screen ad back to the
 * network. show() receives a whole description of the screen, builds the canvas the first time
 * there is something to draw, then switches the banner and full-screen parts on or off and refills
 * the visible ones. handleInput() feeds the pointer to the ad's buttons, whose listeners call the
 * network. All of this works on one shared block of handles, so build() has to run before either
 * fill method.
 */
#include "engine/sdk/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using ui::Layout;

// Above every canvas a game builds (they use small orders), below nothing.
constexpr int kAdSortOrder = 32000;

// The made-up advertisers the simulated network fills with, in turn.
struct Sample {
    // Its first letter is also the text on the icon.
    const char* name;
    const char* tagline;
    const char* action;
    // Shown on the full-screen card only; the banner has no line for it.
    const char* rating;
    Color colour;  // brand colour: icon, and the background unless the request says
};

// The first entry also colours freshly built objects until a fill method restyles them.
constexpr Sample kSamples[] = {
    {"Orbit Dash", "Race the rings of Saturn", "INSTALL", "4.7  \u2605\u2605\u2605\u2605\u2605  Free", {0.36f, 0.22f, 0.78f, 1}},
    {"Lumen Tea", "Calm in every cup", "SHOP NOW", "4.5  \u2605\u2605\u2605\u2605\u2606  Free delivery", {0.05f, 0.58f, 0.55f, 1}},
    {"Pebble Bank", "Save small. Save often.", "OPEN", "4.6  \u2605\u2605\u2605\u2605\u2605  Free", {0.16f, 0.62f, 0.28f, 1}},
    {"Cloudy Kitchen", "Dinner on the table in 20 minutes", "ORDER", "4.4  \u2605\u2605\u2605\u2605\u2606  New", {0.93f, 0.45f, 0.12f, 1}},
};

// Wraps a sample number into the table, so one past the end still finds an advertiser. With four
// entries, 5 gives 1 (Lumen Tea). A negative number has a negative remainder in C++, which the
// added n corrects: -1 gives 3 (Cloudy Kitchen).
const Sample& sampleOf(const AdCreative& c) {
    constexpr int n = static_cast<int>(std::size(kSamples));
    return kSamples[((c.sample % n) + n) % n];
}

// Leaves alpha alone, so darkening never makes a box see-through. The cap at 1 matters only for k
// above 1; the calls here pass 0.55 to 0.8.
Color scaled(Color c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }
// Moves each channel by the share t of its distance to 1: 0.36 with t = 0.18 becomes 0.36 + 0.64 *
// 0.18, about 0.475. With t from 0 to 1 a valid channel stays valid, so no clamp is needed.
Color towardsWhite(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

// Derives both ends of the gradient from one colour, so a background taken from a request is
// shaded like a sample's own.
BoxStyle backdrop(Color base, float radius) {
    BoxStyle s;
    s.top = towardsWhite(base, 0.18f);
    s.bottom = scaled(base, 0.62f);
    s.radius = radius;
    return s;
}

BoxStyle iconStyle(Color brand, float radius) {
    BoxStyle s;
    s.top = towardsWhite(brand, 0.35f);
    s.bottom = scaled(brand, 0.8f);
    s.radius = radius;
    s.outlineWidth = 3;
    s.outline = {1, 1, 1, 0.9f};
    s.shadowBlur = 10;
    s.shadowOffset = {0, 4};
    s.gloss = 0.6f;
    return s;
}

BoxStyle badgeStyle() {
    BoxStyle s;
    s.top = Color::rgb(255, 214, 64);
    s.bottom = Color::rgb(246, 176, 30);
    s.radius = 6;
    return s;
}

TextStyle textStyle(int size, Color colour, HAlign h = HAlign::Center, int outline = 0) {
    TextStyle s;
    s.size = size;
    s.color = colour;
    s.hAlign = h;
    s.outlineWidth = outline;
    s.outline = {0, 0, 0, 0.45f};
    return s;
}

// Takes one byte, which is a whole letter only while the sample names start with an ASCII
// character.
std::string initialOf(const Sample& s) { return std::string(1, s.name[0]); }

// A panel's colour is the box's opacity; the default is the see-through dimmer.
ui::Panel* opaquePanel(GameObject& o, const BoxStyle& box) {
    auto* panel = o.addComponent<ui::Panel>(box);
    panel->setColor(Color::white());
    return panel;
}

}  // namespace

// Handles rather than pointers, because the objects belong to the scene and can go away before the
// overlay does. The canvas handle stands for the whole tree: when it is empty, show() builds
// everything again and handleInput() does nothing.
struct AdOverlay::Parts {
    Handle<GameObject> canvas;

    Handle<GameObject> banner;
    Handle<ui::Panel> bannerBack;
    Handle<ui::Image> bannerIcon;
    Handle<ui::Text> bannerInitial, bannerName, bannerTagline, bannerTest;
    Handle<ui::Text> bannerActionLabel;

    Handle<GameObject> full;
    Handle<ui::Panel> fullBack;
    Handle<ui::Image> icon;
    Handle<ui::Text> initial, title, tagline, rating, test, countdown, actionLabel;
    Handle<ui::Button> close, action;
    Handle<GameObject> progress;
    Handle<ui::Image> progressFill;

    ui::UiSystem taps;  // the full-screen ad's own buttons, fed before the game's UI
};

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}

// Only the close and action buttons are cleared, since their listeners hold a reference to the
// network. The banner button's listener captures nothing and can stay.
AdOverlay::~AdOverlay() {
    if (!parts_) return;
    // The canvas may outlive the network by a frame; its buttons must not call it then.
    for (ui::Button* b : {parts_->close.get(), parts_->action.get()})
        if (b) b->removeAllListeners();
    // Destroyed through the scene the canvas is in now, which need not be the one it was created
    // in.
    if (GameObject* c = parts_->canvas.get()) c->scene().destroy(c);
}

// Can be called again with the same screen: the objects are reused, and each visible part is
// filled afresh from the description.
void AdOverlay::show(const AdScreen& screen, AdNetwork& network) {
    bool anything = screen.banner || screen.fullScreen;
    // With nothing to draw and no canvas there is nothing to hide either, so a run that never
    // shows an ad creates no objects.
    if (!anything && (!parts_ || !parts_->canvas)) return;
    // Also covers a canvas that was destroyed from outside: the old handles are replaced together,
    // along with the tap state kept beside them.
    if (!parts_ || !parts_->canvas) build(network);
    Parts& p = *parts_;

    if (GameObject* banner = p.banner.get()) {
        banner->setActive(screen.banner.has_value());
        // Filled only when present, because fillBanner() dereferences the optional without a test.
        if (screen.banner) fillBanner(screen);
    }
    if (GameObject* full = p.full.get()) {
        full->setActive(screen.fullScreen.has_value());
        if (screen.fullScreen) fillFullScreen(screen);
    }
}

// Creates each object once, with empty texts and the first sample's colours, and leaves both parts
// inactive. What depends on the ad is set by the fill methods in the same show() call, so the
// placeholders are not what the player sees. Listeners are attached here and not in the fill
// methods, where every refill would add another.
void AdOverlay::build(AdNetwork& network) {
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    Scene& scene = engine_.scene();
    GameObject* canvas = ui::createCanvas(scene, "AdCanvas", kAdSortOrder);
    // Without this a scene load would take the canvas along and an ad on screen would vanish.
    scene.dontDestroyOnLoad(canvas);
    p.canvas = canvas;

    // --- the banner strip ---------------------------------------------------------------
    GameObject* banner = ui::createUiObject(*canvas, "AdBanner", Layout::at({0.5f, 1}, {0, 0}, {640, 100}));
    p.banner = banner;
    p.bannerBack = opaquePanel(*banner, backdrop(kSamples[0].colour, 0));
    ui::Image* bIcon = ui::addBox(*banner, "AdBannerIcon", Layout::at({0, 0.5f}, {16, 0}, {72, 72}, {0, 0.5f}),
                                  iconStyle(kSamples[0].colour, 16));
    p.bannerIcon = bIcon;
    p.bannerInitial = ui::addText(bIcon->gameObject(), "AdBannerIconText", "", Layout::fill(),
                                  textStyle(44, Color::white(), HAlign::Center, 2));
    p.bannerName = ui::addText(*banner, "AdBannerName", "", Layout::at({0, 0}, {104, 14}, {330, 40}, {0, 0}),
                               textStyle(30, Color::white(), HAlign::Left, 2));
    p.bannerTagline = ui::addText(*banner, "AdBannerTagline", "", Layout::at({0, 0}, {104, 56}, {330, 30}, {0, 0}),
                                  textStyle(22, {1, 1, 1, 0.85f}, HAlign::Left));
    ui::Button* bAction = ui::addButton(*banner, "AdBannerAction", "", Layout::at({1, 0.5f}, {-16, 0}, {170, 64}),
                                        ui::ButtonColor::Blue);
    p.bannerActionLabel = ui::addText(bAction->gameObject(), "AdBannerActionText", "", Layout::fill(10, 0, 10, 4),
                                      ui::theme::label(24));
    bAction->addListener([] { Log("ads: the player followed the banner to the advertiser"); });
    ui::Image* bBadge = ui::addBox(*banner, "AdBannerBadge", Layout::at({0, 0}, {4, 4}, {34, 20}), badgeStyle());
    ui::addText(bBadge->gameObject(), "AdBannerBadgeText", "Ad", Layout::fill(), textStyle(15, ui::theme::kInk));
    p.bannerTest = ui::addText(*banner, "AdBannerTest", "Test Ad", Layout::at({0.5f, 0}, {0, 2}, {200, 20}, {0.5f, 0}),
                               textStyle(16, {1, 1, 1, 0.9f}));
    banner->setActive(false);

    // --- the full-screen ad --------------------------------------------------------------
    GameObject* full = ui::createUiObject(*canvas, "AdFullScreen", Layout::fill());
    p.full = full;
    p.fullBack = opaquePanel(*full, backdrop(kSamples[0].colour, 0));
    ui::Image* badge = ui::addBox(*full, "AdBadge", Layout::at({0, 0}, {24, 24}, {64, 36}), badgeStyle());
    ui::addText(badge->gameObject(), "AdBadgeText", "Ad", Layout::fill(), textStyle(24, ui::theme::kInk));
    p.test = ui::addText(*full, "AdTestLabel", "Test Ad", Layout::at({0.5f, 0}, {0, 26}, {320, 40}),
                         textStyle(30, Color::white(), HAlign::Center, 2));
    p.countdown = ui::addText(*full, "AdCountdown", "", Layout::at({1, 0}, {-116, 34}, {380, 48}),
                              textStyle(32, Color::white(), HAlign::Right, 2));
    ui::Button* close = ui::addButton(*full, "AdClose", "", Layout::at({1, 0}, {-24, 24}, {72, 72}), ui::ButtonColor::Grey);
    close->setStyle(ui::theme::roundButton(ui::ButtonColor::Grey));
    ui::addText(close->gameObject(), "AdCloseText", "\u00D7", Layout::fill(0, 0, 0, 6), ui::theme::label(52));
    // Holds the network by reference, so the destructor has to remove this listener before the
    // network is gone.
    close->addListener([&network] { network.closeFullScreen(); });
    p.close = close;

    ui::Image* card = ui::addBox(*full, "AdCard", Layout::centred({0, 12}, {620, 480}), ui::theme::card());
    // Starts from the theme's card, so whatever is not overridden below keeps following the theme.
    BoxStyle white = ui::theme::card();
    white.top = Color::white();
    white.bottom = Color::rgb(238, 241, 248);
    white.lip = 0;
    card->setBoxStyle(white);
    GameObject& c = card->gameObject();
    ui::Image* icon = ui::addBox(c, "AdIcon", Layout::at({0.5f, 0}, {0, 34}, {150, 150}), iconStyle(kSamples[0].colour, 34));
    p.icon = icon;
    p.initial = ui::addText(icon->gameObject(), "AdIconText", "", Layout::fill(), textStyle(96, Color::white(), HAlign::Center, 3));
    p.title = ui::addText(c, "AdTitle", "", Layout::at({0.5f, 0}, {0, 198}, {560, 62}), textStyle(52, ui::theme::kInk));
    p.tagline = ui::addText(c, "AdTagline", "", Layout::at({0.5f, 0}, {0, 262}, {560, 40}),
                            textStyle(30, {0.35f, 0.37f, 0.47f, 1}));
    p.rating = ui::addText(c, "AdRating", "", Layout::at({0.5f, 0}, {0, 308}, {560, 36}),
                           textStyle(26, Color::rgb(232, 150, 20)));
    ui::Button* action = ui::addButton(c, "AdAction", "", Layout::at({0.5f, 1}, {0, -34}, {360, 88}), ui::ButtonColor::Green);
    p.actionLabel = ui::addText(action->gameObject(), "AdActionText", "", Layout::fill(12, 0, 12, 4), ui::theme::label(40));
    action->addListener([&network] { network.openAdvertiser(); });
    p.action = action;

    GameObject* track = ui::createUiObject(*full, "AdProgress", Layout::at({0.5f, 1}, {0, -26}, {1180, 14}));
    BoxStyle trackStyle;
    trackStyle.top = trackStyle.bottom = {0, 0, 0, 0.35f};
    trackStyle.radius = 7;
    auto* trackImage = track->addComponent<ui::Image>();
    trackImage->setBoxStyle(trackStyle);
    // The bar is only for looking at; as a raycast target it would catch taps that land on it.
    trackImage->setRaycastTarget(false);
    ui::Image* fill = ui::addBox(*track, "AdProgressFill", Layout::fill(), ui::theme::barFill());
    // Filled lets setFillAmount() reveal a share of the bar while its rectangle keeps covering the
    // track.
    fill->setType(ui::ImageType::Filled);
    fill->setRaycastTarget(false);
    p.progress = track;
    p.progressFill = fill;
    full->setActive(false);
}

void AdOverlay::fillBanner(const AdScreen& screen) {
    Parts& p = *parts_;
    const AdCreative& ad = *screen.banner;
    const Sample& s = sampleOf(ad);
    GameObject& banner = *p.banner;
    auto* rt = banner.getComponent<ui::RectTransform>();
    // y runs downwards here: 0 is the canvas's top edge, 1 its bottom. Using the same value for
    // anchor and pivot puts the strip's own edge on the screen's edge, so it lies flush and inside
    // the canvas at any height.
    float y = screen.bannerPosition == AdPosition::Top ? 0.f : 1.f;
    rt->setAnchors({0.5f, y}, {0.5f, y});
    rt->setPivot({0.5f, y});
    // Units become canvas pixels: the standard 320 x 50 banner is 640 x 100.
    rt->setSizeDelta({screen.bannerSize.width * AdSize::kCanvasPixelsPerUnit,
                      screen.bannerSize.height * AdSize::kCanvasPixelsPerUnit});
    // The request's background wins; otherwise a darkened brand colour is used, which keeps the
    // brighter icon distinct. The icon keeps the brand colour either way.
    p.bannerBack->setBox(backdrop(ad.background.value_or(scaled(s.colour, 0.55f)), 0));
    p.bannerIcon->setBoxStyle(iconStyle(s.colour, 16));
    p.bannerInitial->setText(initialOf(s));
    p.bannerName->setText(s.name);
    p.bannerTagline->setText(s.tagline);
    p.bannerActionLabel->setText(s.action);
    p.bannerTest->gameObject().setActive(ad.test);
}

void AdOverlay::fillFullScreen(const AdScreen& screen) {
    Parts& p = *parts_;
    const AdCreative& ad = screen.fullScreenCreative;
    const Sample& s = sampleOf(ad);
    p.fullBack->setBox(backdrop(ad.background.value_or(scaled(s.colour, 0.7f)), 0));
    p.icon->setBoxStyle(iconStyle(s.colour, 34));
    p.initial->setText(initialOf(s));
    p.title->setText(s.name);
    p.tagline->setText(s.tagline);
    p.rating->setText(s.rating);
    p.actionLabel->setText(s.action);
    p.test->gameObject().setActive(ad.test);

    // The objects are shared by both formats, so the countdown and bar must be switched off for an
    // interstitial that follows a video.
    bool video = screen.fullScreen == AdFormat::RewardedVideo;
    p.countdown->gameObject().setActive(video);
    p.progress->setActive(video);
    if (!video) return;
    if (screen.rewardEarned) {
        p.countdown->setText("Reward earned");
    } else {
        // Rounds up, so 4.2 s left reads "5 s". The small subtraction absorbs floating-point
        // residue: 3.0000001 reads 3, not 4. The lower bound of 1 keeps "0 s" from appearing
        // before the reward is earned.
        int seconds = static_cast<int>(std::ceil(screen.secondsLeft - 1e-6));
        p.countdown->setText("Reward in " + std::to_string(std::max(seconds, 1)) + " s");
    }
    // Share of the video already seen: with 1.25 of 5 seconds left it is 0.75. Once the reward is
    // earned the bar is set to exactly full, whatever the seconds say.
    double watched = 1 - screen.secondsLeft / AdNetwork::kVideoSeconds;
    p.progressFill->setFillAmount(screen.rewardEarned ? 1.f : static_cast<float>(watched));
}

// The network argument goes unused because the button listeners captured it in build(). The ad has
// a UiSystem of its own, so its pointer handling is separate from the game's.
void AdOverlay::handleInput(const InputState& input, AdNetwork&) {
    if (!parts_ || !parts_->canvas) return;
    parts_->taps.handlePointer(engine_.scene(), input);
}

}  // namespace engine
