/*
 * Checks what the image, text and panel components store and report, without drawing anything.
 * Each test makes its own engine, puts components on bare scene objects with no canvas, and reads
 * values back through the getters. Sprites are the exception to that isolation, since they are
 * looked up by name in a library outside the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

TEST(Image, FillAmountIsClampedToZeroToOne) {
    Engine engine;
    auto* bar = engine.scene().createObject("loadingPanal")->addComponent<Image>();
    EXPECT_EQ(bar->fillAmount(), 1.f);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float in, want;
    };
    // Comparisons with NaN are false, so a plain clamp can let it through; it has to end as 0, an
    // empty bar.
    const Case cases[] = {
        {"zero", 0, 0},
        {"quarter", 0.25f, 0.25f},
        {"hold point", 0.9f, 0.9f},
        {"full", 1, 1},
        {"over", 1.5f, 1},
        {"under", -0.5f, 0},
        {"not a number", std::nanf(""), 0},
        {"infinity", inf, 1},
        {"minus infinity", -inf, 0},
    };
    for (const Case& c : cases) {
        bar->setFillAmount(c.in);
        EXPECT_EQ(bar->fillAmount(), c.want) << c.name;
    }
}

TEST(Image, SpriteByNameOrPointer) {
    Engine engine;
    auto* img = engine.scene().createObject("star")->addComponent<Image>("ui/test_star");
    // The library is reached without an engine, so a sprite of this name could be left from
    // elsewhere. Removing it makes the first lookup miss.
    SpriteLibrary::remove("ui/test_star");
    EXPECT_EQ(img->spriteName(), "ui/test_star");
    EXPECT_EQ(img->sprite(), nullptr);
    engine::Image px{2, 2, std::vector<uint8_t>(16, 255)};
    // The component was made before this sprite existed and still finds it, so the name is looked
    // up when asked for and a miss is not remembered.
    SpritePtr star = SpriteLibrary::add("ui/test_star", px);
    EXPECT_EQ(img->sprite(), star);
    // An empty pointer clears the name as well; otherwise the sprite still in the library would be
    // found again.
    img->setSprite(SpritePtr{});
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_EQ(img->spriteName(), "");
}

TEST(Text, SetAndGet) {
    Engine engine;
    auto* t = engine.scene().createObject("LevelNo")->addComponent<Text>("LEVEL 1");
    EXPECT_EQ(t->text(), "LEVEL 1");
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"number", "12"},
        {"empty", ""},
        {"percent", "50 %"},
        {"two lines", "A\nB"},
        {"utf-8", "Pr\xC3\xA9t \xE2\x98\x85"},
    };
    for (const Case& c : cases) {
        t->setText(c.text);
        EXPECT_EQ(t->text(), c.text) << c.name;
    }
    // Sizes below 1 are raised: 0 becomes 1.
    t->setFontSize(0);
    EXPECT_EQ(t->fontSize(), 1);
    t->setFontSize(48);
    EXPECT_EQ(t->fontSize(), 48);
}

TEST(Graphics, OnlyPanelsAndImagesCatchTapsByDefault) {
    Engine engine;
    GameObject* o = engine.scene().createObject("o");
    // Text lets taps through, which is why a label does not block the button under it.
    EXPECT_FALSE(o->addComponent<Text>()->raycastTarget());
    EXPECT_TRUE(o->addComponent<Image>()->raycastTarget());
    EXPECT_TRUE(o->addComponent<Panel>()->raycastTarget());
}

}  // namespace
}  // namespace engine::ui
