#pragma once
// What a running script needs from the game around it. The app implements it over the
// engine, the input, the renderer and the UI; tests implement it with fakes. Keeping it
// an interface lets the script runner live below the renderer and the UI.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class PointerAction { Down, Move, Up };

// A point on the screen (logical canvas pixels), or why there is none.
struct ScreenPoint {
    std::optional<Vec2> at;
    std::string error;  // when `at` is empty: names what is missing
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Input for the coming frame, in logical canvas pixels.
    virtual void pointer(PointerAction action, Vec2 at) = 0;
    virtual void touch(PointerAction action, Vec2 at) = 0;

    // World position of the active object with this name; empty when there is none.
    virtual std::optional<Vec2> objectPosition(const std::string& name) = 0;
    // World units to canvas pixels through the main camera.
    virtual ScreenPoint worldToScreen(Vec2 world) = 0;
    // Centre of the button on the object with this name, if that button is shown now.
    virtual ScreenPoint shownButtonCentre(const std::string& objectName) = 0;

    // Saves what is on screen now; the error text, empty on success.
    virtual std::string screenshot(const std::filesystem::path& file) = 0;
    virtual void setOnline(bool online) = 0;
    virtual void goToBackground() = 0;
    virtual void comeBack() = 0;
    // The back key, pressed for the coming frame; the error text, empty on success.
    virtual std::string pressBack() { return "this run has no back key"; }
};

}  // namespace engine
