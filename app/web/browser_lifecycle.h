#pragma once
// The page's lifecycle as the phone's. Each change arrives as SDL's own event, pushed
// through SDL, so the platform's event filter pauses the level and flushes the preference
// store exactly as it does natively:
//  * away: the page hidden (another tab, the phone locked, another app) or the turn
//    notice up (the phone held upright) is going to the background; frames stop under the
//    notice as they do in a hidden page, and sound is suspended. Back is coming back: a
//    level in play waits behind its pause panel.
//  * the page put away for good (pagehide) is the system ending the app; writes to the
//    browser's storage then start at once (setPageClosing).
//  * a touch the browser cancels (touchcancel, pointercancel) is a cancel, not a lift:
//    an aim under way is dropped, nothing is shot (SdlInput::pushTouchCancel). A lost
//    focus is SDL's own FOCUS_LOST, which cancels the same way.
//  * the browser's back button is the phone's back key: the page keeps one history entry
//    of its own above the one it was opened at (from the first touch, click or key, so
//    the browser counts it as the player's), and a back to below it presses the back key
//    in the game and puts the entry back. Only a back key that nothing in the game takes
//    on the home screen leaves the page, as the back key leaves the app on a phone.
//
// Sound: browsers allow it only after a touch, click or key; the sound device's audio
// context is resumed on the first one, and suspended while the page is away.
#include "app/run_session.h"

namespace app::web {

void followPageLifecycle(RunSession& session);
// After every frame: a back key the game did not take on the home screen leaves the page.
void lifecycleAfterFrame(RunSession& session);

}  // namespace app::web
