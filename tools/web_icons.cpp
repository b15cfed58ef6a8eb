// Paints the browser build's home-screen icons with the game's own art, at build time:
//   web_icons OUT_DIR      writes icon-192.png, icon-512.png and icon-maskable-512.png
// The icon is a ball flying at a bottle on the game's sky. The maskable one keeps the
// picture inside the middle 80 %, the part every phone's mask shows.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/image_io.h"
#include "engine/render/painter.h"
#include "game/art/game_art.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// `inset` is the margin kept free on every side, as a fraction of the size.
engine::Image paintIcon(int size, float inset, bool rounded) {
    const float s = float(size);
    engine::Painter p(size, size);
    const Rect whole{0, 0, s, s};
    const auto sky = engine::Paint::linear({0, 0}, {0, s}, Color{0.35f, 0.62f, 0.95f, 1}, Color{0.75f, 0.9f, 1, 1});
    p.fill(engine::roundRect(whole, rounded ? s * 0.2f : 0), sky);
    // Ground along the bottom.
    p.fill(engine::roundRect({0, s * 0.8f, s, s * 0.2f}, 0), Color{0.36f, 0.66f, 0.26f, 1});

    const float inner = s * (1 - 2 * inset);
    const float x0 = s * inset, y0 = s * inset;
    auto place = [&](const std::string& name, float cx, float bottom, float height) {
        const engine::Image& image = game::art(name).image();
        const float h = inner * height, w = h * float(image.w) / float(image.h);
        p.drawImage(image, Rect{x0 + inner * cx - w / 2, y0 + inner * bottom - h, w, h});
    };
    place(game::bottleArtName(game::bottleNames().front()), 0.68f, 0.86f, 0.62f);
    place(game::ballArtName(0), 0.3f, 0.56f, 0.3f);
    return p.image();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_icons OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    struct Icon {
        const char* file;
        int size;
        float inset;
        bool rounded;
    } icons[] = {
        {"icon-192.png", 192, 0.06f, true},
        {"icon-512.png", 512, 0.06f, true},
        {"icon-maskable-512.png", 512, 0.16f, false},
    };
    for (const Icon& icon : icons)
        if (!engine::savePng(paintIcon(icon.size, icon.inset, icon.rounded), (out / icon.file).string())) return 1;
    return 0;
}
