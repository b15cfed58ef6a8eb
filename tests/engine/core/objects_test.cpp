/*
 * Drives scene objects through a real Engine: placement under parents, activation, templates,
 * look-ups, hook order and scene switches. The fixture registers two small scenes and loads the
 * first, so a test starts in a live scene at frame 0. Recorder components write the hooks they
 * receive into a journal as "id:hook@frame", and tests compare those lines after changing objects
 * or running frames. Changes to the active state act at once, while destroyed objects and
 * requested scene loads are settled by running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// Compares per axis with a small tolerance, since turning a vector by an angle leaves rounding
// errors; what labels the failing check.
void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

// GoogleTest builds a fresh fixture for each test, so the engine, its frame count and the journal
// start anew. Only LogBook, reached through static calls, is shared between tests.
struct ObjectsTest : ::testing::Test {
    void SetUp() override {
        LogBook::setEcho(false);
        // Lines left by an earlier test in the same process could otherwise satisfy a
        // LogBook::contains check.
        LogBook::clear();
        // The order of these calls gives the build indices: "a" is 0 and "b" is 1, which the
        // loading tests rely on.
        engine.scenes().add("a", [](Scene& s) { s.createObject("inA"); });
        engine.scenes().add("b", [](Scene& s) { s.createObject("inB"); });
        engine.loadSceneNow(0);
    }
    Scene& scene() { return engine.scene(); }
    Engine engine;
    Journal j;
};

TEST_F(ObjectsTest, WorldPlacementGoesThroughParents) {
    GameObject* parent = scene().createObject("parent");
    parent->transform().setLocalPosition({2, 1, 0});
    parent->transform().setLocalRotation(90);
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = scene().createObject("child", parent);
    // World position is the local one scaled, turned, then shifted by the parent: (1, 0, 3) scales
    // to (2, 0, 3), turns by 90 degrees to (0, 2, 3), and moves by (2, 1, 0) to (2, 3, 3).
    child->transform().setLocalPosition({1, 0, 3});
    child->transform().setLocalRotation(10);
    expectNear(child->transform().position(), {2, 3, 3}, "rotated and scaled by the parent");
    EXPECT_NEAR(child->transform().rotation(), 100, 1e-5);
    expectNear(child->transform().lossyScale(), {2, 2, 1}, "scale");

    child->transform().setPosition({0, 0, 0});
    expectNear(child->transform().position(), {0, 0, 0}, "world set round trip");

    // Re-parenting keeping the world placement, then not keeping it.
    GameObject* other = scene().createObject("other");
    other->transform().setLocalPosition({-5, 0, 0});
    // Under other, which is neither turned nor scaled, keeping world (1, 1, 0) makes the local
    // position (1, 1, 0) - (-5, 0, 0) = (6, 1, 0). The second move, with false, carries that local
    // value over unchanged.
    child->transform().setPosition({1, 1, 0});
    child->transform().setParent(other, true);
    expectNear(child->transform().position(), {1, 1, 0}, "kept world");
    EXPECT_NEAR(child->transform().rotation(), 100, 1e-5);
    child->transform().setParent(parent, false);
    expectNear(child->transform().localPosition(), {6, 1, 0}, "local kept instead");
    EXPECT_EQ(other->transform().childCount(), 0);
    EXPECT_EQ(parent->transform().child(0), child);
    // An index past the last child gives null instead of failing.
    EXPECT_EQ(parent->transform().child(1), nullptr);

    // A cycle is refused.
    parent->transform().setParent(child);
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

// An object is active in the hierarchy only if it and its ancestors are all switched on;
// activeSelf keeps the object's own switch, whatever its parents do.
TEST_F(ObjectsTest, ActiveStateFollowsTheHierarchy) {
    GameObject* root = scene().createObject("root");
    GameObject* mid = scene().createObject("mid", root);
    GameObject* leaf = scene().createObject("leaf", mid);
    leaf->addComponent<Recorder>(j, "leaf");
    root->setActive(false);
    EXPECT_TRUE(mid->activeSelf());
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Switched off while root is off too, so nothing changes for leaf yet; it then holds leaf
    // inactive when root comes back, until mid is switched on again.
    mid->setActive(false);
    root->setActive(true);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->setActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    // Awake comes once, while enable and disable follow the state in the hierarchy. Bringing root
    // back with mid off adds no line, and the frame stays 0 because no frame has run.
    std::vector<std::string> expected = {"leaf:awake@0", "leaf:enable@0", "leaf:disable@0", "leaf:enable@0"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(ObjectsTest, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject* o = scene().createObject("sleeper");
    o->setActive(false);
    // Adding a component to an inactive object runs no hook; awake and enable are held back until
    // the object is first activated.
    o->addComponent<Recorder>(j, "s");
    EXPECT_TRUE(j.lines.empty());
    o->setActive(true);
    std::vector<std::string> expected = {"s:awake@0", "s:enable@0"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(ObjectsTest, DisabledComponentGetsNoTicks) {
    auto* r = scene().createObject("r")->addComponent<Recorder>(j, "r");
    // The component has already been awakened by now; disabling it holds back start and update.
    // Frames 1 and 2 pass it by, and frame 3, the first after enabling, runs both.
    r->setEnabled(false);
    engine.runFrames(2);
    EXPECT_EQ(j.indexOf("r:start@1"), -1) << "start waits for the enable";
    r->setEnabled(true);
    engine.runFrames(1);
    EXPECT_NE(j.indexOf("r:start@3"), -1);
    EXPECT_NE(j.indexOf("r:update@3"), -1);
}

TEST_F(ObjectsTest, TemplateInstancesAreCreatedAsOneUnit) {
    // Every creation hook sees the whole copy, as a shard looking for its siblings does.
    struct CountsSiblings : Component {
        int seen = 0;
        // Counts the tagged shards in the scene at the moment of awake. If awake ran inside
        // addComponent, the first shard would count 1 instead of 3.
        void awake() override { seen = static_cast<int>(scene().findGameObjectsWithTag("Breake").size()); }
    };
    // The function fills a root it is handed, here with one group holding three shards, so a shard
    // is two levels below the instance.
    ObjectTemplate cracked{"cracked", [](GameObject& root) {
                               GameObject* group = root.scene().createObject("group", &root);
                               for (int i = 0; i < 3; ++i) {
                                   GameObject* shard = root.scene().createObject("shard", group);
                                   shard->setTag("Breake");
                                   shard->transform().setLocalPosition({float(i), 0, 0});
                                   shard->addComponent<CountsSiblings>();
                               }
                           }};
    engine.resources().add(cracked);
    const ObjectTemplate* t = Resources::Load("cracked");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::Load("missing"), nullptr);
    GameObject* a = scene().instantiate(*t, {5, 1, 0}, 30);
    GameObject* b = scene().instantiate(*t, {-5, 1, 0});
    EXPECT_EQ(a->name(), "cracked");
    // The first shard sits at local (0, 0, 0), so the instance's turn of 30 degrees does not move
    // it off (5, 1, 0).
    expectNear(a->transform().child(0)->transform().child(0)->transform().position(), {5, 1, 0}, "first shard");
    for (GameObject* shard : a->transform().child(0)->transform().children())
        EXPECT_EQ(shard->getComponent<CountsSiblings>()->seen, 3);
    // The second copy counts its own three shards plus the three of the first, which are still in
    // the scene.
    for (GameObject* shard : b->transform().child(0)->transform().children())
        EXPECT_EQ(shard->getComponent<CountsSiblings>()->seen, 6);
}

TEST_F(ObjectsTest, LookUps) {
    struct Marker : Component {};
    GameObject* a = scene().createObject("a");
    a->setTag("Bottle");
    GameObject* b = scene().createObject("b");
    b->setTag("Bottle");
    auto* m = b->addComponent<Marker>();
    GameObject* hidden = scene().createObject("hidden");
    hidden->setTag("Bottle");
    hidden->addComponent<Marker>();
    // From here on, look-ups by tag, by name and by type skip this object; only
    // findIncludingInactive still reaches it.
    hidden->setActive(false);
    EXPECT_EQ(scene().findGameObjectsWithTag("Bottle"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(scene().find("b"), b);
    EXPECT_EQ(scene().find("hidden"), nullptr);
    EXPECT_EQ(scene().findIncludingInactive("hidden"), hidden);
    EXPECT_EQ(scene().findObjectOfType<Marker>(), m);
    EXPECT_EQ(scene().findObjectsOfType<Marker>().size(), 1u);
    // A destroyed object leaves the look-ups at once, before any frame has run to remove it.
    scene().destroy(b);
    EXPECT_EQ(scene().findObjectOfType<Marker>(), nullptr) << "on its way out";
}

// The look-ups by type keep a list per type from the first look-up on: what is added,
// re-activated or destroyed afterwards shows in the answers exactly as a full search
// would give them, subclasses and interfaces included.
TEST_F(ObjectsTest, TypeLookUpsFollowTheSceneAsItChanges) {
    // Counted has no tie to Component, so finding it means getting from a component to an
    // unrelated base class. Such a base may lie at another address inside the object, hence the
    // cast to Counted* in the comparison.
    struct Counted {
        virtual ~Counted() = default;
    };
    struct Marker : Component {};
    struct SubMarker : Marker, Counted {};
    struct Other : Component, Counted {};
    auto* first = scene().createObject("first")->addComponent<SubMarker>();
    // These two look-ups come before the other objects exist, so the later checks test lists that
    // are kept up to date, not lists freshly built.
    EXPECT_EQ(scene().findObjectOfType<Marker>(), first);
    EXPECT_EQ(scene().findObjectOfType<Counted>(), static_cast<Counted*>(first)) << "through an interface";

    GameObject* sleeper = scene().createObject("sleeper");
    sleeper->setActive(false);
    // Added while its object is inactive, so it is left out of the answers for now. Once awake it
    // must appear between first and last, not at the end.
    auto* asleep = sleeper->addComponent<Marker>();
    auto* other = scene().createObject("other")->addComponent<Other>();
    auto* last = scene().createObject("last")->addComponent<Marker>();
    EXPECT_EQ(scene().findObjectsOfType<Marker>(), (std::vector<Marker*>{first, last}));
    EXPECT_EQ(scene().findObjectsOfType<Counted>(), (std::vector<Counted*>{first, other}));

    sleeper->setActive(true);
    EXPECT_EQ(scene().findObjectsOfType<Marker>(), (std::vector<Marker*>{first, asleep, last})) << "creation order";
    scene().destroy(&first->gameObject());
    EXPECT_EQ(scene().findObjectOfType<Marker>(), asleep) << "on its way out";
    engine.runFrames(1);
    EXPECT_EQ(scene().findObjectsOfType<Counted>(), (std::vector<Counted*>{other})) << "swept";
    // Takes the component itself, where the call above took the whole object; the look-ups must
    // drop it either way.
    scene().destroy(asleep);
    engine.runFrames(1);
    EXPECT_EQ(scene().findObjectsOfType<Marker>(), (std::vector<Marker*>{last}));
}

// The frame walks only components whose class has the hook, an override inherited from
// a base class included, and walks them in creation order among all the others.
TEST_F(ObjectsTest, HooksReachEveryOverrideInCreationOrder) {
    struct Ticks : Component {
        Ticks(Journal& j, std::string id) : j(j), id(std::move(id)) {}
        void update() override { j.add(id + ":update"); }
        Journal& j;
        std::string id;
    };
    // Overrides nothing itself; its update comes from Ticks, and a check of only the class's own
    // members would miss it.
    struct InheritsTicks : Ticks {
        using Ticks::Ticks;
    };
    struct Steps : Component {
        explicit Steps(Journal& j) : j(j) {}
        void fixedUpdate() override { j.add("steps:fixed"); }
        Journal& j;
    };
    struct Quiet : Component {};
    // The mask is worked out at compile time from the class. Recorder also overrides awake, start
    // and others, yet its mask holds just the two per-frame hooks.
    static_assert(Component::hooksOf<Quiet>() == 0);
    static_assert(Component::hooksOf<InheritsTicks>() == Component::kUpdateHook);
    static_assert(Component::hooksOf<Recorder>() == (Component::kUpdateHook | Component::kFixedUpdateHook));

    GameObject* o = scene().createObject("o");
    o->addComponent<Quiet>();
    o->addComponent<InheritsTicks>(j, "inherited");
    o->addComponent<Steps>(j);
    o->addComponent<Recorder>(j, "r");
    o->addComponent<Ticks>(j, "plain");
    engine.runFrames(2);  // the first frame starts them
    j.lines.clear();
    engine.runFrames(1);
    // The fixed steps of the frame run before its updates. Within each of the two passes the order
    // is that of the addComponent calls above, with classes lacking the hook left out.
    std::vector<std::string> expected = {"steps:fixed", "r:fixed@3", "inherited:update", "r:update@3", "plain:update"};
    EXPECT_EQ(j.lines, expected);
}

TEST_F(ObjectsTest, SceneLoadKeepsOnlyPersistentObjects) {
    GameObject* keeper = scene().createObject("keeper");
    GameObject* keptChild = scene().createObject("keptChild", keeper);
    scene().dontDestroyOnLoad(keptChild);  // marks the whole root
    // A Handle turns false once its object is gone, so it can be tested after the switch, when a
    // plain pointer would dangle.
    Handle<GameObject> inA(scene().find("inA"));
    Handle<GameObject> k(keeper);
    engine.loadScene(1);
    EXPECT_EQ(engine.activeSceneIndex(), 0) << "switches at the end of the frame";
    engine.runFrames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "b");
    EXPECT_FALSE(inA);
    EXPECT_TRUE(k);
    EXPECT_NE(scene().find("keptChild"), nullptr);
    EXPECT_NE(scene().find("inB"), nullptr);

    // Neither target exists: the requests leave the current scene in place and only write a log
    // line each.
    engine.loadScene("nowhere");
    engine.loadScene(7);
    engine.runFrames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(LogBook::contains("no scene named nowhere"));
    EXPECT_TRUE(LogBook::contains("no scene with build index 7"));
}

TEST_F(ObjectsTest, BackgroundLoadHoldsAtNinetyUntilReleased) {
    auto load = engine.loadSceneAsync(1);
    // Set before any frame runs, so the load cannot switch scenes before the test has seen it
    // wait.
    load->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        engine.runFrames(1);
        seen.push_back(load->progress);
    }
    // Progress grows by 0.9 / 4 = 0.225 a frame, reaches 0.9 on the fourth and stays there while
    // activation is withheld.
    std::vector<float> expected = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(load->progress, 0.9f) << "exactly, so a caller can compare with 0.9";
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    load->allowSceneActivation = true;
    engine.runFrames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
}

}  // namespace
