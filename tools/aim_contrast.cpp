// aim_contrast: how well the aiming dots read against each world's backdrop.
//
//   aim_contrast [--levels 2,11,21,...] [--pull DX DY] [--dots] [--out DIR]
//
// For each level (by default the first of every world) the level is played in this
// process through the game's own renderer, offscreen at 1280 x 720: the info panel
// closed, the ball pulled by (DX, DY) metres and held. The frame is drawn twice, with the
// dots and, on the same frame, with them hidden, so the second picture is exactly what
// lies behind each dot. Per dot:
//   every pixel the dot changed is compared with the same pixel without the dot, as a
//   luminance ratio ((L1 + 0.05) / (L2 + 0.05), relative luminance of sRGB);
//   the dot's contrast is the ratio that a quarter of its pixels reach: its dark rim on
//   a light backdrop, its light fill on a dark one.
// A dot of which less than half shows (the first one or two lie under the ball in the
// sling, which is drawn over them) is counted as hidden, not read: what the eye sees there
// is the ball. A dot that changed fewer than 4 pixels counts as contrast 1.
// One row a level: dots shown, the smallest dot across in pixels, the lowest and the
// median dot contrast, and how many dots fall under 3:1. --out keeps both pictures per
// level (aimNN.png, behindNN.png); --dots prints every dot's reading. Level 1 opens on its first-time help, so the first
// world is read on level 2.
//
// Exit code 0 when every dot of every level reaches 3:1, 1 when one does not, 2 on bad
// arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/cache_folder.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/sling/game_controller.h"
#include "tools/level_session.h"

namespace {

constexpr float kGoal = 3.0f;

float linear(uint8_t c) {
    const float v = static_cast<float>(c) / 255.f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float luminance(engine::Image::Rgba8 p) {
    return 0.2126f * linear(p.r) + 0.7152f * linear(p.g) + 0.0722f * linear(p.b);
}

float ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

struct DotReading {
    float contrast = 1;  // reached by a quarter of the dot's pixels
    int pixels = 0;
};

// Every pixel within the dot's square that the dot changed, against the same pixel in
// the picture without dots. A dark rim on a light backdrop, a light fill on a dark one,
// or either on a mixed one: a quarter of the dot standing out is a shape the eye finds.
DotReading readDot(const engine::Image& with, const engine::Image& behind, engine::Vec2 centre, float radius) {
    DotReading r;
    std::vector<float> ratios;
    const int x0 = static_cast<int>(std::floor(centre.x - radius)), x1 = static_cast<int>(std::ceil(centre.x + radius));
    const int y0 = static_cast<int>(std::floor(centre.y - radius)), y1 = static_cast<int>(std::ceil(centre.y + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (x < 0 || y < 0 || x >= with.w || y >= with.h) continue;
            const engine::Image::Rgba8 a = with.pixel(x, y), b = behind.pixel(x, y);
            if (a == b) continue;
            ratios.push_back(ratio(luminance(a), luminance(b)));
        }
    r.pixels = static_cast<int>(ratios.size());
    if (ratios.size() < 4) return r;
    std::sort(ratios.begin(), ratios.end());
    r.contrast = ratios[ratios.size() * 3 / 4];
    return r;
}

struct Options {
    std::vector<int> levels{2, 11, 21, 31, 41, 51, 61, 71};
    float pullX = -1.3f, pullY = -0.6f;
    std::filesystem::path out;
    bool everyDot = false;
};

bool parseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    size_t at = 0;
    while (at <= text.size()) {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        const long n = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0' || n < 1 || n > 80) return false;
        levels.push_back(static_cast<int>(n));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return !levels.empty();
}

int usage(const char* why) {
    std::fprintf(stderr, "aim_contrast: %s\nusage: aim_contrast [--levels N,N,...] [--pull DX DY] [--dots] [--out DIR]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            if (!parseLevels(argv[++i], opt.levels)) return usage("--levels wants numbers 1..80, comma separated");
        } else if (a == "--pull" && i + 2 < argc) {
            char *ex = nullptr, *ey = nullptr;
            opt.pullX = std::strtof(argv[i + 1], &ex);
            opt.pullY = std::strtof(argv[i + 2], &ey);
            if (*ex != '\0' || *ey != '\0') return usage("--pull wants two numbers (metres)");
            i += 2;
        } else if (a == "--dots") {
            opt.everyDot = true;
        } else if (a == "--out" && i + 1 < argc) {
            opt.out = argv[++i];
        } else {
            return usage(("unknown or incomplete argument '" + a + "'").c_str());
        }
    }
    engine::setCacheFolder(engine::userCacheFolder());
    engine::LogBook::setEcho(false);
    std::string error;
    if (!tools::prepareContent(error)) {
        std::fprintf(stderr, "aim_contrast: %s\n", error.c_str());
        return 1;
    }
    if (!opt.out.empty()) std::filesystem::create_directories(opt.out);

    std::printf("%-6s %-5s %5s %7s %9s %9s %9s %10s\n", "level", "world", "dots", "hidden", "smallest", "lowest",
                "median", "under 3:1");
    bool allRead = true;
    for (int level : opt.levels) {
        tools::LevelSession session(level, {.draw = true, .dataDir = {}});
        // A level that brings a new piece opens on its tip (a card a tap closes, one per
        // kind), then the info panel; then the ball is pressed where it rests and dragged
        // in even steps, as a finger would.
        bool started = session.run("frames 1\n", error);
        for (int i = 0; started && i < 16 && session.buttonShown("PieceTip"); ++i)
            started = session.run("tap PieceTip\nframes 1\n", error);
        char script[160];
        std::snprintf(script, sizeof script, "tap Levelplay\nframes 2\naim %g %g\nframes 2\n", opt.pullX, opt.pullY);
        if (!started || !session.run(script, error)) {
            std::fprintf(stderr, "aim_contrast: level %d: %s\n", level, error.c_str());
            return 1;
        }
        engine::Engine& e = session.engine();
        engine::Renderer* renderer = e.subsystem<engine::Renderer>();
        engine::Camera* camera = engine::Camera::main();
        auto* gc = e.scene().findObjectOfType<game::GameController>();
        if (!renderer || !camera || !gc) {
            std::fprintf(stderr, "aim_contrast: level %d: no renderer, camera or controller\n", level);
            return 1;
        }
        struct Shown {
            engine::Vec2 centre;
            float radius;
        };
        std::vector<Shown> shown;
        for (engine::SpriteRenderer* dot : gc->trajectoryPoints) {
            if (!dot || !dot->enabled()) continue;
            // The art's disc fills its square, so the disc's radius is half the drawn width.
            const engine::Vec3 at = dot->transform().position();
            const engine::Vec2 centre = camera->worldToScreen(at);
            const engine::Vec2 edge = camera->worldToScreen({at.x + dot->size().x * 0.5f, at.y, at.z});
            shown.push_back({centre, std::abs(edge.x - centre.x)});
        }
        renderer->drawFrame(e.scene());
        const engine::Image with = renderer->readPixels();
        gc->HideDots();
        renderer->drawFrame(e.scene());
        const engine::Image behind = renderer->readPixels();
        if (!opt.out.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "aim%02d.png", level);
            engine::savePng(with, (opt.out / name).string());
            std::snprintf(name, sizeof name, "behind%02d.png", level);
            engine::savePng(behind, (opt.out / name).string());
        }
        float smallest = 1e9f;
        std::vector<float> contrasts;
        int under = 0, hidden = 0;
        for (const Shown& s : shown) {
            smallest = std::min(smallest, 2 * s.radius);
            const DotReading r = readDot(with, behind, s.centre, s.radius);
            const float disc = 3.14159265f * s.radius * s.radius;
            if (static_cast<float>(r.pixels) < 0.5f * disc) {
                ++hidden;
                if (opt.everyDot)
                    std::printf("  dot at (%.0f, %.0f): %d of its %.0f pixels show, hidden\n", s.centre.x, s.centre.y,
                                r.pixels, disc);
                continue;
            }
            contrasts.push_back(r.contrast);
            if (r.contrast < kGoal) ++under;
            if (opt.everyDot)
                std::printf("  dot at (%.0f, %.0f), %.1f px across, %d pixels: %.2f:1\n", s.centre.x, s.centre.y,
                            2 * s.radius, r.pixels, r.contrast);
        }
        std::sort(contrasts.begin(), contrasts.end());
        if (contrasts.empty()) {
            smallest = 0;
            contrasts.push_back(0);
            allRead = false;
        }
        if (under > 0) allRead = false;
        std::printf("%-6d %-5d %5zu %7d %7.1fpx %7.2f:1 %7.2f:1 %10d\n", level, (level - 1) / 10 + 1, shown.size(),
                    hidden, smallest, contrasts.front(), contrasts[contrasts.size() / 2], under);
    }
    std::printf("%s: every dot at least %.0f:1 against what is behind it\n", allRead ? "PASS" : "FAIL", kGoal);
    return allRead ? 0 : 1;
}
