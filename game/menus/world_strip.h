#pragma once
// The level map's scenery: every page stands in its world (worlds.h), so the strip holds
// one world backdrop a page, side by side one page step apart, and keeps it lined up
// with the pages' content as the pager slides it. Only the backdrops in view are
// shown. Created after the map's LevelSelect, so it follows the content in the same
// frame the pager moves it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class WorldStrip : public engine::Component {
  public:
    engine::Handle<engine::ui::RectTransform> content;  // the pages the strip follows
    float step = 1300;                                  // the pager's page step

    void start() override;
    void update() override;

  private:
    void follow();
    engine::ui::RectTransform* strip_ = nullptr;
};

}  // namespace game
