#pragma once
// What the page offers its tests (window.velmora in the page's script), so a browser
// test reads state as the headless tests do rather than judging pixels:
//   velmora_test_state()        the same JSON as --dump-state, as the run is now
//   velmora_test_button(name)   {"x","y","w","h"} of the shown button on the object
//                               `name`, in logical 1280 x 720 pixels, or {"error": why}
//   velmora_test_object(name)   {"x","y"}: where the object `name` is on the screen, in
//                               logical pixels, and {"worldX","worldY"}; or {"error": why}
//   velmora_test_world_to_screen(x, y)  {"x","y"}: a world point on the screen
//   velmora_test_frame_times()  {"work": [ms...], "interval": [ms...], "frames": n}:
//                               for each of the last frames (up to 240), oldest first,
//                               the time spent in it and the time since the frame
//                               before; and the number of frames run so far
//   velmora_test_audio()        {"device": bool, "voices": n, "framesMixed": n}: whether the
//                               sound device opened, the mixer's voices playing and
//                               the stereo frames it has handed to the browser
//   velmora_active_scene()      the build index of the scene on screen, -1 before the start
// Each returns text that stays valid until the next call of the same function.
#include "app/run_session.h"

namespace app::web {

void installTestHook(RunSession& session);
// After every frame: how long the frame's work took and how long it was since the frame
// before, in milliseconds.
void frameDone(double workMs, double intervalMs);

}  // namespace app::web
