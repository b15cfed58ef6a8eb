#pragma once
// The world camera: orthographic, looking along +z at the x-y plane, showing
// 2 x orthographicSize world units of height (10 by default) over the 720 logical
// pixels of the canvas, with its transform's x, y at the centre of the screen. The canvas
// is always 1280 x 720, so the view is 17.78 x 10 units whatever the window's shape.
// Camera rotation is not supported: a 2D slingshot game never tilts its view.
//
// Screen points are logical canvas pixels, origin top left, y down: the units of
// InputState, so screenToWorld(input.pointerPosition) is where the finger is.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class Camera : public Component {
  public:
    // The main camera of the running engine's scene: the first shown camera on an object
    // tagged "MainCamera", else the first shown camera; nullptr when there is none.
    static Camera* main();
    static Camera* mainIn(const Scene& scene);

    float orthographicSize() const { return orthographicSize_; }
    // Sizes that are not positive are refused with a log line.
    void setOrthographicSize(float halfHeight);
    // Logical pixels per world unit (72 with the default size).
    float pixelsPerUnit() const;

    Color backgroundColor() const { return backgroundTop_; }
    // A flat background.
    void setBackgroundColor(Color c) { backgroundTop_ = backgroundBottom_ = c; }
    // A vertical gradient from the top of the screen to the bottom.
    void setBackgroundGradient(Color top, Color bottom) {
        backgroundTop_ = top;
        backgroundBottom_ = bottom;
    }
    Color backgroundTop() const { return backgroundTop_; }
    Color backgroundBottom() const { return backgroundBottom_; }

    // depth: distance in front of the camera along z (the result's z is camera z + depth).
    Vec3 screenToWorld(Vec2 logicalPixels, float depth = 0) const;
    Vec2 worldToScreen(Vec3 world) const;
    // Visible world area: x, y of the lower-left corner, w, h in world units.
    Rect viewRect() const;

  private:
    float orthographicSize_ = 5;
    Color backgroundTop_ = Color::rgb(112, 196, 238);
    Color backgroundBottom_ = Color::rgb(112, 196, 238);
};

}  // namespace engine
