/*
 * Converts between local and world placement by recursing up the parents: a world read combines
 * the parent's world value with the local one, and the world setters run the inverse and store
 * local values only. Scale is applied first, then rotation, then translation. setParent relinks
 * both sides of the tree and can rewrite the local values to keep the world ones.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec2 p = rotate({local.x * s.x, local.y * s.y}, rotation());
    Vec3 origin = position();
    return {origin.x + p.x, origin.y + p.y, origin.z + local.z};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 origin = position();
    // Undoes transformPoint in reverse order: translation, then rotation, then scale.
    Vec2 p = rotate({world.x - origin.x, world.y - origin.y}, -rotation());
    Vec3 s = lossyScale();
    // An axis whose world scale is 0 cannot be inverted, so its local coordinate becomes 0 instead
    // of a division by zero.
    return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, world.z - origin.z};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->transform().inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return parent_ ? parent_->transform().rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
    localRotation_ = parent_ ? worldDegrees - parent_->transform().rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->transform().lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Refuse cycles: an object cannot become a child of its own descendant.
    for (GameObject* p = parent; p; p = p->transform().parent_)
        if (p == &owner_) return;
    // Read before parent_ changes, because all three are computed through it.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->transform().children_.push_back(&owner_);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3{1, 1, 1};
        // A world scale of 3 under a parent scaled 2 gives a local 1.5. Where the parent's scale
        // is 0, the world scale itself is stored.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    owner_.hierarchyChanged();
}

GameObject* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->transform().children_;
    return static_cast<int>(std::find(s.begin(), s.end(), &owner_) - s.begin());
}

}  // namespace engine
