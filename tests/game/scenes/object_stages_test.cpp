// The objects' behaviours joined to a built level, and what a level asks of the named
// resources and the objects' rules beyond its file format.
#include "game/scenes/object_stages.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/objects/balloon_hit.h"
#include "game/objects/bb.h"
#include "game/objects/bottle.h"
#include "game/objects/in_hole.h"
#include "game/objects/objrct_move.h"
#include "game/objects/wind_mill.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/level_file.h"
#include "game/sling/enemy.h"
#include "game/sling/tnt.h"
#include "tests/game/game_rig.h"

namespace game {
namespace {

using engine::GameObject;
using nlohmann::json;

// One object of every type with a behaviour, two bottles and two holes.
json objectsLevel() {
    // The order is part of the contract: ObjectDataProblem edits entries by index (2 and 3 are
    // bottles, 6 the balloon, 10 the mover), and piece() counts within a type. Add new objects at
    // the end, or adjust those indices.
    return json::parse(R"({
        "lifeTotal": 3, "BottleTotal": 2,
        "objects": [
            {"type": "shelf", "position": [4, 3], "width": 3, "BB": true},
            {"type": "shelf", "position": [-1, 4], "width": 2},
            {"type": "bottle", "name": "B2", "position": [3.5, 3.12]},
            {"type": "bottle", "name": "NB4", "tag": "NBottle", "look": "B4", "position": [4.5, 3.12]},
            {"type": "bottle", "name": "B5", "position": [-1, 4.12]},
            {"type": "breaker", "position": [4, -0.75], "width": 6},
            {"type": "balloon", "name": "bl1", "tag": "BurstBlue", "colour": "blue", "position": [2, 6]},
            {"type": "hole", "name": "h1", "position": [-2, 6], "exit": "h2", "isDown": true, "isup": true},
            {"type": "hole", "name": "h2", "position": [6, 7], "exit": "h1", "isleft": true},
            {"type": "windmill", "position": [0, 6.5], "size": 2, "speed": 25, "DirectRight": false},
            {"type": "mover", "position": [-4, 2], "size": [1.5, 0.3], "starty": -4, "endy": 0, "ishorizontal": true},
            {"type": "enemy", "position": [7, 0]},
            {"type": "tnt", "position": [8, 0]}
        ]
    })");
}

// Each test calls open() with a level as JSON and then picks objects out of the running scene with
// piece(). Opening again replaces the level, which lets one test run several cases on one engine.
class ObjectStagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::resetGameStatics();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        engine_.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        installAssets(engine_);
        // Written after the prefs service is added and before a level is built, so whatever reads
        // the key during start-up already finds it.
        engine::Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
    }
    // The echo setting is global to the log, and TearDown runs even when an ASSERT ends a test
    // early, so the next test starts with it on.
    void TearDown() override { engine::LogBook::setEcho(true); }

    // The level built as the game builds it: the builder's own stages, the objects'
    // behaviours and the level's panels with its GameManager; one frame run.
    void open(const json& text) {
        // The JSON goes through the real parser as text, so these tests also depend on the file
        // format. The result is kept in a member because the scene callback below captures this
        // and reads it only when the scene loads.
        level_ = parseLevel(text.dump(), "objects.json", 2);
        engine_.scenes().set(0, "level",
                             [this](engine::Scene& s) { levelBuilder().build(s, level_); });
        engine_.loadSceneNow(0);
        // Some settings take effect only on an object's first frame, such as the windmill's turned
        // speed, so checks made before this frame would see the raw file values.
        engine_.runFrames(1);
    }
    // Gives the k-th object of a type, counted from 0 in the order of the level's list, or null
    // past the end. Most callers use the result directly, so the level they open must hold enough
    // objects of that type.
    GameObject* piece(const char* type, size_t k) {
        auto pieces = levelPieces(engine_.scene(), type);
        return k < pieces.size() ? pieces[k] : nullptr;
    }
    static engine::Collider2D* collider(GameObject* o) {
        return o->getComponent<engine::Collider2D>();
    }

    engine::Engine engine_;
    LevelDef level_;
};

TEST_F(ObjectStagesTest, EveryObjectGetsItsBehaviourWithTheFileSettings) {
    open(objectsLevel());

    // A breaker carries the Bottle behaviour too, so finding a Bottle component does not by itself
    // tell a bottle from a breaker.
    EXPECT_NE(piece("breaker", 0)->getComponent<Bottle>(), nullptr);
    EXPECT_NE(piece("shelf", 0)->getComponent<BB>(), nullptr) << "\"BB\": true";
    EXPECT_EQ(piece("shelf", 1)->getComponent<BB>(), nullptr) << "no BB";
    EXPECT_NE(piece("balloon", 0)->getComponent<BalloonHit>(), nullptr);
    EXPECT_EQ(piece("balloon", 0)->tag(), "BurstBlue") << "the tag names the burst";

    auto* h1 = piece("hole", 0)->getComponent<InHole>();
    auto* h2 = piece("hole", 1)->getComponent<InHole>();
    ASSERT_NE(h1, nullptr);
    ASSERT_NE(h2, nullptr);
    // h1 names h2, which comes later in the list, so exits can be linked only once both holes
    // exist. The two point at each other, which checks a forward and a backward reference.
    EXPECT_EQ(h1->outHole.get(), piece("hole", 1)) << "exit by name";
    EXPECT_EQ(h2->outHole.get(), piece("hole", 0));
    // The file sets only isDown and isup on h1; the directions it leaves out must come out false.
    EXPECT_TRUE(h1->isDown && h1->isup && !h1->isleft && !h1->isright);
    EXPECT_TRUE(h2->isleft && !h2->isright && !h2->isDown && !h2->isup);

    auto* mill = piece("windmill", 0)->getComponent<WindMill>();
    ASSERT_NE(mill, nullptr);
    EXPECT_FALSE(mill->DirectRight);
    // The file says speed 25 with DirectRight false; the sign is flipped during the one frame that
    // open() runs.
    EXPECT_FLOAT_EQ(mill->speed, -25) << "turned round on its first frame";

    auto* mover = piece("mover", 0)->getComponent<objrct_move>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->starty, -4);
    EXPECT_FLOAT_EQ(mover->endy, 0);
    EXPECT_TRUE(mover->ishorizontal);
    EXPECT_FALSE(mover->zpos);
    // The mover starts at x -4, exactly on starty, so its first trip must be towards endy 0.
    EXPECT_TRUE(mover->headingToEnd()) << "placed at x -4, its starty";

    auto* enemy = piece("enemy", 0)->getComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->rigid2D, piece("enemy", 0)->getComponent<engine::Rigidbody2D>());
    EXPECT_NE(piece("tnt", 0)->getComponent<TNT>(), nullptr);
}

// The level controller's start-up rule, on a built level: every hole ignores every
// bottle tagged "Bottle" (not the ball's own "NBottle"s), and nothing else.
TEST_F(ObjectStagesTest, HolesIgnoreTheBottlesOfABuiltLevelFromItsStart) {
    open(objectsLevel());
    // The ignore rule is the controller's work, so without a controller the checks below would say
    // nothing about it.
    ASSERT_NE(engine_.scene().findObjectOfType<GameManager>(), nullptr);
    for (size_t h = 0; h < 2; ++h) {
        GameObject* hole = piece("hole", h);
        for (size_t b = 0; b < 3; ++b) {
            GameObject* bottle = piece("bottle", b);
            // The expected value follows each bottle's tag. Of the six pairs, those with NB4,
            // tagged "NBottle", must still collide.
            EXPECT_EQ(engine::Physics2D::GetIgnoreCollision(collider(hole), collider(bottle)),
                      bottle->tag() == "Bottle")
                << hole->name() << " / " << bottle->name();
        }
        // The ball and the shelf stand for everything that is not a bottle: a hole that ignored
        // the ball could never take it in.
        EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(
            collider(hole), collider(engine_.scene().find("Skull"))));
        EXPECT_FALSE(
            engine::Physics2D::GetIgnoreCollision(collider(hole), collider(piece("shelf", 0))));
    }
}

// A ball flying into a balloon pops it and flies on: the balloon does not push it back.
// The ball that is still rising out of the sling passes through it untouched.
TEST_F(ObjectStagesTest, APoppedBalloonDoesNotDeflectTheBall) {
    struct Case {
        const char* name;
        bool ballTrigger;  // still below its launch height
        bool pops;
    } cases[] = {{"flying", false, true}, {"rising out of the sling", true, false}};
    for (const Case& c : cases) {
        // The level is opened afresh for each case, so the balloon popped in the first is back for
        // the second.
        open(json::parse(R"({
            "lifeTotal": 1, "BottleTotal": 1,
            "objects": [
                {"type": "shelf", "position": [6, 1], "width": 2},
                {"type": "bottle", "name": "B2", "position": [6, 1.12]},
                {"type": "balloon", "name": "bl1", "tag": "BurstRed", "position": [2, 6]}
            ]
        })"));
        // A handle turns false once its object is destroyed, where a plain pointer would dangle,
        // so it can be tested after the frames have run.
        const engine::Handle<GameObject> balloon(piece("balloon", 0));
        GameObject* ball = engine_.scene().find("Skull");
        auto* body = ball->getComponent<engine::Rigidbody2D>();
        // Same height as the balloon and 2 m to its left, so a level flight goes straight through
        // it.
        ball->transform().setPosition({0, 6, 0});
        collider(ball)->setTrigger(c.ballTrigger);
        body->setBodyType(engine::BodyType::Dynamic);
        // Without gravity nothing but a contact can change the velocity, so the exact comparisons
        // below reveal even a slight push.
        body->setGravityScale(0);
        body->setVelocity({10, 0});
        engine_.runFrames(30);  // 0.5 s: 5 m, well past the balloon
        EXPECT_EQ(!balloon, c.pops) << c.name;
        EXPECT_FLOAT_EQ(body->velocity().x, 10) << c.name;
        EXPECT_FLOAT_EQ(body->velocity().y, 0) << c.name;
        // Half a second at 10 m/s takes the ball from x 0 to about 5; the limit of 4.9 leaves a
        // little room for stepping.
        EXPECT_GT(ball->transform().position().x, 4.9f) << c.name;
    }
}

// What the file format lets through but the objects cannot play.
TEST(ObjectDataProblem, NamesTheObjectAndWhatIsWrong) {
    // No engine or scene is needed here: each case changes the JSON of the good level, and the
    // check works on the parsed definition alone.
    struct Case {
        std::string name;
        std::function<void(json&)> spoil;
        std::string expected;  // empty: the level is fine
    };
    const std::vector<Case> cases = {
        {"the level as it is", [](json&) {}, ""},
        {"a bottle name without its cracked bottle",
         [](json& j) {
             // The look B2 is a valid one, so the name top1 is the only thing wrong.
             j["objects"][2] = {
                 {"type", "bottle"}, {"name", "top1"}, {"look", "B2"}, {"position", {3.5, 3.12}}};
         },
         "objects[2].name: no cracked bottle \"Cracke/top1C\" for \"top1\" (bottle names: B1, B2, "
         "B3, B4, B5, B6, "
         "NB4; a new one is a line in cracked_bottles.cpp)"},
        {"a bottle in another look than its cracked bottle",
         [](json& j) { j["objects"][3]["look"] = "B6"; },
         "objects[3].look: \"B6\", but a bottle named \"NB4\" breaks into B4 pieces; give it "
         "\"look\": \"B4\""},
        {"a balloon tag without its burst", [](json& j) { j["objects"][6]["tag"] = "Pop"; },
         "objects[6].tag: no balloon burst named \"Pop\" (bursts: BurstRed, BurstBlue, "
         "BurstYellow)"},
        {"a balloon in another colour than its burst",
         [](json& j) { j["objects"][6]["colour"] = "red"; },
         "objects[6].colour: \"red\", but the burst \"BurstBlue\" is blue"},
        {"a horizontal mover between its bounds",
         [](json& j) {
             // The bounds are -4 and 0, so x -2 lies strictly between them. The file's own x of -4
             // is on a bound and passes.
             j["objects"][10]["position"] = {-2, 2};
         },
         "objects[10].position: x -2 lies between starty -4 and endy 0, where a mover never sets "
         "off; start it on "
         "one of them"},
        {"a vertical mover between its bounds",
         [](json& j) {
             // With ishorizontal off, the bounds apply to y: the mover's y of 2 now lies between 1
             // and 3, and its x no longer counts.
             j["objects"][10]["ishorizontal"] = false;
             j["objects"][10]["starty"] = 1;
             j["objects"][10]["endy"] = 3;
         },
         "objects[10].position: y 2 lies between starty 1 and endy 3, where a mover never sets "
         "off; start it on one "
         "of them"},
        {"a mover beyond its bounds sets off",
         [](json& j) {
             // x -5 is outside -4 to 0, and only a start strictly between the bounds is refused.
             j["objects"][10]["position"] = {-5, 2};
         },
         ""},
        {"zpos wins over ishorizontal",
         [](json& j) {
             j["objects"][10]["zpos"] = true;
             j["objects"][10]["starty"] = 2;
             j["objects"][10]["endy"] = 5;
         },
         ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        json j = objectsLevel();
        c.spoil(j);
        // The parser must accept every spoiled level, so the message compared below comes from
        // objectDataProblem and not from a format error.
        const LevelDef level = parseLevel(j.dump(), "objects.json");
        // No problem is an empty optional, turned into "" to match the cases that expect a fine
        // level. Messages are compared whole, so any change of wording, or a new name in their
        // lists, has to be made here as well.
        EXPECT_EQ(objectDataProblem(level).value_or(""), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace game
