#pragma once
// A circle: radius and centre offset in the object's own units.
#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::string outline(std::vector<Piece>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
