#pragma once
// The objects of the running game, in creation order, with the deferred work that
// keeps a walk over them safe: objects and components made during a frame start on
// the next one, and destroys take effect at the end of the frame (never in the middle
// of a walk). Objects marked to survive scene loads live here too; a scene load
// destroys everything else.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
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

    // Room in the scene's lists for `objects` more objects and `components` more
    // components (type lists made later included), so that making them in play (a
    // break's shards) allocates only their own storage. Asked while the scene is being
    // built, it is made by readyForPlay, beyond what the first frame makes.
    void keepRoom(size_t objects, size_t components);
    // After a scene's first start hooks (the engine calls it): the lists of the types
    // looked up so far and the room asked for while it was built.
    void readyForPlay();

    // --- destroying --------------------------------------------------------------
    // At the end of this frame, or once `delaySeconds` of game time have passed.
    // Asking again for an object already on its way out does nothing more.
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component);
    void dontDestroyOnLoad(GameObject* object);

    // --- looking up (active objects only, creation order; objects on their way out
    // are not found). None of them allocates but findGameObjectsWithTag and
    // findObjectsOfType, which return a new list. The look-ups by type walk only the
    // components of that type once the scene keeps a list for it; a type asked for
    // without a list is found by a walk over every component, and gets its list at the
    // next scene load or level's first frame (makeAskedTypeLists), not in play. ---
    GameObject* find(const std::string& name) const;
    GameObject* findIncludingInactive(const std::string& name) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // The first of them, or null.
    GameObject* findWithTag(Tag tag) const {
        GameObject* first = nullptr;
        forEachWithTag(tag, [&first](GameObject* o) {
            first = o;
            return false;
        });
        return first;
    }
    // `visit(GameObject*)` for each object findGameObjectsWithTag would give, in its order,
    // until it returns false; allocates nothing.
    template <class Visit>
    void forEachWithTag(Tag tag, Visit&& visit) const {
        for (auto& o : objects_)
            if (o->compareTag(tag) && o->activeInHierarchy() && !o->isBeingDestroyed() && !visit(o.get())) return;
    }
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        forEachOfType<T>([&found](T* t) {
            found = t;
            return false;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachOfType<T>([&out](T* t) {
            out.push_back(t);
            return true;
        });
        return out;
    }
    // `visit(T*)` for each component findObjectsOfType<T> would give, in its order, until
    // it returns false; allocates nothing.
    template <class T, class Visit>
    void forEachOfType(Visit&& visit) const {
        if (const std::vector<TypeMember>* list = listOf(classSlot<T>())) {
            for (const TypeMember& m : *list)
                if (visible(*m.component) && !visit(static_cast<T*>(m.as))) return;
            return;
        }
        asked(classSlot<T>(), [](Component& c) -> void* { return componentAs<T>(c); });
        for (Component* c : components_)
            if (T* t = componentAs<T>(*c); t && visible(*c) && !visit(t)) return;
    }
    // Makes the list of every type looked up so far that has none (the engine calls it
    // as a scene is built and after a level's first frame, frames that build anyway).
    void makeAskedTypeLists();
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Objects made so far (benchmarks tell the frames that made some).
    uint64_t objectsMade() const { return objectsMade_; }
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
    // Index of the first component in unstarted_ made after `sequence`.
    size_t unstartedAfter(uint64_t sequence) const;
    void markForDestroy(GameObject& o);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    template <class F>
    static void walk(std::vector<Component*>& list, F&& hook);

    // The components that are a T (a subclass of T, or of an interface T besides
    // Component), in creation order, each with its T pointer.
    struct TypeMember {
        Component* component;
        void* as;
    };
    using TypeCast = void* (*)(Component&);
    struct TypeList {
        TypeCast cast = nullptr;  // componentAs<T>; null until the first look-up
        bool made = false;        // members holds every component of the type
        std::vector<TypeMember> members;
    };
    static void offer(TypeList& list, Component& c);
    const std::vector<TypeMember>* listOf(size_t slot) const {
        return slot < typeLists_.size() && typeLists_[slot].made ? &typeLists_[slot].members : nullptr;
    }
    // Notes a look-up of a type without a list, for makeAskedTypeLists; allocates
    // nothing (room for kAskedRoom types is made with the scene).
    void asked(size_t slot, TypeCast cast) const {
        if (slot < typeLists_.size() && !typeLists_[slot].cast) typeLists_[slot].cast = cast;
    }
    static constexpr size_t kAskedRoom = 512;


    Time& time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Every component in creation order, and the subsequences the frame walks: those
    // created (awake) and not yet started, and those whose class overrides update /
    // fixedUpdate.
    std::vector<Component*> components_;
    uint64_t nextSequence_ = 0;
    uint64_t objectsMade_ = 0;
    std::vector<Component*> unstarted_;
    uint64_t unstartedInserts_ = 0;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> pendingCreate_;
    std::vector<GameObject*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<GameObject*> objectBatch_, childStack_;  // processDestroys' working storage
    std::vector<Component*> componentBatch_;
    std::vector<Delayed> delayed_;
    RoutineScheduler routines_;
    int buildDepth_ = 0;
    // By classSlot; the slots of the lists in use, for keeping them as components come.
    mutable std::vector<TypeList> typeLists_;
    mutable std::vector<size_t> typeListsInUse_;
    size_t componentRoom_ = 0;  // what keepRoom asked for, for type lists made later
    size_t objectRoomAsked_ = 0, componentRoomAsked_ = 0;  // asked in a build, made by readyForPlay
};

}  // namespace engine
