#pragma once
// A line strip in the world: n points joined by a band of the given width with round
// joins and caps (the slingshot's rubber bands, aiming guides). Points are world
// positions unless useWorldSpace is off, in which case they move with the object.
// Shown while the component is enabled on an active object.
#include <vector>

#include "engine/render/renderable_2d.h"

namespace engine {

class LineRenderer : public Renderable2D {
  public:
    LineRenderer() : points_(2) {}

    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin; a negative count is refused with a log line.
    void setPositionCount(int n);
    // An index outside 0..count-1 is logged and ignored (and reads as the origin).
    void setPosition(int index, Vec3 p);
    Vec3 position(int index) const;
    void setPositions(const std::vector<Vec3>& points) { points_ = points; }
    const std::vector<Vec3>& positions() const { return points_; }

    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool on) { worldSpace_ = on; }

    // World units.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float w) { startWidth_ = endWidth_ = w; }
    void setWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setColor(Color c) { startColor_ = endColor_ = c; }
    void setColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }

    // The points as drawn, in world space.
    std::vector<Vec3> worldPositions() const;
    Bounds bounds() const override;
    void draw(Draw2D& draw, const Camera& camera) const override;

  private:
    bool validIndex(int index, const char* what) const;

    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
};

}  // namespace engine
