/*
 * Puts the level map together in one pass, and its widgets then act through a single LevelSelect.
 * buildMapScene creates the canvas and backdrop strip, then the LevelSelect, and hands that
 * component the objects it works with: the page content, the dots, the coin text and the overlay
 * parts. The page buttons and the home button call back into it through a handle. Each level tile
 * has its own LevelPick, which takes the tap. The order matters in two places: buildPages must
 * fill map->Level before the strip copies it, and a tile's children must be created in a fixed
 * order.
 */
#include "game/scenes/map_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "game/art/worlds.h"
#include "game/audio/sound_m.h"
#include "game/menus/for_swipe.h"
#include "game/menus/level_pick.h"
#include "game/menus/level_select.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/world_strip.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
using engine::ui::Layout;
namespace theme = engine::ui::theme;
namespace ui = engine::ui;
using namespace menus;

constexpr float kPageStep = 1300;
constexpr int kColumns = 5;
constexpr float kTile = 150;
constexpr float kColumnSpacing = 196;
constexpr float kRowSpacing = 200;
constexpr float kWorldTitleY = -212;
// buildPages uses p + 1 as the world number and kMapLevels / kMapPages as the tiles on a page, so
// both equalities must hold: 80 levels on 8 pages means 10 levels in each world.
static_assert(kMapPages == kWorlds && kMapLevels == kWorlds * kLevelsPerWorld, "one world a map page");

// Each filled star starts inactive over its empty slot, so a new tile shows no stars earned.
// "Fill" is the slot's first child, and that position has to stay if anything else is added to a
// slot.
void buildStars(GameObject& button) {
    GameObject* stars = ui::createUiObject(button, "Stars", Layout::at({0.5f, 1}, {0, -2}, {150, 56}, {0.5f, 0.5f}));
    const Vec2 slots[] = {{-46, 4}, {0, -6}, {46, 4}};
    for (int i = 0; i < 3; ++i) {
        ui::Image* slot = addPicture(*stars, "Star" + std::to_string(i + 1), "ui/star_empty", Layout::centred(slots[i], {50, 50}));
        addPicture(slot->gameObject(), "Fill", "ui/star_full", Layout::fill())->gameObject().setActive(false);
    }
}

void buildLevelButton(GameObject& page, int level, Vec2 at) {
    GameObject* o = ui::createUiObject(page, std::to_string(level), Layout::centred(at, {kTile, kTile}));
    o->addComponent<ui::Image>("ui/level_tile");
    auto* button = o->addComponent<ui::Button>();
    auto* pick = o->addComponent<LevelPick>();
    // The listener keeps a Handle instead of the raw component pointer, as the map's other buttons
    // do with LevelSelect.
    button->addListener([h = Handle<LevelPick>(pick)] { h->LoadLevel(); });

    ui::Text* number = ui::addText(*o, "levelText", std::to_string(level), Layout::fill(0, 0, 0, 26), theme::title(62));
    number->gameObject().setActive(false);
    pick->levelText = number;
    ui::Image* locked = addPicture(*o, "levelLocked", "ui/level_tile_locked", Layout::fill());
    // With the aspect ratio released, the locked picture stretches over the full tile and leaves
    // no edge of the open tile showing.
    locked->setPreserveAspect(false);
    pick->levelLocked = &locked->gameObject();
    buildStars(*o);
    // Index 2 relies on the creation order above: levelText is child 0, levelLocked child 1 and
    // Stars child 2. A child added before buildStars would make this point at the wrong object.
    pick->Stars = o->transform().child(2);
}

void buildPages(GameObject& canvas, LevelSelect& map) {
    GameObject* content = ui::createUiObject(canvas, "Level", Layout::centred({0, 10}, {kPageStep, 440}));
    map.Level = content->getComponent<ui::RectTransform>();
    const int perPage = kMapLevels / kMapPages;
    // Pages stand side by side inside the content, kPageStep apart: page 0 at x 0, page 1 at 1300,
    // page 7 at 9100. Moving the content by one step therefore brings the next page to the centre.
    for (int p = 0; p < kMapPages; ++p) {
        GameObject* page = ui::createUiObject(*content, "Page" + std::to_string(p + 1),
                                              Layout::centred({kPageStep * static_cast<float>(p), 0}, {kPageStep, 440}));
        // The page's world by name, between the ribbon and the first row of tiles.
        ui::addText(*page, "WorldTitle" + std::to_string(p + 1),
                    "WORLD " + std::to_string(p + 1) + ": " + worldScenery(p + 1).title,
                    Layout::centred({0, kWorldTitleY}, {900, 48}), theme::title(34));
        for (int i = 0; i < perPage; ++i) {
            const int row = i / kColumns, column = i % kColumns;
            // Columns are centred on the middle one and the two rows on the half step between
            // them. For i = 7, row 1 and column 2 give x = 196 * 0 = 0 and y = 200 * 0.5 - 6 = 94.
            // The outer columns lie at -392 and 392, the first row at -106.
            const Vec2 at{kColumnSpacing * static_cast<float>(column - kColumns / 2),
                          kRowSpacing * (static_cast<float>(row) - 0.5f) - 6};
            // Level numbers run on across pages and start at 1: page 0 holds 1 to 10, and the last
            // tile of page 7 is 7 * 10 + 9 + 1 = 80.
            buildLevelButton(*page, p * perPage + i + 1, at);
        }
    }
}

// Page p's world backdrop at p steps along the strip; the strip follows the pages.
GameObject* buildWorldStrip(GameObject& canvas) {
    GameObject* strip = ui::createUiObject(canvas, "Worlds", Layout::centred({0, 0}, {kPageStep, 720}));
    for (int p = 0; p < kMapPages; ++p)
        addBackdrop(*strip, p + 1, "World" + std::to_string(p + 1),
                    Layout::centred({kPageStep * static_cast<float>(p), 0}, {kPageStep, 720}));
    return strip;
}

}  // namespace

void buildMapScene(engine::Scene& s) {
    createSoundM(s);
    ensureMusic(s);
    GameObject* canvas = ui::createCanvas(s, "MapCanvas");
    // The strip goes on the canvas before the other widgets and the loading overlay goes on last,
    // which keeps the backdrops beneath and the overlay on top.
    GameObject* worlds = buildWorldStrip(*canvas);

    auto* map = s.createObject("LevelSelect")->addComponent<LevelSelect>();
    Handle<LevelSelect> h(map);
    s.createObject("forSwipe")->addComponent<forSwipe>();

    addRibbon(*canvas, "MapRibbon", "SELECT LEVEL", Layout::at({0.5f, 0}, {0, 70}, {600, 128}, {0.5f, 0.5f}), 52);
    // A tap on the home button leaves at once; the phone's back key (Escape), which
    // presses the same button, leaves behind the loading overlay. While the overlay is
    // up it covers the button, so the key does nothing more.
    pressedByBackKey(addRoundButton(*canvas, "OnBack", "ui/btn_home", Layout::at({0, 0}, {28, 18}, {104, 104}), [h] {
        if (engine::Engine::current().input().backPressed)
            h->gameback();
        else
            h->OnBack();
    }));
    map->CoinsTxt = addCoinCounter(*canvas, "CoinsTxt", Layout::at({1, 0}, {-36, 30}, {230, 70}));

    buildPages(*canvas, *map);
    auto* strip = worlds->addComponent<WorldStrip>();
    // Has to follow buildPages, which sets map->Level. The strip reads its movement from that same
    // rect and takes its step from LevelSelect.
    strip->content = map->Level;
    strip->step = map->step;
    addRoundButton(*canvas, "Previous", "ui/btn_left", Layout::at({0, 0.5f}, {34, 4}, {104, 104}, {0, 0.5f}),
                   [h] { h->Previous(); });
    addRoundButton(*canvas, "onNext", "ui/btn_right", Layout::at({1, 0.5f}, {-34, 4}, {104, 104}, {1, 0.5f}),
                   [h] { h->onNext(); });
    map->allDots = addPageDots(*canvas, kMapPages, Layout::at({0.5f, 1}, {0, -138}, {400, 40}, {0.5f, 0.5f}));

    const ui::LoadingOverlay loading = addLoadingOverlay(*canvas);
    map->LoadingCanvas = loading.root;
    map->loadingPanal = loading.bar;
    map->progressText = loading.percent;
}

}  // namespace game
