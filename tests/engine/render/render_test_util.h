/*
 * Builds one-colour images, registers them as sprites in SpriteLibrary, and searches the errors in
 * LogBook by substring. Both stores are reached through static calls, so tests share them: reusing
 * a sprite name replaces the entry, and a search sees every line since the last clear.
 */
#pragma once
// Small pieces the render tests share: solid test sprites and a quiet log.
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"

namespace engine::test {

inline Image solidImage(int w, int h, Image::Rgba8 c) {
    Image img;
    img.w = w;
    img.h = h;
    // Widening w first keeps the product out of int range limits; 4 x 4 pixels give 64 bytes.
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

inline SpritePtr solidSprite(const std::string& name, int w, int h, Image::Rgba8 c, float ppu = 100,
                             Vec2 pivot = {0.5f, 0.5f}) {
    return SpriteLibrary::add(name, solidImage(w, h, c), ppu, pivot);
}

inline bool loggedError(const std::string& fragment) {
    for (const LogLine& l : LogBook::lines())
        if (l.level == LogLine::Level::Error && l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

inline int errorsMentioning(const std::string& fragment) {
    int n = 0;
    for (const LogLine& l : LogBook::lines())
        if (l.level == LogLine::Level::Error && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class QuietLog {
  public:
    // Clearing here keeps errors from earlier tests out of later searches.
    QuietLog() {
        LogBook::setEcho(false);
        LogBook::clear();
    }
    ~QuietLog() { LogBook::setEcho(true); }
};

}  // namespace engine::test
