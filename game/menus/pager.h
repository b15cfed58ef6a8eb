#pragma once
// The horizontal pages of the level map and the ball store. Both screens keep the
// pager's fields themselves (step, Level, moving, desX, limitedLeft, limitedRight,
// allDots, dot, by the names the screens have always used) and hand them here as one
// view, so the two screens page with one piece of code and differ only in numbers:
//
//   map    step 1300, limits -9100 / 0, dots 0..7 (eight pages)
//   store  step 1300, limits -1300 / 0, dots 0..1 (two pages)
//
// A press starts a move only while none is under way: the tap effect plays, the target
// is one step further clamped to the limits, and the dot follows. Right after any press,
// a target that is (still) within 10 units of the content plays the locked effect, which
// is how a press past the first or last page answers. Each frame the content closes
// 10 x frame time of the remaining distance (clamped to all of it) and snaps onto the
// target once within 10 units. The content moves sideways only: its height stays
// where the screen placed it.
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

struct PagerView {
    float step;
    engine::ui::RectTransform* content;  // the pages' container; may be missing
    bool& moving;
    float& desX;
    float limitedLeft;
    float limitedRight;
    engine::GameObject* allDots;  // one child per page; child 0 of each is its lit dot
    int& dot;
    int highestDot;
};

void PagerNext(const PagerView& pager);
void PagerPrevious(const PagerView& pager);
// The frame tick, while a move is under way; frameSeconds is the frame time.
void PagerFrameStep(const PagerView& pager, float frameSeconds);
// Lights the current page's dot and darkens the others.
void PagerRefreshDots(const PagerView& pager);

}  // namespace game
