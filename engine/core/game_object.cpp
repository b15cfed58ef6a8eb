#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), createdFrame_(scene.time().frameCount), transform_(*this) {
    // Room for the components most objects get (a shard's four), so adding them moves
    // no list: the object's own storage is made once.
    components_.reserve(kComponentRoom);
}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c, uint8_t hooks, size_t classSlot) {
    c->owner_ = this;
    c->hooks_ = hooks;
    c->classSlot_ = classSlot;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.componentAdded(ref);
}

void GameObject::setName(std::string n) { name_ = std::move(n); }

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    hierarchyChanged();
}

void GameObject::hierarchyChanged() {
    GameObject* p = transform_.parent();
    refreshActive(p ? p->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loops: a hook may add components or children.
        for (size_t i = 0; i < components_.size(); ++i) scene_.activeChanged(*components_[i], now);
    }
    // Children are visited even when this object's state held; an unchanged child notifies
    // nothing.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->refreshActive(activeInHierarchy_);
}

}  // namespace engine
