#pragma once
// Placement of a scene object: local position (with z for draw depth), rotation
// about z in degrees and scale, relative to the parent; world values are computed
// through the parents on every read, so there is no cached state to go stale.
// Depth z is additive through parents and not scaled (a scale of 0 in z, as the
// trajectory dots use, must not collapse their depth).
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject* parent() const { return parent_; }
    // keepWorld: the object stays where it is on screen (its local values change).
    void setParent(GameObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    // Room for `count` children, so adding them allocates nothing more.
    void reserveChildren(size_t count) { children_.reserve(count); }
    int siblingIndex() const;

    GameObject& gameObject() const { return owner_; }

private:
    friend class Scene;
    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
};

}  // namespace engine
