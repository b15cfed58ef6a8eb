// Frame cost of the physics layer against Box2D alone.
//
// Two headless scenes of N dynamic bodies on a floor, each run for 10 s of game time
// (600 frames of 1/60 s) through the engine, then built and stepped by raw Box2D with
// nothing around it:
//   pile     boxes and circles in turn, dropped in a grid: they fall, pile up and
//            spread (the circles keep rolling, so much stays awake)
//   stacks   boxes in settled stacks of ten: asleep after about a second, so Box2D
//            does almost nothing and the engine's per-body costs show the most Both make the same bodies in the same
// order with the same settings, so they simulate the same thing (checked at the end of
// every run). Each configuration is run once to warm up and then several times; the
// figures are medians, in microseconds per frame:
//   raw        b2World::Step alone
//   physics    the engine's physics step: syncs, Step, event dispatch
//   rest       everything else in Engine::Frame (hook walks, routines, deferred work)
//   ratios     physics / raw and the whole frame / raw
// Two windows are reported: the whole 10 s, and the last 5 s when most bodies sleep
// (where fixed per-body costs weigh the most against Box2D's own work).
//
//   bench_physics [runs] [pile|stacks]     default 7 runs, both scenes
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;

constexpr int kFrames = 600;
constexpr int kRestFrom = 300;  // start of the "at rest" window
constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpacing = 0.6f;
constexpr float kBoxHalf = 0.25f;
constexpr float kRadius = 0.25f;
constexpr float kAngularDrag = 0.05f;  // Rigidbody2D's default, given to raw bodies too

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

enum class Layout { Pile, Stacks };
constexpr int kStackHeight = 10;

// Where body i starts. Pile: a square grid centred on x = 0, its bottom row 1 above
// the floor, alternate rows staggered. Stacks: columns of boxes resting on each other
// (each box carries Box2D's 0.01 polygon skin).
Vec2 slot(Layout layout, int i, int n) {
    if (layout == Layout::Stacks) {
        int columns = (n + kStackHeight - 1) / kStackHeight;
        float x = (i / kStackHeight - (columns - 1) * 0.5f) * kSpacing;
        return {x, kBoxHalf + 0.01f + (i % kStackHeight) * (2 * kBoxHalf + 0.02f)};
    }
    int columns = static_cast<int>(std::ceil(std::sqrt(double(n))));
    float x = (i % columns - (columns - 1) * 0.5f) * kSpacing;
    float y = 1 + (i / columns) * kSpacing;
    return {x + (i / columns % 2) * 0.05f, y};
}

bool isBox(Layout layout, int i) { return layout == Layout::Stacks || i % 2 == 0; }

// Half the floor's width: wide enough for every layout here.
constexpr float kFloorHalf = 100;

struct Timing {
    double raw = 0, physics = 0, frame = 0;        // whole window, summed microseconds
    double rawRest = 0, physicsRest = 0, frameRest = 0;
    float checksum = 0;                            // sum of final y, to compare the two
};

// --- raw Box2D ---------------------------------------------------------------------

void runRaw(Layout layout, int n, Timing& t) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef floorDef;
    floorDef.position.Set(0, -0.5f);
    b2Body* floor = world.CreateBody(&floorDef);
    // Set() rather than SetAsBox(): the vertex order the engine's colliders get.
    b2PolygonShape floorShape;
    b2Vec2 floorCorners[4] = {{-kFloorHalf, -0.5f}, {kFloorHalf, -0.5f}, {kFloorHalf, 0.5f}, {-kFloorHalf, 0.5f}};
    floorShape.Set(floorCorners, 4);
    b2FixtureDef floorFix;
    floorFix.shape = &floorShape;
    floorFix.friction = 0.4f;
    floor->CreateFixture(&floorFix);

    std::vector<b2Body*> bodies;
    for (int i = 0; i < n; ++i) {
        Vec2 p = slot(layout, i, n);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.angularDamping = kAngularDrag;
        b2Body* b = world.CreateBody(&def);
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fix;
        if (isBox(layout, i)) {
            b2Vec2 corners[4] = {{-kBoxHalf, -kBoxHalf}, {kBoxHalf, -kBoxHalf}, {kBoxHalf, kBoxHalf}, {-kBoxHalf, kBoxHalf}};
            box.Set(corners, 4);
            fix.shape = &box;
        } else {
            circle.m_radius = kRadius;
            fix.shape = &circle;
        }
        fix.density = 1;
        fix.friction = 0.4f;
        b->CreateFixture(&fix);
        bodies.push_back(b);
    }
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = Clock::now();
        world.Step(kStep, 8, 3);
        double us = micros(Clock::now() - t0);
        t.raw += us;
        if (f >= kRestFrom) t.rawRest += us;
    }
    for (b2Body* b : bodies) t.checksum += b->GetPosition().y;
}

// --- the engine ----------------------------------------------------------------------

// The world, timed from the outside: the step as the engine calls it.
class TimedWorld : public engine::PhysicsWorld {
public:
    void physicsStep(engine::Engine& e, float dt) override {
        auto t0 = Clock::now();
        PhysicsWorld::physicsStep(e, dt);
        last = micros(Clock::now() - t0);
    }
    double last = 0;
};

void runEngine(Layout layout, int n, Timing& t) {
    using namespace engine;
    Engine e;
    e.renderEnabled = false;
    auto& world = e.addSubsystem(std::make_unique<TimedWorld>());
    Scene& scene = e.scene();
    std::vector<Rigidbody2D*> bodies;
    {
        // Components are created when the scope closes, with their sizes already set,
        // so every fixture is made once, in the order the raw world makes them.
        Scene::BuildScope build(scene);
        GameObject* floor = scene.createObject("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<BoxCollider2D>()->setSize({2 * kFloorHalf, 1});
        for (int i = 0; i < n; ++i) {
            Vec2 p = slot(layout, i, n);
            GameObject* o = scene.createObject(isBox(layout, i) ? "box" : "ball");
            o->transform().setPosition({p.x, p.y, 0});
            bodies.push_back(o->addComponent<Rigidbody2D>());
            if (isBox(layout, i))
                o->addComponent<BoxCollider2D>()->setSize({2 * kBoxHalf, 2 * kBoxHalf});
            else
                o->addComponent<CircleCollider2D>()->setRadius(kRadius);
        }
    }
    for (int f = 0; f < kFrames; ++f) {
        world.last = 0;
        auto t0 = Clock::now();
        e.Frame(kStep);
        double us = micros(Clock::now() - t0);
        t.frame += us;
        t.physics += world.last;
        if (f >= kRestFrom) {
            t.frameRest += us;
            t.physicsRest += world.last;
        }
    }
    for (Rigidbody2D* b : bodies) t.checksum += b->position().y;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    double raw, physics, rest, frame;
};

Row medians(const std::vector<Timing>& runs, bool restWindow) {
    std::vector<double> raw, physics, rest, frame;
    double frames = restWindow ? kFrames - kRestFrom : kFrames;
    for (const Timing& t : runs) {
        double r = restWindow ? t.rawRest : t.raw;
        double p = restWindow ? t.physicsRest : t.physics;
        double f = restWindow ? t.frameRest : t.frame;
        raw.push_back(r / frames);
        physics.push_back(p / frames);
        rest.push_back((f - p) / frames);
        frame.push_back(f / frames);
    }
    return {median(raw), median(physics), median(rest), median(frame)};
}

void print(const char* scene, const char* window, int n, const Row& r) {
    std::printf("%-7s %-8s %5d %10.2f %10.2f %10.2f %10.2f %9.3f %9.3f\n", scene, window, n, r.raw, r.physics, r.rest, r.frame,
                r.physics / r.raw, r.frame / r.raw);
}

}  // namespace

int main(int argc, char** argv) {
    engine::LogBook::setEcho(false);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::printf("N bodies on a floor, 600 frames; medians of %d runs after a warm-up, us per frame\n", runs);
    std::printf("%-7s %-8s %5s %10s %10s %10s %10s %9s %9s\n", "scene", "window", "N", "raw", "physics", "rest",
                "frame", "phys/raw", "frame/raw");
    int failures = 0;
    for (Layout layout : {Layout::Pile, Layout::Stacks}) {
        const char* name = layout == Layout::Pile ? "pile" : "stacks";
        if (argc > 2 && std::string(argv[2]) != name) continue;
        std::vector<std::pair<int, Row>> restRows;
        for (int n : {10, 100, 1000}) {
            std::vector<Timing> timings;
            for (int run = 0; run <= runs; ++run) {
                Timing t;
                runRaw(layout, n, t);
                Timing et;
                runEngine(layout, n, et);
                t.physics = et.physics;
                t.frame = et.frame;
                t.physicsRest = et.physicsRest;
                t.frameRest = et.frameRest;
                if (t.checksum != et.checksum) {
                    std::printf("%s N=%d: the engine's world went another way (sum of y %g, raw %g)\n", name, n,
                                et.checksum, t.checksum);
                    ++failures;
                }
                if (run > 0) timings.push_back(t);  // run 0 warms up
            }
            print(name, "10 s", n, medians(timings, false));
            restRows.push_back({n, medians(timings, true)});
        }
        for (auto& [n, row] : restRows) print(name, "last 5 s", n, row);
    }
    return failures == 0 ? 0 : 1;
}
