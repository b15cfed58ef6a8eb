#pragma once
// A scene object: name, tag, active state, a transform with parent and ordered
// children, and its components. Objects are made and destroyed through the Scene.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/tag.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_.name(); }
    void setTag(std::string_view t) { tag_ = Tag(t); }
    void setTag(Tag t) { tag_ = t; }
    bool compareTag(Tag t) const { return tag_ == t; }
    bool compareTag(std::string_view t) const { return tag_.name() == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        std::unique_ptr<T> c;
        c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), Component::hooksOf<T>(), classSlot<T>());
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(*c); t && !c->isBeingDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        appendComponents(out);
        return out;
    }
    // Depth first, this object first; inactive descendants only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (GameObject* child : transform_.children())
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), for a caller that keeps its buffer.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    static constexpr size_t kComponentRoom = 4;

    // Internal: re-evaluates the active state of this subtree after a change.
    void hierarchyChanged();

private:
    friend class Scene;
    // This object's components that are a T and not on their way out, added to `out`.
    template <class T>
    void appendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = componentAs<T>(*c); t && !c->isBeingDestroyed()) out.push_back(t);
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        appendComponents(out);
        for (GameObject* child : transform_.children()) child->collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, uint8_t hooks, size_t classSlot);
    void refreshActive(bool parentActive);

    Scene& scene_;
    std::string name_;
    Tag tag_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    uint64_t createdFrame_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
