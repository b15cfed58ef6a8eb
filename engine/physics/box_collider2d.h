#pragma once
// A rectangle of `size` centred on `offset`, in the object's own units; it turns and
// scales with its object.
#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    std::string outline(std::vector<Piece>& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
