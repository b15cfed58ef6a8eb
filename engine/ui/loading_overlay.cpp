/*
 * Builds the loading screen in one call, with the backdrop panel's object as the parent of all the
 * other parts, so hiding root hides everything. The parts are added from back to front, since
 * later siblings draw on top: bubbles, title, track, bar, percent. The caller gets plain pointers
 * to the parts it drives, and must update the bar and the percent text itself, as nothing here
 * links the two.
 */
#include "engine/ui/loading_overlay.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_builder.h"

namespace engine::ui {
namespace {

constexpr float kBarWidth = 640;
constexpr float kBarHeight = 44;

}  // namespace

LoadingOverlay buildLoadingOverlay(GameObject& canvas, const std::string& name,
                                   const std::string& barSprite) {
    LoadingOverlay out;
    // Opaque: nothing of the scene being left should show through while it goes.
    BoxStyle backdrop;
    backdrop.top = Color::rgb(52, 92, 196);
    backdrop.bottom = Color::rgb(20, 32, 96);
    out.panel = addPanel(canvas, name);
    // Panel multiplies its box by the alpha of color(), whose default is the translucent dimmer,
    // so without this white the backdrop would let the scene through.
    out.panel->setColor(Color::white());
    out.panel->setBox(backdrop);
    out.root = &out.panel->gameObject();
    // Soft bubbles of light, so the wait does not look like an empty screen.
    struct Bubble {
        float x, y, d, alpha;
    };
    const Bubble bubbles[] = {{-470, -190, 260, 0.07f}, {520, -230, 180, 0.06f},
                              {430, 210, 320, 0.05f},   {-380, 250, 150, 0.06f},
                              {-60, -300, 90, 0.08f},   {120, 300, 110, 0.05f}};
    for (const Bubble& b : bubbles) {
        BoxStyle glow;
        // The top is four times as strong as the bottom: an alpha of 0.05 gives 0.08 and 0.02. The
        // radius of half the size makes the box a circle.
        glow.top = Color::white(b.alpha * 1.6f);
        glow.bottom = Color::white(b.alpha * 0.4f);
        glow.radius = b.d / 2;
        addBox(*out.root, name + "Bubble", Layout::centred({b.x, b.y}, {b.d, b.d}), glow)
            ->setRaycastTarget(false);
    }

    TextStyle title = theme::title(72);
    title.color = Color::rgb(255, 226, 90);
    out.title =
        addText(*out.root, name + "Title", "LOADING", Layout::centred({0, -90}, {900, 110}), title);

    BoxStyle track = theme::inset();
    track.top = Color::rgb(16, 22, 64);
    track.bottom = Color::rgb(40, 54, 120);
    // The track is 16 larger than the bar both ways, 656 x 60, which leaves a rim of 8 all round;
    // its radius of 30 against the bar's 22 keeps the rounded ends parallel.
    track.radius = (kBarHeight + 16) / 2;
    track.outlineWidth = 5;
    track.outline = Color::rgb(12, 14, 40);
    addBox(*out.root, name + "Track", Layout::centred({0, 30}, {kBarWidth + 16, kBarHeight + 16}),
           track);

    BoxStyle fill = theme::barFill();
    fill.radius = kBarHeight / 2;
    out.bar = addBox(*out.root, name + "Bar", Layout::centred({0, 30}, {kBarWidth, kBarHeight}),
                     fill, barSprite);
    out.bar->setType(ImageType::Filled);
    // At 0 a Filled image draws nothing, so just the empty track shows at first.
    out.bar->setFillAmount(0);

    out.percent = addText(*out.root, name + "Percent", "0 %", Layout::centred({0, 110}, {400, 60}),
                          theme::title(40));
    return out;
}

}  // namespace engine::ui
