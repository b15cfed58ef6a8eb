// next_shot_timing: how long the player waits between shots and for a level's outcome.
//
//   next_shot_timing [--levels 2,11,21,...]
//
// Each level (by default the first two of every world) is played in this process, frame
// by frame, through the game's own code. Three waits are measured, in frames of 1/60 s:
//   miss    a shot that breaks nothing and leaves the screen beside it: from the first
//           frame the ball lies wholly off screen to the first frame it is back in the
//           slingshot (the pulls below are tried in turn; the first that misses and
//           leaves counts);
//   shot    the first of the pulls below that breaks nothing, whether or not it leaves
//           the screen (a weak one rolls along the ground): from the release to the
//           first frame the ball is back in the slingshot;
//   last    the same missing shot taken until no ball is left: from the frame the count
//           reaches 0 to the frame the out-of-balls offer (or the failure panel) shows;
//   clear   the level's stored solution: from the frame the last bottle breaks to the
//           frame the clear panel shows.
// A dash where a level gives no such case. The last line gives each column's median and
// largest value in seconds.
//
// Exit code 0, 1 when the content or a level fails to load, 2 on bad arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/platform/cache_folder.h"
#include "engine/render/camera.h"
#include "game/sling/skull.h"
#include "tools/level_session.h"

namespace {

constexpr float kScreenHalfWidth = 10.f * 1280.f / 720.f * 0.5f;
constexpr int kGiveUp = 60 * 20;  // frames: a wait this long is reported as not ending
// Pulls (metres back from the rest point) that tend to miss: weak along the ground, flat
// and strong over the pieces, steep and strong.
constexpr float kMissPulls[][2] = {{-0.6f, 0.3f}, {-0.9f, 0.3f}, {-1.5f, 0.0f}, {-1.2f, -0.9f},
                                   {-0.9f, -1.2f}, {-1.5f, -0.3f}, {-1.5f, 0.3f}};

int usage(const char* why) {
    std::fprintf(stderr, "next_shot_timing: %s\nusage: next_shot_timing [--levels 2,11,21,...]\n", why);
    return 2;
}

bool parseLevels(const char* text, std::vector<int>& out) {
    out.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n < 1 || n > 80) return false;
        out.push_back(static_cast<int>(n));
    }
    return !out.empty();
}

game::Skull* ballOf(tools::LevelSession& s) { return s.engine().scene().findObjectOfType<game::Skull>(); }

bool offScreen(tools::LevelSession& s) {
    game::Skull* ball = ballOf(s);
    engine::Camera* camera = engine::Camera::main();
    if (!ball || !camera || !ball->circleCol2D) return false;
    const float r = ball->circleCol2D->radius();
    const float dx = std::fabs(ball->transform().position().x - camera->transform().position().x);
    return dx - r > kScreenHalfWidth;
}

std::string shotLine(const float* pull) {
    char line[64];
    std::snprintf(line, sizeof line, "shot %g %g\n", pull[0], pull[1]);
    return line;
}

// Starts the level and skips a tip card the level may open on.
bool begin(tools::LevelSession& s, std::string& error) {
    if (!s.run("frames 1\n", error)) return false;
    if (s.buttonShown("PieceTip") && !s.run("tap PieceTip\n", error)) return false;
    return s.run("tap Levelplay\nframes 2\n", error);
}

struct Miss {
    int shot = -1;        // release -> back in the sling
    int frames = -1;      // leaving the screen -> back in the sling
    int lastFrames = -1;  // count at 0 -> the offer
};

// One missing shot from the sling: the frames from its last frame on screen to its
// return, or -1 when it broke something, never left the screen or never came back;
// `whole` gets the frames from the release to its return (-1 when it broke something).
int missOnce(tools::LevelSession& s, const float* pull, std::string& error, int& whole) {
    whole = -1;
    const int bottles = s.bottleTotal();
    const int balloons = s.balloons();
    if (!s.run(shotLine(pull), error)) return -1;
    const long released = s.framesRun();
    long left = -1;
    bool wasOff = false;
    for (int f = 0; f < kGiveUp && s.ballOut(); ++f) {
        s.frames(1);
        const bool off = offScreen(s);
        if (off && !wasOff) left = s.framesRun();
        wasOff = off;
        if (s.phase() != tools::LevelPhase::Playing) break;
    }
    if (s.ballOut() || s.bottleTotal() != bottles || s.balloons() != balloons) return -1;
    whole = static_cast<int>(s.framesRun() - released);
    if (left < 0) return -1;
    // Counted from the frame in which it first lay wholly off screen.
    return static_cast<int>(s.framesRun() - left);
}

Miss measureMiss(int level, std::string& error) {
    Miss m;
    for (const auto& pull : kMissPulls) {
        tools::LevelSession s(level);
        if (!begin(s, error)) return m;
        int whole = -1;
        const int frames = missOnce(s, pull, error, whole);
        if (m.shot < 0) m.shot = whole;
        if (frames < 0) continue;
        m.frames = frames;
        // The same shot until no ball is left; each must miss the same way.
        s.frames(2);
        for (int shots = 0; shots < 10 && s.lifeTotal() > 0; ++shots) {
            if (!s.run(shotLine(pull), error)) return m;
            for (int f = 0; f < kGiveUp && s.ballOut() && s.lifeTotal() > 0; ++f) s.frames(1);
            if (s.lifeTotal() == 0) break;
            s.frames(2);
        }
        if (s.lifeTotal() != 0) return m;
        // The count reached 0 in the last frames; find the offer from here.
        const long zero = s.framesRun();
        for (int f = 0; f < kGiveUp && s.phase() == tools::LevelPhase::Playing; ++f) s.frames(1);
        if (s.phase() == tools::LevelPhase::Failed) m.lastFrames = static_cast<int>(s.framesRun() - zero);
        return m;
    }
    return m;
}

// The stored solution: from the last break to the clear panel.
int measureClear(int level, const std::filesystem::path& solution, std::string& error) {
    std::ifstream in(solution);
    if (!in) return -1;
    tools::LevelSession s(level);
    std::string line;
    long broke = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        int n = 0;
        if (std::sscanf(line.c_str(), "frames %d", &n) == 1) {
            for (int f = 0; f < n; ++f) {
                s.frames(1);
                if (broke < 0 && s.bottleTotal() == 0) broke = s.framesRun();
                if (broke >= 0 && s.phase() == tools::LevelPhase::Cleared)
                    return static_cast<int>(s.framesRun() - broke);
            }
        } else if (!s.run(line + "\n", error)) {
            return -1;
        }
    }
    return -1;
}

std::string cell(int frames) {
    if (frames < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%d (%.2f s)", frames, frames / 60.0);
    return text;
}

void summary(const char* name, std::vector<int> v) {
    if (v.empty()) {
        std::printf("%s: no case\n", name);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%s: %zu levels, median %.2f s, largest %.2f s\n", name, v.size(), v[v.size() / 2] / 60.0,
                v.back() / 60.0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> levels;
    for (int w = 0; w < 8; ++w) levels.insert(levels.end(), {w * 10 + 2, w * 10 + 5});
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--levels" && i + 1 < argc) {
            if (!parseLevels(argv[++i], levels)) return usage("--levels wants numbers 1..80, comma separated");
        } else {
            return usage(("unknown or incomplete argument '" + a + "'").c_str());
        }
    }
    const char* source = std::getenv("VELMORA_SOURCE");
    const std::filesystem::path solutions =
        std::filesystem::path(source ? source : ".") / "content" / "solutions";
    engine::setCacheFolder(engine::userCacheFolder());
    engine::LogBook::setEcho(false);
    std::string error;
    if (!tools::prepareContent(error)) {
        std::fprintf(stderr, "next_shot_timing: %s\n", error.c_str());
        return 1;
    }
    std::printf("%-6s %-16s %-16s %-16s %-16s\n", "level", "shot->ready", "miss->ready", "0 balls->offer",
                "break->clear");
    std::vector<int> shots, misses, lasts, clears;
    for (int level : levels) {
        const Miss m = measureMiss(level, error);
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.txt", level);
        const int clear = measureClear(level, solutions / name, error);
        if (!error.empty()) {
            std::fprintf(stderr, "next_shot_timing: level %d: %s\n", level, error.c_str());
            return 1;
        }
        std::printf("%-6d %-16s %-16s %-16s %-16s\n", level, cell(m.shot).c_str(), cell(m.frames).c_str(),
                    cell(m.lastFrames).c_str(), cell(clear).c_str());
        if (m.shot >= 0) shots.push_back(m.shot);
        if (m.frames >= 0) misses.push_back(m.frames);
        if (m.lastFrames >= 0) lasts.push_back(m.lastFrames);
        if (clear >= 0) clears.push_back(clear);
    }
    summary("missing shot released -> next shot ready", shots);
    summary("miss leaving the screen -> next shot ready", misses);
    summary("count at 0 -> offer", lasts);
    summary("last break -> clear panel", clears);
    return 0;
}
