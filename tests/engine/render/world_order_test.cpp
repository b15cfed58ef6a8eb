/*
 * Checks the order in which world renderables are drawn and the named layers that order starts
 * from. The fixture defines three layers, adds sprites and lines to a scene, and compares the
 * names from worldDrawOrder with an expected list; nothing is rendered. The layer list is shared
 * beyond one test, so it is set before each fixture test and reset afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderable_2d.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_util.h"

namespace engine {
namespace {

std::vector<std::string> drawnNames(const Scene& scene) {
    std::vector<std::string> out;
    for (Renderable2D* r : worldDrawOrder(scene)) out.push_back(r->gameObject().name());
    return out;
}

class WorldOrder : public ::testing::Test {
  protected:
    void SetUp() override { SortingLayers::define({"Background", "Default", "Front"}); }
    // An empty list leaves just Default, so these layers do not reach later tests.
    void TearDown() override { SortingLayers::define({}); }

    Renderable2D* add(const std::string& name, const std::string& layer, int order, float z = 0,
                      bool line = false) {
        GameObject* o = engine.scene().createObject(name);
        o->transform().setPosition({0, 0, z});
        // The cast gives both branches a common pointer type. The sprite renderer gets no sprite,
        // yet is still listed: order does not depend on having something to show.
        Renderable2D* r = line ? static_cast<Renderable2D*>(o->addComponent<LineRenderer>())
                               : o->addComponent<SpriteRenderer>();
        r->setSortingLayer(layer);
        r->setSortingOrder(order);
        return r;
    }
    Engine engine;
};

TEST_F(WorldOrder, SortsByLayerThenOrderThenDepthThenCreation) {
    add("front", "Front", -5);
    add("band back", "Default", 2, 0, true);
    add("ball", "Default", 3);
    add("sky", "Background", 100);
    add("band front", "Default", 5, 0, true);
    add("ball twin", "Default", 3);
    add("far", "Default", 3, 4);
    add("near", "Default", 3, -1);
    // Layer outranks order: sky comes first despite 100, front last despite -5. Within order 3 the
    // larger z is drawn earlier, so far (4) precedes the balls (0) and near (-1); the equal balls
    // keep creation order.
    const std::vector<std::string> expected{"sky",       "band back", "far",        "ball",
                                            "ball twin", "near",      "band front", "front"};
    EXPECT_EQ(drawnNames(engine.scene()), expected);
}

TEST_F(WorldOrder, HiddenOnesAreLeftOut) {
    add("shown", "Default", 0);
    add("disabled", "Default", 0)->setEnabled(false);
    Renderable2D* child = add("child of hidden", "Default", 0);
    GameObject* hidden = engine.scene().createObject("hidden");
    // The child itself stays active; its inactive parent alone must hide it.
    child->transform().setParent(hidden);
    hidden->setActive(false);
    EXPECT_EQ(drawnNames(engine.scene()), std::vector<std::string>{"shown"});
}

TEST_F(WorldOrder, AnUnknownLayerIsLoggedAndSortsWithDefault) {
    test::QuietLog quiet;
    add("back", "Background", 0);
    add("lost", "Nowhere", 0);
    add("front", "Front", 0);
    EXPECT_TRUE(test::loggedError("Nowhere"));
    EXPECT_TRUE(test::loggedError("lost"));
    EXPECT_EQ(drawnNames(engine.scene()), (std::vector<std::string>{"back", "lost", "front"}));
    // Defined later, the layer counts from the next frame on (positions are kept per list).
    SortingLayers::define({"Nowhere", "Background", "Default", "Front"});
    EXPECT_EQ(drawnNames(engine.scene()), (std::vector<std::string>{"lost", "back", "front"}));
}

TEST(SortingLayers, DefaultIsAlwaysThereAndNamesAreKeptOnce) {
    // Default is put first when the list omits it, and the second Back is dropped, which makes
    // Front index 2. A list that names Default keeps it where it stands, as the fixture's does.
    SortingLayers::define({"Back", "Back", "Front"});
    EXPECT_EQ(SortingLayers::all(), (std::vector<std::string>{"Default", "Back", "Front"}));
    EXPECT_EQ(SortingLayers::indexOf("Front"), 2);
    EXPECT_EQ(SortingLayers::indexOf("Missing"), -1);
    SortingLayers::define({});
    EXPECT_EQ(SortingLayers::all(), std::vector<std::string>{"Default"});
}

}  // namespace
}  // namespace engine
