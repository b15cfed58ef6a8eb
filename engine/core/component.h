#pragma once
// A component: behaviour attached to a scene object. The engine calls its hooks in the
// frame order of Engine::Frame():
//   awake        creation (at instantiation; for a scene load, before any start)
//   onEnable / onDisable   when it becomes active and enabled / stops being so
//   start        first frame, before its first update (objects made during a frame
//                start on the next one)
//   fixedUpdate  each physics step, before the world steps
//   onContactBegin / onContactEnd / onTriggerEnter   after the step, from a buffer
//   update       frame tick, only while enabled on an active object
//   onDestroy    at the end of the frame in which its object was destroyed
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Engine;

// A small number of its own for every class asked about, for tables indexed by class.
size_t newClassSlot();
template <class T>
size_t classSlot() {
    static const size_t slot = newClassSlot();
    return slot;
}

class Component;

// What dynamic_cast<T*>(&c) gives, remembered per class of component: whether that
// class is a T, and where in it the T is, which is the same in every object of the
// class. getComponent and the scene's look-ups go through it, so a search over an
// object's components costs no dynamic_cast once each class has been met. The verdicts
// sit in a table of fixed size made with the program (kVerdictClasses classes each way;
// a class past it is cast every time), so meeting a class allocates nothing. A verdict
// is one word: 0 unknown, else the T's offset in the class shifted left by 2, bit 1
// "is a T", bit 0 "known"; verdicts are the same on every thread, so any thread may
// write one.
inline constexpr size_t kVerdictClasses = 512;
std::atomic<std::int64_t>* castVerdict(size_t target, size_t componentClass);
template <class T>
T* componentAs(Component& c);

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Routines owned by this component (engine/core/routine.h).
    void StartCoroutine(Routine routine);
    // Starts a routine registered under this name; false (and a log line) when none is.
    bool StartCoroutine(const std::string& name);
    void StopAllCoroutines();
    int runningRoutines() const;

    // Class name without namespace, for diagnostics ("GameController").
    virtual std::string typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onContactBegin(const Contact2D&) {}
    virtual void onContactEnd(const Contact2D&) {}
    virtual void onTriggerEnter(const Contact2D&) {}
    virtual void onDestroy() {}

    // The per-frame hooks a component type overrides; the scene walks only the
    // components that have a hook in each phase. Hooks must be public, so this can
    // see them: a hidden override would silently never run.
    enum Hook : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2 };
    template <class T>
    static constexpr uint8_t hooksOf() {
        static_assert(requires { &T::update; } && requires { &T::fixedUpdate; },
                      "update and fixedUpdate overrides must be public");
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= kUpdateHook;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) hooks |= kFixedUpdateHook;
        return hooks;
    }

protected:
    // Makes StartCoroutine(name) work for a routine taking no arguments.
    void registerRoutine(const std::string& name, std::function<Routine()> make);

private:
    friend class GameObject;
    friend class Scene;
    template <class T>
    friend T* componentAs(Component& c);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // onEnable delivered and not yet undone by onDisable
    uint8_t hooks_ = 0;        // hooksOf<its class>()
    size_t classSlot_ = SIZE_MAX;  // classSlot<its class>(), set as it is added to an object
    uint64_t createdFrame_ = 0;
    uint64_t sequence_ = 0;  // creation order in its scene
    std::map<std::string, std::function<Routine()>> namedRoutines_;
};

template <class T>
T* componentAs(Component& c) {
    std::atomic<std::int64_t>* slot = castVerdict(classSlot<T>(), c.classSlot_);
    if (!slot) return dynamic_cast<T*>(&c);
    std::int64_t v = slot->load(std::memory_order_relaxed);
    if (v == 0) {
        T* t = dynamic_cast<T*>(&c);
        const std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(&c) : 0;
        v = (std::int64_t(offset) << 2) | (t ? 2 : 0) | 1;
        slot->store(v, std::memory_order_relaxed);
    }
    return (v & 2) ? reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + (v >> 2)) : nullptr;
}

}  // namespace engine
