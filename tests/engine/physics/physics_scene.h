#pragma once
// A small headless scene for the physics tests: an engine with a world, a floor whose
// top is at y = 0, and helpers for balls, boxes and trigger zones. ContactLog writes
// every contact hook into a journal as "object:kind:other@frame".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace physicstest {

using namespace engine;

struct Journal {
    std::vector<std::string> lines;
    int count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
    int indexOf(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
    // The frame number a line was written on.
    static int frameOf(const std::string& line) { return std::stoi(line.substr(line.find('@') + 1)); }
    // Lines that start with `prefix`.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

class ContactLog : public Component {
public:
    explicit ContactLog(Journal& j) : j_(j) {}
    void onContactBegin(const Contact2D& c) override { note("begin", c); }
    void onContactEnd(const Contact2D& c) override { note("end", c); }
    void onTriggerEnter(const Contact2D& c) override { note("trigger", c); }

    std::vector<Contact2D> begins;

private:
    void note(const char* kind, const Contact2D& c) {
        if (std::string(kind) == "begin") begins.push_back(c);
        j_.lines.push_back(gameObject().name() + ":" + kind + ":" + c.other->name() + "@" +
                           std::to_string(GameTime().frameCount));
    }
    Journal& j_;
};

// Runs a function on the first contact begin or trigger entry it hears.
class OnTouch : public Component {
public:
    explicit OnTouch(std::function<void(OnTouch&, const Contact2D&)> f) : f_(std::move(f)) {}
    void onContactBegin(const Contact2D& c) override { f_(*this, c); }
    void onTriggerEnter(const Contact2D& c) override { f_(*this, c); }

private:
    std::function<void(OnTouch&, const Contact2D&)> f_;
};

struct PhysicsScene : ::testing::Test {
    void SetUp() override {
        LogBook::setEcho(false);
        LogBook::clear();
    }

    Engine engine;
    PhysicsWorld& world = engine.addSubsystem(std::make_unique<PhysicsWorld>());
    Scene& scene = engine.scene();
    Journal journal;

    // Objects are placed before their components are added, so bodies start where
    // they belong.
    GameObject* place(const std::string& name, Vec3 at, float rotation = 0) {
        GameObject* o = scene.createObject(name);
        o->transform().setPosition(at);
        o->transform().setRotation(rotation);
        return o;
    }
    // A static floor 20 wide whose top is at y = top.
    GameObject* floor(float top = 0, const std::string& name = "floor") {
        GameObject* o = place(name, {0, top - 0.5f, 0});
        o->addComponent<BoxCollider2D>()->setSize({20, 1});
        return o;
    }
    GameObject* ball(const std::string& name, Vec3 at, float radius = 0.5f) {
        GameObject* o = place(name, at);
        o->addComponent<Rigidbody2D>();
        o->addComponent<CircleCollider2D>()->setRadius(radius);
        return o;
    }
    GameObject* box(const std::string& name, Vec3 at, Vec2 size, bool dynamic = true) {
        GameObject* o = place(name, at);
        if (dynamic) o->addComponent<Rigidbody2D>();
        o->addComponent<BoxCollider2D>()->setSize(size);
        return o;
    }
    GameObject* zone(const std::string& name, Vec3 at, Vec2 size) {
        GameObject* o = place(name, at);
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(size);
        c->setTrigger(true);
        return o;
    }
    ContactLog* logOn(GameObject* o) { return o->addComponent<ContactLog>(journal); }

    static Rigidbody2D* rb(GameObject* o) { return o->getComponent<Rigidbody2D>(); }
    static Collider2D* col(GameObject* o) { return o->getComponent<Collider2D>(); }
    // Runs frames until `done` holds or `limit` frames have passed; the frame it held.
    uint64_t runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            engine.runFrames(1);
            if (done()) return engine.time().frameCount;
        }
        return 0;
    }
};

}  // namespace physicstest
