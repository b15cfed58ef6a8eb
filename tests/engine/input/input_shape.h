/*
 * Builds a comparison string from the pressed flags in fixed order, the pointer position, and the
 * touches in list order. The position is printed even when nothing is pressed, while the bracketed
 * part appears only when at least one touch is listed.
 */
#pragma once
// InputState as one line of text, so frame-by-frame tables print what was expected and
// what came: "down held @100,200 [0:Began@100,200]".
#include <cstdio>
#include <string>

#include "engine/core/input_state.h"

namespace engine::test {

inline std::string point(Vec2 p) {
    char buf[64];
    // %g drops trailing zeros and keeps six significant digits, so 100.0f prints as "100", and
    // differences past the sixth digit do not show.
    std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
    return buf;
}

inline const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

inline std::string shape(const InputState& in) {
    std::string s;
    if (in.pointerDown) s += "down ";
    if (in.pointerHeld) s += "held ";
    if (in.pointerUp) s += "up ";
    if (in.backPressed) s += "back ";
    s += "@" + point(in.pointerPosition);
    if (!in.touches.empty()) {
        s += " [";
        for (size_t i = 0; i < in.touches.size(); ++i) {
            const Touch& t = in.touches[i];
            if (i) s += " ";
            s += std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" + point(t.position);
        }
        s += "]";
    }
    return s;
}

}  // namespace engine::test
