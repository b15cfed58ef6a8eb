#pragma once
// Base of everything that lives in a scene (objects and components), and the handle
// that other code keeps across frames. A handle never dangles: once its target has
// been destroyed (at the end of the frame in which it was asked for), the handle
// reads as absent. The one-instance rules of the game rely on exactly this.
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Asked to be destroyed; gone at the end of the frame.
    bool isBeingDestroyed() const { return destroying_; }

protected:
    friend class Scene;
    template <class T>
    friend class Handle;
    std::shared_ptr<char> life_;
    bool destroying_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
