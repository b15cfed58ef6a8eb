#include "engine/core/scene.h"

#include <algorithm>
#include <utility>

namespace engine {

Scene::Scene(Time& time) : time_(time), routines_(time) {
    // Room for a busy frame's destroys from the start, so destroying allocates nothing.
    for (auto* list : {&toDestroy_, &objectBatch_, &childStack_}) list->reserve(64);
    for (auto* list : {&componentsToDestroy_, &componentBatch_}) list->reserve(64);
    delayed_.reserve(64);
    typeLists_.resize(kAskedRoom);
    typeListsInUse_.reserve(kAskedRoom);
}

void Scene::offer(TypeList& list, Component& c) {
    if (void* as = list.cast(c)) list.members.push_back({&c, as});
}

void Scene::makeAskedTypeLists() {
    for (size_t slot = 0; slot < typeLists_.size(); ++slot) {
        TypeList& list = typeLists_[slot];
        if (!list.cast || list.made) continue;
        size_t n = 0;
        for (Component* c : components_) n += list.cast(*c) != nullptr;
        list.members.reserve(n + componentRoom_);
        for (Component* c : components_) offer(list, *c);
        list.made = true;
        typeListsInUse_.push_back(slot);
    }
}

void Scene::keepRoom(size_t objects, size_t components) {
    objectRoomAsked_ = objects;
    componentRoomAsked_ = components;
    if (buildDepth_ == 0) readyForPlay();
}

void Scene::readyForPlay() {
    makeAskedTypeLists();
    if (objectRoomAsked_ == 0 && componentRoomAsked_ == 0) return;
    const size_t objects = std::exchange(objectRoomAsked_, 0), components = std::exchange(componentRoomAsked_, 0);
    for (auto* list : {&toDestroy_, &objectBatch_, &childStack_}) list->reserve(list->size() + objects);
    objects_.reserve(objects_.size() + objects);
    delayed_.reserve(delayed_.size() + objects);
    for (auto* list : {&components_, &unstarted_, &updaters_, &fixedUpdaters_, &pendingCreate_, &componentsToDestroy_,
                       &componentBatch_})
        list->reserve(list->size() + components);
    componentRoom_ = components;
    for (size_t slot : typeListsInUse_) {
        auto& members = typeLists_[slot].members;
        members.reserve(members.size() + components);
    }
}

Scene::~Scene() {
    // Tear down without hooks: the game is gone, only memory is left to free.
    for (auto& o : objects_) o->transform().children_.clear();
}

GameObject* Scene::createObject(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> made;
    made = std::make_unique<GameObject>(*this, name);
    GameObject* o = made.get();
    objects_.push_back(std::move(made));
    ++objectsMade_;
    if (parent) o->transform().setParent(parent, false);
    return o;
}

GameObject* Scene::instantiate(const ObjectTemplate& prototype, Vec3 position, float rotation,
                               GameObject* parent) {
    BuildScope scope(*this);
    GameObject* root = createObject(prototype.name, parent);
    if (prototype.build) prototype.build(*root);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    return root;
}

void Scene::endBuild() {
    if (--buildDepth_ > 0) return;
    // Creation hooks may instantiate more; those join the end of this same list.
    for (size_t i = 0; i < pendingCreate_.size(); ++i) {
        Component* c = pendingCreate_[i];
        if (c->isBeingDestroyed()) continue;
        if (c->gameObject().activeInHierarchy()) createComponent(*c);
    }
    pendingCreate_.clear();
}

bool Scene::visible(const Component& c) {
    return !c.isBeingDestroyed() && c.gameObject().activeInHierarchy() && !c.gameObject().isBeingDestroyed();
}

void Scene::componentAdded(Component& c) {
    c.createdFrame_ = time_.frameCount;
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    if (c.hooks_ & Component::kUpdateHook) updaters_.push_back(&c);
    if (c.hooks_ & Component::kFixedUpdateHook) fixedUpdaters_.push_back(&c);
    for (size_t slot : typeListsInUse_) offer(typeLists_[slot], c);
    if (buildDepth_ > 0)
        pendingCreate_.push_back(&c);
    else if (c.gameObject().activeInHierarchy())
        createComponent(c);
}

// Creation hook, then the enable hook when it is enabled: once per component.
void Scene::createComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        // Mostly at the end; a component on an object activated later goes back to its place.
        unstarted_.insert(unstarted_.begin() + static_cast<std::ptrdiff_t>(unstartedAfter(c.sequence_)), &c);
        ++unstartedInserts_;
        c.awake();
    }
    if (c.enabled_ && !c.enableSent_ && c.gameObject().activeInHierarchy() && !c.isBeingDestroyed()) {
        c.enableSent_ = true;
        c.onEnable();
    }
}

void Scene::activeChanged(Component& c, bool active) {
    if (active) {
        bool waitingForBuild = buildDepth_ > 0 &&
                               std::find(pendingCreate_.begin(), pendingCreate_.end(), &c) != pendingCreate_.end();
        if (!waitingForBuild) createComponent(c);
    } else if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
}

void Scene::setEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    if (on) {
        if (c.awoken_ && c.gameObject().activeInHierarchy() && !c.enableSent_) {
            c.enableSent_ = true;
            c.onEnable();
        }
    } else if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
}

// --- destroying ------------------------------------------------------------------

void Scene::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->isBeingDestroyed()) return;
    if (delaySeconds > 0) {
        delayed_.push_back({Handle<GameObject>(object), time_.time + delaySeconds});
        return;
    }
    markForDestroy(*object);
    toDestroy_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->isBeingDestroyed()) return;
    component->destroying_ = true;
    componentsToDestroy_.push_back(component);
}

void Scene::markForDestroy(GameObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
    for (GameObject* child : o.transform().children()) markForDestroy(*child);
}

void Scene::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->transform().parent()) object = object->transform().parent();
    object->persistent_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    if (c.enableSent_) {
        c.enableSent_ = false;
        c.onDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;  // so a second request for the same object runs no hook twice
        c.onDestroy();
    }
    routines_.stopAll(c);
}

void Scene::destroyNow(GameObject& o) {
    // Children first, so a parent's destroy hook still finds an intact self. The children
    // as they are now (a hook may re-parent), on a stack kept from frame to frame.
    const size_t base = childStack_.size();
    const auto& children = o.transform().children();
    childStack_.insert(childStack_.end(), children.begin(), children.end());
    const size_t end = childStack_.size();
    for (size_t i = base; i < end; ++i) destroyNow(*childStack_[i]);
    childStack_.resize(base);
    for (size_t i = 0; i < o.components_.size(); ++i) destroyComponentNow(*o.components_[i]);
}

void Scene::processDestroys() {
    for (auto& d : delayed_)
        if (GameObject* o = d.object.get(); o && time_.time + 1e-7 >= d.due) destroy(o);
    std::erase_if(delayed_, [&](const Delayed& d) { return !d.object || d.object->isBeingDestroyed(); });

    if (toDestroy_.empty() && componentsToDestroy_.empty()) return;
    // Destroy hooks may destroy more; keep going until nothing is left.
    // The batches swap with the request lists, so both keep their storage frame to frame.
    std::vector<GameObject*>& objects = objectBatch_;
    std::vector<Component*>& comps = componentBatch_;
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        objects.clear();
        objects.swap(toDestroy_);
        comps.clear();
        comps.swap(componentsToDestroy_);
        for (Component* c : comps)
            if (!c->gameObject().isBeingDestroyed()) destroyComponentNow(*c);
        // Marked again: components and children added since the request (a creation
        // hook that goes on after destroying its own object) go with it.
        for (GameObject* o : objects) markForDestroy(*o);
        for (GameObject* o : objects) destroyNow(*o);
        for (GameObject* o : objects)
            if (GameObject* parent = o->transform().parent()) {
                auto& siblings = parent->transform().children_;
                std::erase(siblings, o);
                o->transform().parent_ = nullptr;
            }
    }
    auto gone = [](Component* c) { return c->isBeingDestroyed(); };
    for (auto* list : {&components_, &unstarted_, &updaters_, &fixedUpdaters_, &pendingCreate_})
        std::erase_if(*list, gone);
    for (size_t slot : typeListsInUse_)
        std::erase_if(typeLists_[slot].members, [](const TypeMember& m) { return m.component->isBeingDestroyed(); });
    for (auto& o : objects_)
        if (!o->isBeingDestroyed())
            std::erase_if(o->components_, [](const auto& c) { return c->isBeingDestroyed(); });
    std::erase_if(objects_, [](const auto& o) { return o->isBeingDestroyed(); });
    objects.clear();
    comps.clear();
}

void Scene::unloadAllButPersistent() {
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->persistent_ && !o->isBeingDestroyed()) destroy(o.get());
    processDestroys();
    componentRoom_ = objectRoomAsked_ = componentRoomAsked_ = 0;  // the next scene asks for its own
}

// --- phases ----------------------------------------------------------------------

// A walk over one of the lists, in creation order like the list itself: only what was
// there when the walk began (additions wait for the next frame), and only components
// that have started and are enabled on an active object.
template <class F>
void Scene::walk(std::vector<Component*>& list, F&& hook) {
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->enabled_ || c->isBeingDestroyed()) continue;
        if (!c->gameObject().activeInHierarchy() || c->gameObject().isBeingDestroyed()) continue;
        hook(*c);
    }
}

// Components wait in unstarted_ from their creation hook to their first frame, so a
// frame walks only those. Walked by creation order, as the whole list would be: a start
// hook may activate an object and so put components back in the list; those after the
// one just started are still reached in this walk, those before it wait for the next.
size_t Scene::unstartedAfter(uint64_t sequence) const {
    auto at = std::upper_bound(unstarted_.begin(), unstarted_.end(), sequence,
                               [](uint64_t s, const Component* u) { return s < u->sequence_; });
    return static_cast<size_t>(at - unstarted_.begin());
}

void Scene::runStarts() {
    const uint64_t walkEnd = nextSequence_;  // components made during the walk wait anyway
    bool anyStarted = false;
    for (size_t i = 0; i < unstarted_.size() && unstarted_[i]->sequence_ < walkEnd;) {
        Component* c = unstarted_[i];
        if (!c->started_ && c->awoken_ && c->enabled_ && !c->isBeingDestroyed() &&
            c->gameObject().activeInHierarchy() && c->createdFrame_ < time_.frameCount) {
            c->started_ = true;
            anyStarted = true;
            const uint64_t inserts = unstartedInserts_, reached = c->sequence_;
            c->start();
            // The hook put components in the list: find the place after this one again.
            if (unstartedInserts_ != inserts) {
                i = unstartedAfter(reached);
                continue;
            }
        }
        ++i;
    }
    if (anyStarted) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Scene::runFixedUpdates() {
    walk(fixedUpdaters_, [](Component& c) { c.fixedUpdate(); });
}

void Scene::runUpdates() {
    walk(updaters_, [](Component& c) { c.update(); });
}

}  // namespace engine

namespace engine {

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy() && !o->isBeingDestroyed()) return o.get();
    return nullptr;
}

GameObject* Scene::findIncludingInactive(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name() == name && !o->isBeingDestroyed()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    forEachWithTag(Tag(tag), [&out](GameObject* o) {
        out.push_back(o);
        return true;
    });
    return out;
}

}  // namespace engine
