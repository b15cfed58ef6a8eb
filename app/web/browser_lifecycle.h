#pragma once
// The page's lifecycle as the phone's: the page becoming hidden (another tab, the phone
// locked, another app) is going to the background, shown again is coming back, and the
// page being put away for good is the system ending the app. Each arrives as SDL's own
// application event, pushed through SDL, so the platform's event filter pauses the level
// and flushes the preference store exactly as it does natively.
//
// Sound: browsers allow it only after a touch, click or key; the sound device's audio
// context is resumed on the first one, and suspended while the page is hidden.
namespace app::web {

void followPageVisibility();

}  // namespace app::web
