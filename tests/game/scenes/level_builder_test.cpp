/*
 * Builds a small level through LevelBuilder in a headless engine and inspects the scene that comes
 * out. The fixture parses the level text once and registers a scene that builds from the parsed
 * level whenever it is loaded, so a test can change the level or add build stages first and then
 * load. Most tests look pieces up by name or type and compare them with the text: position, tag,
 * body, collider, picture. The last one plays a shot with scripted input and counts frames until
 * the ball is paid for.
 */
#include "game/scenes/level_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/art/game_art.h"
#include "game/art/worlds.h"
#include "game/audio/sound_m.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_file.h"
#include "game/scenes/pieces/breaker.h"
#include "game/scenes/pieces/shelf.h"
#include "game/sling/game_controller.h"
#include "game/sling/map.h"
#include "game/sling/skull.h"
#include "tests/game/game_rig.h"

namespace game {
namespace {

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The order of the objects is part of the tests: a piece without a name is called by its type and
// its index in this list, so the breaker at index 3 is breaker3 and the tnt at index 12 is tnt12.
// A new piece put in the middle renames those after it; add it at the end, or update the names
// expected below.
const char* kLevel = R"({
    "lifeTotal": 3, "BottleTotal": 2, "numOfTrajectoryPoints": 12,
    "sling": {"position": [-6, 0.96], "touchWidth": 3.6},
    "launch": {"magMultiplier": 9, "mass": 1.5, "gravityScale": 0.5, "linearDrag": 0.1},
    "objects": [
        {"type": "shelf", "position": [4, 3], "width": 3, "BB": true},
        {"type": "bottle", "name": "B2", "position": [3.5, 3.12]},
        {"type": "bottle", "name": "NB", "tag": "NBottle", "look": "B4", "position": [4.5, 3.12], "rotation": 10},
        {"type": "breaker", "position": [4, -0.75], "width": 6},
        {"type": "stone", "position": [0, 1], "size": [0.8, 2]},
        {"type": "rollingStone", "position": [1, 4], "radius": 0.4},
        {"type": "balloon", "name": "bl1", "tag": "BurstRed", "position": [2, 6]},
        {"type": "hole", "name": "h1", "position": [-2, 5], "exit": "h2", "isup": true},
        {"type": "hole", "name": "h2", "position": [6, 7], "exit": "h1"},
        {"type": "windmill", "position": [0, 6.5], "size": 2},
        {"type": "mover", "position": [-3, 2], "starty": 2, "endy": 5},
        {"type": "enemy", "position": [7, 0]},
        {"type": "tnt", "position": [8, 0]},
        {"type": "map", "maxPositionOfCamera": 2, "enemyAmount": 4}
    ]
})";

class LevelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::resetGameStatics();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        // The engine owns the input; the fixture keeps only its address, to press and drag with
        // later.
        input_ = &engine_.addSubsystem(std::make_unique<engine::ScriptedInput>());
        engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        installAssets(engine_);
        level_ = parseLevel(kLevel, "test.json", 1);
        // The callback reads level_ and builder_ when the scene is loaded, not here, so changes a
        // test makes to either before start() take effect without registering the scene again. As
        // the first scene added it has index 0, which start() loads.
        engine_.scenes().add("level", [this](engine::Scene& s) { builder_.build(s, level_); });
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    // Loads the scene and runs one frame, which includes a physics step. It can be called
    // repeatedly in a test; each call builds the scene anew, so the loops below look their objects
    // up again afterwards.
    void start() {
        engine_.loadSceneNow(0);
        engine_.runFrames(1);
    }
    GameObject* find(const std::string& name) { return engine_.scene().find(name); }
    // Gives null both when no object has the name and when the object lacks the component, so one
    // ASSERT_NE covers either case.
    template <class T>
    T* get(const std::string& name) {
        GameObject* o = find(name);
        return o ? o->getComponent<T>() : nullptr;
    }

    engine::Engine engine_;
    engine::ScriptedInput* input_ = nullptr;
    LevelBuilder builder_;
    LevelDef level_;
};

TEST_F(LevelBuilderTest, SlingshotBallAndCountersAreMadeFromTheLevel) {
    start();
    auto* gc = get<GameController>("GameController");
    ASSERT_NE(gc, nullptr);
    // The static instance has to be the very controller in this scene, not one left from an
    // earlier load.
    EXPECT_EQ(GameController::Instance(), gc);
    EXPECT_EQ(gc->lifeTotal, 3);
    EXPECT_EQ(gc->BottleTotal, 2);
    EXPECT_EQ(gc->numOfTrajectoryPoints, 12);
    EXPECT_NEAR(gc->RadiusPull(), 1.5f, 1e-5f) << "touch area 3.6 m wide";
    // One dot for each of the numOfTrajectoryPoints in the level, all children of the transform
    // the controller holds.
    EXPECT_EQ(find("dotsParent")->transform().childCount(), 12);
    EXPECT_EQ(gc->dotsParent, &find("dotsParent")->transform());

    GameObject* ball = find("Skull");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->tag(), "Skull");
    auto* skull = ball->getComponent<Skull>();
    ASSERT_NE(skull, nullptr);
    EXPECT_EQ(skull->center, (Vec3{-6, 0.96f, 0}));
    EXPECT_FLOAT_EQ(skull->cpoint, 1.85f) << "the file sets none";
    EXPECT_FLOAT_EQ(skull->magMultiplier, 9);
    EXPECT_FLOAT_EQ(skull->mass, 1.5f);
    auto* rb = ball->getComponent<engine::Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->linearDrag(), 0.1f);
    // Until it is thrown the ball is kinematic and a trigger: gravity does not pull it off the
    // slingshot even though its gravity scale is already set, and it pushes nothing it overlaps.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(ball->getComponent<engine::CircleCollider2D>()->isTrigger());
    ASSERT_NE(ball->getComponent<engine::SpriteRenderer>()->sprite(), nullptr);
    EXPECT_EQ(ball->getComponent<engine::SpriteRenderer>()->sprite()->name, "ball/1");
    ASSERT_NE(skull->followParti, nullptr) << "the trail from the resource \"follow\"";
    EXPECT_EQ(skull->catapultLineFront, get<engine::LineRenderer>("catapultLineFront"));
    EXPECT_EQ(skull->catapultLineBack, get<engine::LineRenderer>("catapultLineBack"));

    GameObject* fork = find("insideCol");
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(skull->insideCol, fork);
    // 0.9 is the distance from the fork's centre to its top, so a rest height of 0.96 puts the
    // centre at 0.06.
    EXPECT_NEAR(fork->transform().position().y + 0.9f, 0.96f, 1e-6f) << "the fork reaches up to the rest height";
    EXPECT_NE(get<SoundM>("SoundM"), nullptr);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the view's height, so the screen shows 10 m from bottom to
    // top.
    EXPECT_FLOAT_EQ(camera->orthographicSize() * 2, 10);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0);
}

// For a low rest point the picture is scaled by the rest height above the floor over the painted
// tie height, which keeps its foot on the floor and its tie at the rest point. For a high one it
// keeps scale 1 and the foot rises instead: at rest height 4 it stands at 4 - tie, rather than
// being stretched down to the floor.
TEST_F(LevelBuilderTest, SlingshotStandsOnTheGroundWithItsBandsTiedAtTheRestPoint) {
    struct Case {
        std::string name;
        Vec2 rest;
        float scale;  // of the painted slingshot
        float footY;
    };
    const float tie = kSlingBackTie.y;
    const std::vector<Case> cases = {
        {"rest 1.86 m above the ground", {-6, 0.96f}, 1.86f / tie, kFloorY},
        {"rest at the painted tie height", {-5, kFloorY + tie}, 1, kFloorY},
        {"rest on a rock, well above the ground", {-6, 4}, 1, 4 - tie},
    };
    for (const Case& c : cases) {
        level_.sling.position = c.rest;
        start();
        GameObject* sling = find("Slingshot");
        ASSERT_NE(sling, nullptr) << c.name;
        EXPECT_NEAR(sling->transform().position().y, c.footY, 1e-5f) << c.name;
        EXPECT_NEAR(sling->transform().localScale().x, c.scale, 1e-5f) << c.name;
        EXPECT_NEAR(sling->transform().localScale().y, c.scale, 1e-5f) << c.name;
        for (const char* band : {"catapultLineFront", "catapultLineBack"}) {
            // Point 0 of a band is the end tied to the fork. Its sideways distance from the rest
            // point scales with the picture, and the absolute values let one check serve a knot on
            // either side.
            const Vec3 knot = get<engine::LineRenderer>(band)->position(0);
            EXPECT_NEAR(knot.y, c.rest.y, 1e-5f) << c.name << ": " << band << " tied at the rest height";
            EXPECT_NEAR(std::abs(knot.x - c.rest.x), std::abs(kSlingBackTie.x) * c.scale, 1e-5f)
                << c.name << ": " << band;
        }
    }
}

// The level's number picks its world; the world's scenery is pictures only, so the same
// file plays with the same bodies in every world.
TEST_F(LevelBuilderTest, EachLevelStandsInItsMapPagesWorld) {
    // Ten levels share a world, (number - 1) / 10 + 1 in whole numbers: 10 gives 1, 11 gives 2, 45
    // gives 5 and 80 gives 8. Number 0 also has to land on world 1.
    struct Case {
        int number, world;
    } cases[] = {{1, 1}, {10, 1}, {11, 2}, {45, 5}, {61, 7}, {80, 8}, {0, 1}};
    // Zero means not counted yet: the first level sets the count and the later ones must match it.
    // This works because a built level has colliders, its border walls at least.
    size_t colliders = 0;
    for (const Case& c : cases) {
        level_.number = c.number;
        start();
        const WorldScenery& world = worldScenery(c.world);
        auto* sky = get<engine::SpriteRenderer>("Background");
        ASSERT_NE(sky, nullptr) << c.number;
        EXPECT_EQ(sky->spriteName(), world.backdrop) << "level " << c.number;
        auto* tile = find("Ground")->transform().child(0)->getComponent<engine::SpriteRenderer>();
        EXPECT_EQ(tile->spriteName(), world.ground) << "level " << c.number;
        int props = 0;
        for (const auto& o : engine_.scene().objects()) {
            // rfind with start 0 can match only at the beginning, so this keeps the objects whose
            // names start with SceneryProp.
            if (o->name().rfind("SceneryProp", 0) != 0) continue;
            ++props;
            auto* picture = o->getComponent<engine::SpriteRenderer>();
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(std::find(world.props.begin(), world.props.end(), picture->spriteName()), world.props.end())
                << "level " << c.number << " shows " << picture->spriteName();
            EXPECT_EQ(o->getComponent<engine::Collider2D>(), nullptr) << o->name();
            EXPECT_EQ(o->getComponent<engine::Rigidbody2D>(), nullptr) << o->name();
        }
        EXPECT_GE(props, 1) << "level " << c.number << " has room for a prop left of the slingshot";
        const size_t here = engine_.scene().findObjectsOfType<engine::Collider2D>().size();
        if (colliders == 0) colliders = here;
        EXPECT_EQ(here, colliders) << "level " << c.number << ": the world adds no bodies";
    }
}

TEST_F(LevelBuilderTest, ObjectsGetTheirTagsNamesAndBodies) {
    start();
    struct Case {
        std::string type;
        // Position among the pieces of the same type, in file order: bottle 0 is B2 and bottle 1
        // is NB, whatever stands between them in the list.
        size_t k;
        std::string name, tag;
        int bodyType;  // -1: no rigid body (static colliders)
        bool trigger;
    };
    // Body types are held as ints so that -1 can stand for no rigid body in the same column.
    const int dynamic = static_cast<int>(BodyType::Dynamic), kinematic = static_cast<int>(BodyType::Kinematic);
    // Tags come from the file where it gives one, as for NB and bl1. Otherwise the type decides:
    // bottles, rolling stones, holes and the map get a tag of their own and the rest stay
    // Untagged. Holes and balloons are triggers, so a ball passes into them instead of bouncing
    // off.
    const std::vector<Case> cases = {
        {"bottle", 0, "B2", "Bottle", dynamic, false},
        {"bottle", 1, "NB", "NBottle", dynamic, false},
        {"shelf", 0, "shelf0", "Untagged", -1, false},
        {"breaker", 0, "breaker3", "Untagged", -1, false},
        {"stone", 0, "stone4", "Untagged", -1, false},
        {"rollingStone", 0, "rollingStone5", "RollerStone", dynamic, false},
        {"balloon", 0, "bl1", "BurstRed", kinematic, true},
        {"hole", 0, "h1", "InHole", -1, true},
        {"hole", 1, "h2", "InHole", -1, true},
        {"windmill", 0, "windmill9", "Untagged", kinematic, false},
        {"mover", 0, "mover10", "Untagged", kinematic, false},
        {"enemy", 0, "enemy11", "Untagged", dynamic, false},
        {"tnt", 0, "tnt12", "Untagged", dynamic, false},
        {"map", 0, "Map", "Map", -1, false},
    };
    for (const Case& c : cases) {
        auto pieces = levelPieces(engine_.scene(), c.type);
        // Checked before indexing, so a missing piece ends the test with its type named instead of
        // reading past the end.
        ASSERT_GT(pieces.size(), c.k) << c.type;
        GameObject* o = pieces[c.k];
        EXPECT_EQ(o->name(), c.name) << c.type;
        EXPECT_EQ(o->tag(), c.tag) << c.name;
        auto* rb = o->getComponent<engine::Rigidbody2D>();
        EXPECT_EQ(rb ? static_cast<int>(rb->bodyType()) : -1, c.bodyType) << c.name;
        // The map row stops here: no collider is asked of it, and its trigger column is not used.
        if (c.type == "map") continue;
        auto* collider = o->getComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr) << c.name;
        EXPECT_EQ(collider->isTrigger(), c.trigger) << c.name;
    }
    EXPECT_EQ(levelPieces(engine_.scene(), "map")[0]->getComponent<Map>()->enemyAmount, 4);
}

TEST_F(LevelBuilderTest, PiecesStandWhereTheFileSays) {
    engine_.loadSceneNow(0);  // before the first physics step moves anything
    GameObject* bottle = levelPieces(engine_.scene(), "bottle")[1];
    auto* sprite = bottle->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite->sprite(), nullptr);
    EXPECT_EQ(sprite->sprite()->name, "bottle/B4");
    // The file gives the height of a bottle's foot while the transform holds its centre, so half
    // the picture's height is added. The offset is straight up even for this bottle, which is
    // turned by 10 degrees.
    const float height = sprite->sprite()->worldSize().y;
    EXPECT_FLOAT_EQ(bottle->transform().position().x, 4.5f);
    EXPECT_FLOAT_EQ(bottle->transform().position().y, 3.12f + height / 2) << "stands on its foot";
    EXPECT_FLOAT_EQ(bottle->transform().rotation(), 10);

    GameObject* shelf = levelPieces(engine_.scene(), "shelf")[0];
    auto* plank = shelf->getComponent<engine::BoxCollider2D>();
    // The file gives a shelf or breaker only its width and the other side is a constant, while a
    // stone brings both sides. A shelf's position is its centre.
    EXPECT_EQ(plank->size(), (Vec2{3, kShelfThickness}));
    EXPECT_EQ(shelf->transform().position(), (Vec3{4, 3, 0}));
    EXPECT_EQ(levelPieces(engine_.scene(), "breaker")[0]->getComponent<engine::BoxCollider2D>()->size(),
              (Vec2{6, kBreakerHeight}));
    EXPECT_EQ(levelPieces(engine_.scene(), "stone")[0]->getComponent<engine::BoxCollider2D>()->size(),
              (Vec2{0.8f, 2}));
}

// The border's walls stand at the screen's left and right edges (their inner faces on
// them), below the floor and high above the screen.
TEST_F(LevelBuilderTest, BorderSurroundsThePlayArea) {
    start();
    auto border = engine_.scene().findGameObjectsWithTag("OutOfMap");
    ASSERT_EQ(border.size(), 4u);
    engine::Rect view = engine::Camera::main()->viewRect();
    // The walls are not told apart by name. Each bound starts beyond any real value and is
    // narrowed over all four walls.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (GameObject* wall : border) {
        auto* c = wall->getComponent<engine::BoxCollider2D>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->isTrigger());
        EXPECT_EQ(wall->getComponent<engine::Rigidbody2D>(), nullptr) << "static";
        Vec3 p = wall->transform().position();
        // A wall's inner face is half its size from its centre, towards the play area. The
        // smallest right-hand face belongs to the left wall, as the others have theirs further
        // right; the remaining three bounds work the same way, with the smallest upper face giving
        // the floor wall and the greatest lower face the top one.
        left = std::min(left, p.x + c->size().x / 2);
        right = std::max(right, p.x - c->size().x / 2);
        bottom = std::min(bottom, p.y + c->size().y / 2);
        top = std::max(top, p.y - c->size().y / 2);
    }
    EXPECT_NEAR(left, view.x, 1e-3f) << "left wall at the screen's edge";
    EXPECT_NEAR(right, view.x + view.w, 1e-3f) << "right wall at the screen's edge";
    EXPECT_LT(bottom, kFloorY) << "below the floor";
    EXPECT_GT(top, view.y + view.h + 10) << "high above";
}

TEST_F(LevelBuilderTest, StagesRunAfterTheBuildersOwnInTheOrderAdded) {
    std::vector<std::string> seen;
    // Adding a stage only stores it; it runs when start() loads the scene. Finding both bottles
    // and the ball here proves that the builder's own work is done by then.
    builder_.addStage([&](engine::Scene& s, const LevelDef& l) {
        seen.push_back("first saw " + std::to_string(levelPieces(s, "bottle").size()) + " bottles, " +
                       (s.find("Skull") ? "the ball" : "no ball") + ", BottleTotal " + std::to_string(l.BottleTotal));
    });
    builder_.addStage([&](engine::Scene& s, const LevelDef&) {
        seen.push_back("second");
        // Components a stage adds are created with the rest of the level.
        s.find("Skull")->addComponent<Map>();
    });
    // Counts the added stages only, not the builder's own steps.
    EXPECT_EQ(builder_.stageCount(), 2);
    start();
    EXPECT_EQ(seen, (std::vector<std::string>{"first saw 2 bottles, the ball, BottleTotal 2", "second"}));
    EXPECT_NE(find("Skull")->getComponent<Map>(), nullptr);
}

TEST_F(LevelBuilderTest, DraftShotRollsPastThePiecesAndCostsOneBall) {
    start();
    auto* gc = get<GameController>("GameController");
    auto* skull = get<Skull>("Skull");
    engine::Camera* camera = engine::Camera::main();
    // Input takes screen pixels, so points given in metres go through the camera first.
    auto px = [&](Vec2 w) { return camera->worldToScreen({w.x, w.y, 0}); };
    input_->pointerDown(px({-6, 0.96f}));
    engine_.runFrames(1);
    // Drags in four steps, each followed by a frame so that the game sees it, to (-7.2, 0.16).
    // That is a pull of 1.2 left and 0.8 down, about 1.44 m long, just inside the pull radius of
    // 1.5 this level gives.
    for (int i = 1; i <= 4; ++i) {
        input_->pointerMove(px({-6 - 0.3f * i, 0.96f - 0.2f * i}));
        engine_.runFrames(1);
    }
    input_->pointerUp();
    engine_.runFrames(1);
    ASSERT_TRUE(skull->isBallThrown);
    int frames = 0;
    // At most 1800 frames, 30 s at 60 a second, so a ball that never settles fails the assertion
    // below instead of hanging the test.
    while (!skull->isResetting && frames < 60 * 30) {
        engine_.runFrames(1);
        ++frames;
    }
    ASSERT_TRUE(skull->isResetting) << "the ball has nothing left to do";
    EXPECT_TRUE(skull->isalpha) << "it fades at once";
    EXPECT_EQ(gc->lifeTotal, 3);
    // The ball is paid for exactly 18 frames after the reset begins, 18 / 60 = 0.3 s. Checking
    // after 17 frames and again after one more catches a delay that is a single frame too short or
    // too long.
    engine_.runFrames(17);
    EXPECT_EQ(gc->lifeTotal, 3);
    engine_.runFrames(1);
    EXPECT_EQ(gc->lifeTotal, 2) << "0.3 s later";
    EXPECT_FALSE(skull->isBallThrown);
}

}  // namespace
}  // namespace game
