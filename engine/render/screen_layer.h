#pragma once
// Something drawn over the world in canvas pixels: the UI canvases, and overlays such
// as the simulated ads. The renderer draws every shown layer after the world, lowest
// layerOrder first (creation order among equals).
#include "engine/core/component.h"

namespace engine {

class Draw2D;

class ScreenLayer : public Component {
  public:
    virtual int layerOrder() const { return 0; }
    virtual void drawLayer(Draw2D& draw) = 0;
};

}  // namespace engine
