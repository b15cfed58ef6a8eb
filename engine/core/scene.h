#pragma once
// The objects of the running game, in creation order, with the deferred work that
// keeps a walk over them safe: objects and components made during a frame start on
// the next one, and destroys take effect at the end of the frame (never in the middle
// of a walk). Objects marked to survive scene loads live here too; a scene load
// destroys everything else.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

// A stored prototype: building it fills a fresh root object with its children and
// components. Instances are copies in effect: every instance is built by the same
// code, then all its components are created (awake) in order, as one unit.
struct ObjectTemplate {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Scene {
public:
    explicit Scene(Time& time);
    ~Scene();

    // --- making objects -------------------------------------------------------
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    GameObject* instantiate(const ObjectTemplate& prototype, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);

    // While a build scope is open, components are not created (awake) as they are
    // added; closing the outermost scope creates all of them in order. Scene loads and
    // instantiation use it, so every creation hook sees the whole new content.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : s_(s) { ++s_.buildDepth_; }
        ~BuildScope() { s_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& s_;
    };

    // --- destroying --------------------------------------------------------------
    // At the end of this frame, or once `delaySeconds` of game time have passed.
    // Asking again for an object already on its way out does nothing more.
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);

    // --- looking up (active objects only, creation order; objects on their way out
    // are not found). findObjectOfType and remembered look-ups search only when the
    // scene has changed since they last did (see changed()), so a per-frame caller
    // pays a hash look-up, not a walk over every component. ---------------------------
    GameObject* find(const std::string& name) const;
    GameObject* findIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType() const {
        return remembered<T>([this]() -> T* {
            for (Component* c : components_)
                if (auto* t = dynamic_cast<T*>(c); t && visible(*c)) return t;
            return nullptr;
        });
    }
    // The pointer `search` gives, kept until the scene changes; `Key` (any type) names
    // the look-up. The search may read anything that only a change of the scene can
    // change: components and their objects' activity, enabled flags, tags and names.
    template <class Key, class Search>
    auto remembered(Search&& search) const -> decltype(search()) {
        Memo& m = memos_[std::type_index(typeid(Key))];
        if (m.version != version_) {
            m.found = search();
            m.version = version_;
        }
        return static_cast<decltype(search())>(const_cast<void*>(m.found));
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && visible(*c)) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }

    RoutineScheduler& routines() { return routines_; }
    const Time& time() const { return time_; }

    // --- frame phases, driven by Engine::Frame() ----------------------------------
    void runStarts();
    void runFixedUpdates();
    void runUpdates();
    void runRoutines() { routines_.resumeDue(); }
    void processDestroys();
    void unloadAllButPersistent();

    // Internal, for GameObject and Component.
    // Something a look-up can see changed: an object made, renamed, re-tagged,
    // (de)activated or marked for destroying; a component added, enabled, disabled or
    // marked for destroying.
    void changed();
    void componentAdded(Component& c);
    void activeChanged(Component& c, bool active);
    void setEnabled(Component& c, bool on);

private:
    struct Delayed {
        Handle<GameObject> object;
        double due;
    };
    static bool visible(const Component& c);
    void endBuild();
    void createComponent(Component& c);
    void markForDestroy(GameObject& o);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    template <class F>
    void walk(F&& hook);

    Time& time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<Delayed> delayed_;
    RoutineScheduler routines_;
    int buildDepth_ = 0;
    struct Memo {
        uint64_t version = 0;
        const void* found = nullptr;
    };
    // Versions are unique in the process, so a memo never mistakes another scene's state.
    uint64_t version_ = 0;
    mutable std::unordered_map<std::type_index, Memo> memos_;
};

}  // namespace engine
