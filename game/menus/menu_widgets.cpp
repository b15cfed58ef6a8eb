/*
 * Builds the menus' named pieces under a parent object given by the caller and hands most of them
 * back as pointers into the scene, keeping no state between calls. addPicture makes the images
 * that take no taps; the backdrop, ribbon, coin and page dots go through it and are then adjusted.
 * The two button builders instead put an Image and a Button on one object. ensureMusic stands
 * apart: it works on the whole scene and leaves a looping audio source that outlives it.
 */
#include "game/menus/menu_widgets.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "game/art/worlds.h"
#include "game/common/pref_keys.h"

namespace game::menus {
namespace {

namespace theme = engine::ui::theme;
using engine::Color;
using engine::ui::Image;
using engine::ui::ImageType;

constexpr float kMusicOnVolume = 0.3f;

}  // namespace

Image* addBackdrop(GameObject& parent, int world, const std::string& name, const Layout& layout) {
    const WorldScenery& scenery = worldScenery(world);
    Image* sky = addPicture(parent, name, scenery.backdrop, layout);
    // Undoes what addPicture has just set, so the picture fills the whole layout instead of
    // keeping its proportions.
    sky->setPreserveAspect(false);
    engine::BoxStyle fallback;
    fallback.top = scenery.skyTop;
    fallback.bottom = scenery.skyBottom;
    sky->setBoxStyle(fallback);
    return sky;
}

Image* addPicture(GameObject& parent, const std::string& name, const std::string& sprite, const Layout& layout) {
    Image* image = engine::ui::createUiObject(parent, name, layout)->addComponent<Image>(sprite);
    // Decorations lie over or inside other pieces, so they must not catch the taps meant for
    // those.
    image->setRaycastTarget(false);
    image->setPreserveAspect(true);
    return image;
}

engine::ui::Text* addLabel(GameObject& parent, const std::string& name, const std::string& text, const Layout& layout,
                           const engine::TextStyle& style) {
    return engine::ui::addText(parent, name, text, layout, style);
}

engine::ui::Button* addWideButton(GameObject& parent, const std::string& name, const std::string& label,
                                  const std::string& colour, const Layout& layout, std::function<void()> action,
                                  int labelSize) {
    GameObject* o = engine::ui::createUiObject(parent, name, layout);
    auto* face = o->addComponent<Image>("ui/button_" + colour);
    // Sliced drawing stretches the middle of the sprite and keeps its corners, so one picture
    // serves buttons of any width.
    face->setType(ImageType::Sliced);
    auto* button = o->addComponent<engine::ui::Button>(std::move(action));
    // The label sits on the face, above the darker lip.
    engine::ui::addText(*o, name + "Text", label, Layout::fill(16, 0, 16, 14), theme::label(labelSize));
    return button;
}

engine::ui::Button* addRoundButton(GameObject& parent, const std::string& name, const std::string& sprite,
                                   const Layout& layout, std::function<void()> action) {
    GameObject* o = engine::ui::createUiObject(parent, name, layout);
    o->addComponent<Image>(sprite)->setPreserveAspect(true);
    return o->addComponent<engine::ui::Button>(std::move(action));
}

engine::ui::Text* addCoinCounter(GameObject& parent, const std::string& textName, const Layout& layout) {
    GameObject* pill = engine::ui::createUiObject(parent, textName + "Pill", layout);
    auto* back = pill->addComponent<Image>("ui/counter_pill");
    back->setRaycastTarget(false);
    // Everything in the pill scales with its height. At a height of 80 the coin is 92 across and
    // starts 20 left of the pill, so its right edge falls at 72, which is exactly the text's left
    // inset (0.9 x 80). The font size is 44.8 cut to 44.
    const float h = layout.size.y;
    addPicture(*pill, textName + "Coin", "ui/coin", Layout::at({0, 0.5f}, {-h * 0.25f, 0}, {h * 1.15f, h * 1.15f}, {0, 0.5f}));
    engine::TextStyle style = theme::label(static_cast<int>(h * 0.56f));
    style.hAlign = engine::HAlign::Center;
    return engine::ui::addText(*pill, textName, "0", Layout::fill(h * 0.9f, 0, h * 0.3f, 4), style);
}

Popup addPopup(GameObject& canvas, const std::string& name, const std::string& title, Vec2 size, Vec2 centre) {
    Popup p;
    p.root = &engine::ui::addPanel(canvas, name)->gameObject();
    Image* card = engine::ui::addBox(*p.root, name + "Card", Layout::centred(centre, size), theme::card(), "ui/panel_plain");
    p.card = &card->gameObject();
    // The ribbon is centred on the card's top edge, 8 units off it, and is 80 wider than the card
    // up to a limit of 620: a card 500 wide gets 580, one 560 wide gets 620.
    addRibbon(*p.card, name + "Ribbon", title, Layout::at({0.5f, 0}, {0, 8}, {std::min(size.x + 80, 620.f), 124}, {0.5f, 0.5f}));
    return p;
}

void addRibbon(GameObject& parent, const std::string& name, const std::string& title, const Layout& layout, int textSize) {
    Image* ribbon = addPicture(parent, name, "ui/ribbon", layout);
    // The ribbon has to take the width it is given, whatever the sprite's proportions.
    ribbon->setPreserveAspect(false);
    engine::ui::addText(ribbon->gameObject(), name + "Text", title, Layout::fill(80, 16, 80, 48), theme::title(textSize));
}

GameObject* addPageDots(GameObject& parent, int count, const Layout& layout, float spacing) {
    GameObject* dots = engine::ui::createUiObject(parent, "allDots", layout);
    // Centres the row on the layout: 8 dots 44 apart run from -154 to 154, and a single dot sits
    // at 0.
    const float first = -spacing * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        const Layout at = Layout::centred({first + spacing * static_cast<float>(i), 0}, {30, 30});
        Image* off = addPicture(*dots, "Dot" + std::to_string(i + 1), "ui/dot_off", at);
        // The lit dot must stay the first child of its dark one, and the dark dots must stay in
        // page order, because PagerRefreshDots switches child 0 of the dot whose index is the
        // current page.
        Image* on = addPicture(off->gameObject(), "DotOn", "ui/dot_on", Layout::fill());
        on->gameObject().setActive(i == 0);
    }
    return dots;
}

engine::ui::LoadingOverlay addLoadingOverlay(GameObject& canvas) {
    engine::ui::LoadingOverlay overlay = engine::ui::buildLoadingOverlay(canvas, "LoadingCanvas", "ui/progress_fill");
    overlay.bar->gameObject().setName("loadingPanal");
    overlay.percent->gameObject().setName("progressText");
    overlay.root->setActive(false);
    return overlay;
}

void ensureMusic(engine::Scene& scene) {
    // Inactive objects count too, so a music object that is switched off does not lead to a second
    // one.
    if (scene.findIncludingInactive("MusicManager")) return;
    GameObject* o = scene.createObject("MusicManager");
    scene.dontDestroyOnLoad(o);
    auto* source = o->addComponent<engine::AudioSource>();
    source->loop = true;
    // A missing setting reads as 0, which means silence. The source is started even then, so
    // raising its volume later is enough to hear the music.
    source->setVolume(engine::Prefs::GetInt(keys::kMusic, 0) == 1 ? kMusicOnVolume : 0.f);
    if (engine::AudioLibrary* library = engine::AudioLibrary::current()) source->clip = library->get("music");
    source->play();
}

}  // namespace game::menus
