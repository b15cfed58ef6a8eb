/*
 * Builds the slingshot kit's two scenes: a title menu with pages of level buttons, and a play
 * scene that lays the kit's own interface over a level. The play scene takes its level from a
 * preference read while it is being built, and falls back to the first level, or to a bare
 * backdrop if there is none. Levels come from the game's checked level list, but go through a
 * separate builder without the level UI stage. Menu and UIManager sit on their canvases and
 * receive the widgets through their fields, while buttons call back into them.
 */
#include "game/scenes/kit_scenes.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/art/worlds.h"
#include "game/common/level_play.h"
#include "game/common/pref_keys.h"
#include "game/scenes/game_content.h"
#include "game/scenes/object_stages.h"
#include "game/sling/kit/menu.h"
#include "game/sling/kit/sound_manager.h"
#include "game/sling/ui_manager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::ButtonColor;
using engine::ui::Layout;
namespace theme = engine::ui::theme;

// Offsets count from the parent's centre with y growing downwards, so a larger y puts a button
// lower on the panel.
engine::ui::Button* button(GameObject& parent, const std::string& name, const std::string& label, Vec2 at,
                           std::function<void()> action, ButtonColor colour = ButtonColor::Green) {
    auto* b = engine::ui::addButton(parent, name, label, Layout::centred(at, {300, 96}), colour, 36);
    b->addListener(std::move(action));
    return b;
}

// A square icon button from the painted art ("ui/btn_pause", ...).
engine::ui::Button* iconButton(GameObject& parent, const std::string& name, const std::string& sprite,
                               const Layout& layout, std::function<void()> action) {
    engine::ui::Image* face = engine::ui::addBox(parent, name, layout, theme::roundButton(ButtonColor::Blue), sprite);
    // Draws the icon as one picture fitted to the box, not cut into stretchable borders and middle
    // as a panel face would be.
    face->setType(engine::ui::ImageType::Simple);
    auto* b = face->gameObject().addComponent<engine::ui::Button>();
    b->addListener(std::move(action));
    return b;
}

// Card, title and later buttons are all children of the returned full-screen panel, so switching
// that one object shows or hides everything. Offsets therefore count from the panel's centre,
// where the card is centred too.
GameObject* panel(GameObject& canvas, const std::string& name, const std::string& title, Vec2 cardSize) {
    GameObject* p = &engine::ui::addPanel(canvas, name)->gameObject();
    engine::ui::addBox(*p, name + "Card", Layout::centred({0, 0}, cardSize), theme::card(), "ui/panel");
    // Puts the title's centre 40 below the card's top edge: for a card 520 high the edge is at
    // -260 and the title at -220.
    engine::ui::addText(*p, name + "Title", title, Layout::centred({0, -cardSize.y * 0.5f + 40}, {cardSize.x, 90}),
                        theme::title(56));
    return p;
}

void backdrop(engine::Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, kCameraY, -10});
    // The orthographic size is half the visible height, hence the factor 0.5.
    cam->addComponent<engine::Camera>()->setOrthographicSize(kCameraHeight * 0.5f);
    GameObject* sky = s.createObject("Background");
    sky->transform().setPosition({0, kCameraY, 50});
    if (engine::SpritePtr bg = engine::SpriteLibrary::get(worldScenery(1).backdrop)) {
        Vec2 natural = bg->worldSize();
        // Scales the picture to the camera's full height and to the width of a 16:9 view, each
        // axis on its own, so art of another shape is stretched. A picture half as high as the
        // view gets a y scale of 2. If the sprite is not found, the scene keeps its camera and an
        // empty Background object.
        sky->transform().setLocalScale({kCameraHeight * 16.f / 9.f / natural.x, kCameraHeight / natural.y, 1});
        sky->addComponent<engine::SpriteRenderer>(worldScenery(1).backdrop)->setSortingOrder(-100);
    }
}

// --- the title menu ------------------------------------------------------------------

GameObject* levelButton(GameObject& page, Menu& menu, int level, Vec2 at) {
    const std::string name = keys::kitLevel(level);
    engine::ui::Image* face =
        engine::ui::addBox(page, name, Layout::centred(at, {130, 130}), theme::button(ButtonColor::Orange));
    face->setType(engine::ui::ImageType::Simple);
    auto* b = face->gameObject().addComponent<engine::ui::Button>();
    // The level is copied into the listener, so each button keeps its own number. The reference is
    // to the Menu component on the canvas, not to a local variable.
    b->addListener([&menu, level] { menu.ChooseLevel(level); });
    engine::ui::addText(face->gameObject(), name + "Text", std::to_string(level), Layout::fill(0, 0, 0, 14),
                        theme::title(52));
    return &face->gameObject();
}

void buildLevelPages(GameObject& levelSelect, Menu& menu, int levels, int perPage) {
    constexpr int kColumns = 4;
    // Rounds up, so a last page that is only partly filled still counts: 17 levels at 8 a page
    // give (17 + 7) / 8 = 3 pages. perPage must not be 0; buildKitMenu sees to that.
    const int pages = (levels + perPage - 1) / perPage;
    for (int p = 0; p < pages; ++p) {
        GameObject* page = engine::ui::createUiObject(levelSelect, "lvlGroup" + std::to_string(p + 1),
                                                      Layout::centred({0, 20}, {760, 420}));
        // Stops when the page is full or the levels run out, whichever comes first.
        for (int i = 0; i < perPage && p * perPage + i < levels; ++i) {
            // Columns stand at -255, -85, 85 and 255, rows at -90 and 90; button 5, counted from
            // 0, lands in column 1 of row 1, at (-85, 90). A third row would be centred at 270,
            // beyond the page's lower edge at 210, so more than eight a page need a new layout.
            const float x = -255.f + 170.f * static_cast<float>(i % kColumns);
            const float y = -90.f + 180.f * static_cast<float>(i / kColumns);
            levelButton(*page, menu, p * perPage + i + 1, {x, y});
        }
        // Only the first page starts visible. The pages are pushed in ascending order, so the
        // index in lvlGroups is the page number less one.
        page->setActive(p == 0);
        menu.lvlGroups.push_back(page);
    }
    menu.previousBtn = &iconButton(levelSelect, "previousBtn", "ui/btn_left", Layout::centred({-500, 20}, {110, 110}),
                                   [&menu] { menu.SwitchLvlsGroup("Previous"); })
                            ->gameObject();
    menu.nextBtn = &iconButton(levelSelect, "nextBtn", "ui/btn_right", Layout::centred({500, 20}, {110, 110}),
                               [&menu] { menu.SwitchLvlsGroup("Next"); })
                        ->gameObject();
}

// --- the play scene's interface ------------------------------------------------------

void buildKitInterface(engine::Scene& s) {
    createSoundManager(s);
    GameObject* canvas = engine::ui::createCanvas(s, "KitInterface", 10);
    auto* ui = canvas->addComponent<UIManager>();

    // Created empty, like the victory texts below; UIManager receives the pointers and can fill
    // them in.
    ui->lifeTotalTxt = engine::ui::addText(*canvas, "lifeTotalTxt", "", Layout::at({0, 0}, {30, 24}, {260, 70}),
                                           theme::title(44));
    iconButton(*canvas, "PauseBtn_Onclick", "ui/btn_pause", Layout::at({1, 0}, {-24, 24}, {100, 100}),
               [ui] { ui->PauseBtn_Onclick(); });

    GameObject* pause = panel(*canvas, "pauseMenu", "PAUSED", {560, 520});
    button(*pause, "ContinueBtn_Onclick", "Continue", {0, -60}, [ui] { ui->ContinueBtn_Onclick(); });
    button(*pause, "RestartGame", "Restart", {0, 50}, [ui] { ui->RestartGame(); }, ButtonColor::Orange);
    button(*pause, "MenuBtn_Onclick", "Menu", {0, 160}, [ui] { ui->MenuBtn_Onclick(); }, ButtonColor::Blue);
    // All three menus start hidden, so play begins with only the life total and the pause button
    // on screen.
    pause->setActive(false);
    ui->pauseMenu = pause;

    GameObject* victory = panel(*canvas, "victoryMenu", "VICTORY", {760, 600});
    // This lambda may capture by reference because it is used only within this function. The
    // button actions outlive it, so they copy the ui pointer instead.
    auto line = [&](const std::string& name, float y, int size) {
        return engine::ui::addText(*victory, name, "", Layout::centred({0, y}, {700, 56}), theme::body(size));
    };
    ui->notifyTxt = line("notifyTxt", -150, 32);
    ui->notifyTxt2 = line("notifyTxt2", -110, 24);
    ui->finalScoreTxt = line("finalScoreTxt", -50, 36);
    ui->finalScoreTxt2 = line("finalScoreTxt2", -10, 24);
    ui->totalScoreTxt = line("totalScoreTxt", 50, 36);
    ui->nextLevelBtn = &button(*victory, "nextLevelBtn", "Next", {-170, 200}, [ui] { ui->NextLevel(); })->gameObject();
    ui->resetLevelBtn =
        &button(*victory, "resetLevelBtn", "Again", {170, 200}, [ui] { ui->RestartGame(); }, ButtonColor::Orange)
             ->gameObject();
    victory->setActive(false);
    ui->victoryMenu = victory;

    GameObject* over = panel(*canvas, "gameOverMenu", "GAME OVER", {560, 420});
    button(*over, "RestartGame", "Restart", {0, 0}, [ui] { ui->RestartGame(); }, ButtonColor::Orange);
    button(*over, "MenuBtn_Onclick", "Menu", {0, 110}, [ui] { ui->MenuBtn_Onclick(); }, ButtonColor::Blue);
    over->setActive(false);
    ui->gameOverMenu = over;
}

}  // namespace

void buildKitMenu(engine::Scene& s, int levels, int perPage) {
    // Without levels the menu still shows one button, and a perPage of 0 cannot reach the division
    // in buildLevelPages.
    levels = std::max(levels, 1);
    perPage = std::max(perPage, 1);
    backdrop(s);
    createSoundManager(s);
    GameObject* canvas = engine::ui::createCanvas(s, "KitMenu");
    auto* menu = canvas->addComponent<Menu>();
    menu->lvlActive = "ui/level_tile";
    menu->lvlInactive = "ui/level_tile_locked";
    menu->audioSource = canvas->addComponent<engine::AudioSource>();
    // With no audio library in place the source simply keeps no clip, and the menu is built all
    // the same.
    if (engine::AudioLibrary* library = engine::AudioLibrary::current()) menu->audioSource->clip = library->get("tap");

    GameObject* title = panel(*canvas, "mainMenu", "SLINGSHOT", {640, 480});
    button(*title, "ModeBtn_Onclick_0", "Aimed", {0, -30}, [menu] { menu->ModeBtn_Onclick(0); });
    button(*title, "ModeBtn_Onclick_1", "Free", {0, 90}, [menu] { menu->ModeBtn_Onclick(1); }, ButtonColor::Blue);
    menu->mainMenu = title;

    GameObject* select = panel(*canvas, "levelSelect", "LEVELS", {1120, 640});
    buildLevelPages(*select, *menu, levels, perPage);
    iconButton(*select, "BackBtn_Onclick", "ui/btn_home", Layout::centred({-470, -250}, {96, 96}),
               [menu] { menu->BackBtn_Onclick(); });
    select->setActive(false);
    menu->levelSelect = select;
}

void buildKitPlay(engine::Scene& s, const LevelBuilder& builder, const LevelDef* level) {
    // A kit level starts as every level does: the scene-wide flags cleared and time
    // running. No GameManager does it here, and without it a restart from the kit's
    // pause panel (time scale 0) or a replay after a cleared kit level would open a
    // frozen scene or a ball that takes no input.
    LevelPlay::resetFlags();
    engine::GameTime().timeScale = 1;

    engine::Scene::BuildScope scope(s);
    // Without a level the plain backdrop supplies the camera and scenery, so the interface still
    // opens over something.
    if (level) builder.build(s, *level);
    else backdrop(s);
    buildKitInterface(s);
}

// Static, so the object stages are added once and the builder outlives every scene built with it.
// Unlike levelBuilder() it leaves out the level UI stage, as buildKitInterface brings the kit's
// own panels.
const LevelBuilder& kitLevelBuilder() {
    static const LevelBuilder builder = [] {
        LevelBuilder b;
        addObjectStages(b);
        return b;
    }();
    return builder;
}

// Looks up by level number, not by position. With levels 1, 2 and 5, a stored 5 finds the third
// entry, while a stored 4 finds nothing and gives level 1. The result points into the vector, so
// it is valid only as long as that is unchanged.
const LevelDef* kitLevel(const std::vector<LevelDef>& levels) {
    if (levels.empty()) return nullptr;
    const int wanted = engine::Prefs::GetInt(keys::kCurrentLvl, 1);
    for (const LevelDef& l : levels)
        if (l.number == wanted) return &l;
    return &levels.front();
}

// The level list and the stored choice are read inside the lambdas, each time a scene is built.
// Read here instead, they would be fixed at registration and a later choice of level would have no
// effect.
void addKitScenes(engine::SceneList& scenes) {
    scenes.set(kKitPlayIndex, kKitPlayScene,
               [](engine::Scene& s) { buildKitPlay(s, kitLevelBuilder(), kitLevel(contentLevels())); });
    scenes.set(kKitMenuIndex, kKitMenuScene, [](engine::Scene& s) {
        buildKitMenu(s, static_cast<int>(contentLevels().size()));
    });
}

}  // namespace game
