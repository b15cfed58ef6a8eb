/*
 * Draws the leaderboard, achievement and link screens from one set of UI objects and feeds them
 * their own pointer input. show() builds the objects the first time a screen is needed, then
 * refills them from the ServicesScreen it is given and switches off what that view does not use.
 * Since slots are reused between views, each path through show() has to set or hide whatever an
 * earlier view may have left. The close button calls back into GameServices, which therefore has
 * to outlive its listener.
 */
#include "engine/sdk/services_overlay.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using ui::Layout;

// Above the ads' canvas: like the real screens, they cover the banner too.
constexpr int kServicesSortOrder = 33000;
// Six rows of 78 with gaps of 10 starting at 132 end at 650, clear of the header, which is 104
// high. A change to one of these numbers moves that end.
constexpr int kRows = 6;
constexpr float kRowHeight = 78;
constexpr float kRowGap = 10;
constexpr float kListTop = 132;
// The server's leaderboard: ten compact rows and the player's own line below them.
constexpr int kRankRows = 10;
// Ten rows of 44 with gaps of 6 starting at 122 end at 616.
constexpr float kRankHeight = 44;
constexpr float kRankGap = 6;
constexpr float kRankTop = 122;

const Color kSlateTop = Color::rgb(38, 46, 66);
const Color kSlateBottom = Color::rgb(16, 20, 31);
const Color kRowColour = Color::rgb(52, 62, 88);
const Color kGold = Color::rgb(246, 190, 52);
const Color kMuted = Color::rgb(150, 160, 185);

// Equal top and bottom colours give a plain fill, different ones a gradient.
BoxStyle flat(Color top, Color bottom, float radius) {
    BoxStyle s;
    s.top = top;
    s.bottom = bottom;
    s.radius = radius;
    return s;
}

TextStyle style(int size, Color colour, HAlign h = HAlign::Left) {
    TextStyle s;
    s.size = size;
    s.color = colour;
    s.hAlign = h;
    return s;
}

}  // namespace

// Handles to the objects build() creates. They all hang below the canvas, so the other methods
// test only the canvas handle before using the rest.
struct ServicesOverlay::Parts {
    struct Row {
        Handle<GameObject> root;
        Handle<ui::Image> badge;
        Handle<ui::Text> mark, title, detail, value;
    };
    Handle<GameObject> canvas;
    struct RankRow {
        Handle<GameObject> root;
        Handle<ui::Image> box;
        Handle<ui::Text> rank, name, score;
    };
    Handle<GameObject> screen;
    Handle<ui::Text> title, empty, more, player;
    Handle<ui::Button> close;
    Row rows[kRows];
    RankRow ranks[kRankRows];
    Handle<GameObject> link;
    Handle<ui::Text> linkCode, linkHint;
    ui::UiSystem taps;  // the screen's close button, fed before the game's UI
};

ServicesOverlay::ServicesOverlay(Engine& engine) : engine_(engine) {}

// The close listener holds a reference to the services, so it is removed before the canvas is
// handed over for destruction. Both handles are tested, as the objects may already be gone.
ServicesOverlay::~ServicesOverlay() {
    if (!parts_) return;
    if (ui::Button* b = parts_->close.get()) b->removeAllListeners();
    if (GameObject* c = parts_->canvas.get()) c->scene().destroy(c);
}

// Creates the whole tree once, with every kind of view in it, and leaves the screen inactive for
// show() to switch on.
void ServicesOverlay::build(GameServices& services) {
    // A fresh Parts also replaces the pointer state in `taps`, so nothing carries over from a
    // canvas that is gone.
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    Scene& scene = engine_.scene();
    GameObject* canvas = ui::createCanvas(scene, "ServicesCanvas", kServicesSortOrder);
    // Keeps the canvas through scene loads, so the handles stay usable when the game changes
    // scene.
    scene.dontDestroyOnLoad(canvas);
    p.canvas = canvas;

    GameObject* screen = ui::createUiObject(*canvas, "ServicesScreen", Layout::fill());
    screen->addComponent<ui::Panel>(flat(kSlateTop, kSlateBottom, 0))->setColor(Color::white());
    p.screen = screen;
    ui::Image* header = ui::addBox(*screen, "ServicesHeader", Layout::at({0.5f, 0}, {0, 0}, {1280, 104}),
                                   flat(Color::rgb(60, 72, 104), Color::rgb(44, 53, 78), 0));
    GameObject& h = header->gameObject();
    ui::Image* logo = ui::addBox(h, "ServicesLogo", Layout::at({0, 0.5f}, {32, 0}, {64, 64}, {0, 0.5f}),
                                 flat(Color::rgb(110, 220, 120), Color::rgb(40, 160, 80), 18));
    ui::addText(logo->gameObject(), "ServicesLogoText", "\u2605", Layout::fill(), style(40, Color::white(), HAlign::Center));
    p.title = ui::addText(h, "ServicesTitle", "", Layout::at({0, 0}, {116, 14}, {700, 48}, {0, 0}), style(40, Color::white()));
    p.player = ui::addText(h, "ServicesPlayer", "Signed in as Player", Layout::at({0, 0}, {116, 62}, {700, 30}, {0, 0}),
                           style(22, kMuted));
    ui::Button* close = ui::addButton(h, "ServicesClose", "", Layout::at({1, 0.5f}, {-24, 0}, {68, 68}),
                                      ui::ButtonColor::Grey);
    close->setStyle(ui::theme::roundButton(ui::ButtonColor::Grey));
    ui::addText(close->gameObject(), "ServicesCloseText", "\u00D7", Layout::fill(0, 0, 0, 6), ui::theme::label(50));
    // Captures the services by reference, not the overlay; the destructor takes this listener off
    // again.
    close->addListener([&services] { services.closeScreen(); });
    p.close = close;

    for (int i = 0; i < kRows; ++i) {
        std::string name = "ServicesRow" + std::to_string(i + 1);
        // The third row (i = 2) starts at 132 + 2 * 88 = 308.
        float y = kListTop + i * (kRowHeight + kRowGap);
        ui::Image* row = ui::addBox(*screen, name, Layout::at({0.5f, 0}, {0, y}, {1040, kRowHeight}, {0.5f, 0}),
                                    flat(kRowColour, kRowColour, 14));
        GameObject& r = row->gameObject();
        Parts::Row& slot = p.rows[i];
        slot.root = &r;
        // A radius of 27 is half the 54 side, which makes the badge a circle.
        slot.badge = ui::addBox(r, name + "Badge", Layout::at({0, 0.5f}, {16, 0}, {54, 54}, {0, 0.5f}),
                                flat(kGold, kGold, 27));
        slot.mark = ui::addText(slot.badge->gameObject(), name + "Mark", "", Layout::fill(), style(30, Color::white(), HAlign::Center));
        slot.title = ui::addText(r, name + "Title", "", Layout::at({0, 0}, {90, 10}, {640, 34}, {0, 0}), style(28, Color::white()));
        slot.detail = ui::addText(r, name + "Detail", "", Layout::at({0, 0}, {90, 44}, {640, 26}, {0, 0}), style(20, kMuted));
        slot.value = ui::addText(r, name + "Value", "", Layout::at({1, 0.5f}, {-24, 0}, {280, 40}, {1, 0.5f}),
                                 style(28, kGold, HAlign::Right));
    }
    for (int i = 0; i < kRankRows; ++i) {
        std::string name = "ServicesRank" + std::to_string(i + 1);
        // The last row (i = 9) starts at 122 + 9 * 50 = 572.
        float y = kRankTop + i * (kRankHeight + kRankGap);
        ui::Image* row = ui::addBox(*screen, name, Layout::at({0.5f, 0}, {0, y}, {1040, kRankHeight}, {0.5f, 0}),
                                    flat(kRowColour, kRowColour, 12));
        GameObject& r = row->gameObject();
        Parts::RankRow& slot = p.ranks[i];
        slot.root = &r;
        slot.box = row;
        slot.rank = ui::addText(r, name + "Place", "", Layout::at({0, 0.5f}, {20, 0}, {90, 34}, {0, 0.5f}),
                                style(26, kGold));
        slot.name = ui::addText(r, name + "Name", "", Layout::at({0, 0.5f}, {120, 0}, {640, 34}, {0, 0.5f}),
                                style(26, Color::white()));
        slot.score = ui::addText(r, name + "Score", "", Layout::at({1, 0.5f}, {-24, 0}, {280, 34}, {1, 0.5f}),
                                 style(26, kGold, HAlign::Right));
        r.setActive(false);
    }
    // One parent for the link view's title, code box and hint, so a single setActive() shows or
    // hides them together.
    GameObject* link = ui::createUiObject(*screen, "ServicesLink", Layout::fill());
    ui::addText(*link, "ServicesLinkTitle", "Play on another device", Layout::centred({0, -150}, {1000, 50}),
                style(36, Color::white(), HAlign::Center));
    ui::Image* codeBox = ui::addBox(*link, "ServicesLinkBox", Layout::centred({0, -30}, {520, 120}),
                                    flat(kRowColour, kRowColour, 18));
    p.linkCode = ui::addText(codeBox->gameObject(), "ServicesLinkCode", "", Layout::fill(), style(64, kGold, HAlign::Center));
    p.linkHint = ui::addText(*link, "ServicesLinkHint", "", Layout::centred({0, 90}, {1100, 80}),
                             style(24, kMuted, HAlign::Center));
    link->setActive(false);
    p.link = link;
    p.empty = ui::addText(*screen, "ServicesEmpty", "Nothing here yet", Layout::centred({0, 40}, {800, 60}),
                          style(32, kMuted, HAlign::Center));
    p.more = ui::addText(*screen, "ServicesMore", "", Layout::at({0.5f, 1}, {0, -16}, {800, 34}, {0.5f, 1}),
                         style(24, kMuted, HAlign::Center));
    screen->setActive(false);
}

// Fills the screen for one view. The rank rows and link group are set for each kind of view first;
// the link and ranked branches then return early, and the plain list comes last.
void ServicesOverlay::show(const ServicesScreen& view, GameServices& services) {
    bool up = view.screen != GameServices::Screen::None;
    // Hiding a screen that was never built, or whose canvas is gone, must not build one.
    if (!up && (!parts_ || !parts_->canvas)) return;
    // Also rebuilds when the canvas was destroyed from outside.
    if (!parts_ || !parts_->canvas) build(services);
    Parts& p = *parts_;
    p.screen->setActive(up);
    if (!up) return;
    bool boards = view.screen == GameServices::Screen::Leaderboards;
    bool linking = view.screen == GameServices::Screen::Link;
    // `ranked` counts on the leaderboard screen only; other views ignore it.
    bool ranked = boards && view.ranked;
    p.title->setText(linking ? "Link a device" : boards ? "Leaderboards" : "Achievements");
    p.player->setText("Signed in as " + (view.playerName.empty() ? std::string("Player") : view.playerName));
    p.link->setActive(linking);
    // Runs before the early returns, so rows from an earlier ranked view are hidden on the other
    // screens too. With three entries, slots 1 to 3 are filled and the other seven switched off;
    // entries past the tenth are not shown.
    for (int i = 0; i < kRankRows; ++i) {
        Parts::RankRow& slot = p.ranks[i];
        bool used = ranked && i < static_cast<int>(view.top.size());
        slot.root->setActive(used);
        if (!used) continue;
        const RankEntry& e = view.top[static_cast<size_t>(i)];
        // Both rank and name must match, so another player sharing the rank is not highlighted.
        bool mine = view.ownRank && *view.ownRank == e.rank && view.playerName == e.name;
        // The plain colour is set as well, because the slot may still carry the highlight from an
        // earlier call.
        slot.box->setBoxStyle(flat(mine ? Color::rgb(86, 100, 140) : kRowColour, mine ? Color::rgb(86, 100, 140) : kRowColour, 12));
        slot.rank->setText("#" + std::to_string(e.rank));
        slot.name->setText(e.name);
        slot.score->setText("Level " + std::to_string(e.score));
    }
    if (linking) {
        p.linkCode->setText(view.linkCode.empty() ? "..." : view.linkCode);
        // A problem comes first, then the wait for a code; the instruction appears only once there
        // is a code to type.
        p.linkHint->setText(!view.linkProblem.empty() ? view.linkProblem
                            : view.linkCode.empty()   ? "Asking the server for a code"
                                                      : "On the other device, sign in with this code within 10 minutes");
        // The list code below is not reached from here, so its rows, empty notice and footer are
        // cleared by hand.
        for (Parts::Row& slot : p.rows) slot.root->setActive(false);
        p.empty->gameObject().setActive(false);
        p.more->setText("");
        return;
    }
    if (ranked) {
        for (Parts::Row& slot : p.rows) slot.root->setActive(false);
        p.empty->gameObject().setActive(view.top.empty());
        // The player's rank comes from ownRank, not from the listed entries, so a player at 14
        // still reads "Your rank: #14".
        p.more->setText(view.ownRank ? "Your rank: #" + std::to_string(*view.ownRank)
                                     : "Clear a level to post a score");
        return;
    }
    int unlocked = 0;
    // Counts over all achievements, including those that do not fit in the six rows.
    for (const auto& row : view.rows) unlocked += row.unlocked;
    for (int i = 0; i < kRows; ++i) {
        Parts::Row& slot = p.rows[i];
        bool used = i < static_cast<int>(view.rows.size());
        slot.root->setActive(used);
        // An unused slot keeps its old texts; it is inactive, and they are overwritten when it is
        // next used.
        if (!used) continue;
        const ServicesScreen::Row& row = view.rows[static_cast<size_t>(i)];
        slot.title->setText(row.title);
        // Both branches set detail, value, mark and badge, so switching between the two views
        // leaves nothing of the other behind.
        if (boards) {
            slot.detail->setText(row.score ? "Your best score" : "Play to post a score");
            slot.value->setText(row.score ? std::to_string(*row.score) : "-");
            slot.mark->setText(row.score ? "#1" : "?");
            slot.badge->setBoxStyle(flat(row.score ? kGold : kMuted, row.score ? kGold : kMuted, 27));
        } else {
            slot.detail->setText(row.detail);
            slot.value->setText(row.unlocked ? "Unlocked" : "Locked");
            slot.mark->setText(row.unlocked ? "\u2713" : "?");
            slot.badge->setBoxStyle(flat(row.unlocked ? kGold : kMuted, row.unlocked ? kGold : kMuted, 27));
        }
        // On leaderboards the value stays gold even when it is "-"; only locked achievements are
        // muted.
        slot.value->setColor(boards || row.unlocked ? kGold : kMuted);
    }
    p.empty->gameObject().setActive(view.rows.empty());
    // The cast to int lets this go below zero: 4 rows give -2 and no note, 9 rows give 3.
    int hidden = static_cast<int>(view.rows.size()) - kRows;
    std::string footer = hidden > 0 ? "and " + std::to_string(hidden) + " more" : "";
    // Replaces the leaderboard wording: 9 achievements with 5 unlocked read "5 of 9 unlocked (3
    // not listed)".
    if (!boards && !view.rows.empty())
        footer = std::to_string(unlocked) + " of " + std::to_string(view.rows.size()) + " unlocked" +
                 (hidden > 0 ? " (" + std::to_string(hidden) + " not listed)" : "");
    p.more->setText(footer);
}

// Passes the pointer to the overlay's own UiSystem, so its press state stays apart from the
// game's. The services argument is unused because the close listener already holds its own
// reference.
void ServicesOverlay::handleInput(const InputState& input, GameServices&) {
    if (!parts_ || !parts_->canvas) return;
    parts_->taps.handlePointer(engine_.scene(), input);
}

}  // namespace engine
