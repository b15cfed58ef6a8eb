/*
 * Measures what a drawn frame of the game costs by running it as a child process with a probe
 * library preloaded, and prints the figures beside a plain SDL2 + Box2D loop. Each level's script
 * is played in its own run; the probe's text file is read back into a ProbeRun, and gather sorts
 * its frames into drawn and unchanged ones. The figures are kept twice, per level and over all
 * levels. The plain loop runs last because its sprite count is taken from the game's own median.
 */
#include "tools/bench_drawn.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/child_process.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Pixels filled are divided by this, so overdraw shows as more than one screen: 1382400 pixels are
// 1.5 screens.
constexpr double kScreen = 1280.0 * 720.0;
constexpr int kLoadFrames = 3;  // a run's first frames load the scene and upload its art

struct ProbeFrame {
    double cpu = 0;
    long drawCalls = 0, quads = 0, switches = 0, presents = 0;
    double pixels = 0;
    std::string hash;
    // Same order as ProbeRun::libraries; the index is the only link between a count and its
    // library.
    std::vector<long> allocations;  // by library
};

struct ProbeRun {
    // Stays false unless the header was read and at least one frame followed, so callers test this
    // before using the rest.
    bool ok = false;
    std::string renderer;
    std::vector<std::string> libraries;
    std::vector<ProbeFrame> frames;
};

// Expects a line "renderer NAME", a line with one label word and then the library names, and after
// that one line a frame: seven fixed fields in the order read below, then the allocation counts.
ProbeRun readProbe(const fs::path& file) {
    ProbeRun r;
    std::ifstream in(file);
    std::string line, word;
    if (!std::getline(in, line) || line.rfind("renderer ", 0) != 0) return r;
    // Cuts off the nine characters of "renderer " and keeps the rest whole, since the name may
    // contain spaces.
    r.renderer = line.substr(9);
    if (!std::getline(in, line)) return r;
    std::istringstream names(line);
    // Drops the label word, which would otherwise become the first library and shift every count
    // by one.
    names >> word;
    while (names >> word) r.libraries.push_back(word);
    while (std::getline(in, line)) {
        std::istringstream f(line);
        ProbeFrame p;
        f >> p.cpu >> p.drawCalls >> p.quads >> p.switches >> p.presents >> p.pixels >> p.hash;
        for (long a; f >> a;) p.allocations.push_back(a);
        r.frames.push_back(std::move(p));
    }
    r.ok = !r.frames.empty();
    return r;
}

ProbeRun runProbed(const std::vector<std::string>& args, const fs::path& probe, const fs::path& out) {
    const ChildRun c = runChild(args,
                                {"LD_PRELOAD=" + probe.string(), "VELMORA_PROBE_OUT=" + out.string(),
                                 "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"},
                                {"DISPLAY", "VELMORA_PROBE_TRACE"});
    // The same output path serves every run, so after a failed child it could still hold the
    // figures of the run before; it is not read then.
    if (!c.ok) return {};
    return readProbe(out);
}

// Takes a copy because it sorts, leaving the caller's frame order alone. An even count averages
// the middle two: 1, 2, 10, 20 give 6. Empty input gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
double largest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// A run's frames after loading, split: drawn (a picture different from the frame
// before's), and unchanged (no draw call and no present, or the very same calls again).
struct Figures {
    // frames is always drawnFrames plus unchangedFrames. CPU times are in microseconds, and
    // screens to quads are filled by drawn frames only, so idle frames do not pull their medians
    // down.
    long frames = 0, drawnFrames = 0, unchangedFrames = 0;
    std::vector<double> drawnCpu, unchangedCpu, screens, calls, switches, presents, quads;
    std::map<std::string, double> drawnAllocations, unchangedAllocations;  // totals by library
};

// Adds to what `into` already holds, so one Figures can collect several runs. The last hash is
// local: a level's first picture is never compared with the level before.
void gather(const ProbeRun& run, Figures& into) {
    std::string last;
    for (size_t i = 0; i < run.frames.size(); ++i) {
        const ProbeFrame& f = run.frames[i];
        const bool idle = f.drawCalls == 0 && f.presents == 0;
        const bool same = f.drawCalls > 0 && f.hash == last;
        // Updated before the skip below, so the first counted frame is compared with the last
        // loading frame. A frame without draw calls keeps the old hash: picture A, nothing, A
        // again counts the second A as unchanged.
        if (f.drawCalls > 0) last = f.hash;
        // With 600 frames, 596 are counted: the first three and the last are left out.
        if (i < size_t(kLoadFrames) || i + 1 == run.frames.size()) continue;  // loading; the exit
        ++into.frames;
        auto& allocations = idle || same ? into.unchangedAllocations : into.drawnAllocations;
        // Bounded by both lists, so a count without a library name is ignored.
        for (size_t l = 0; l < f.allocations.size() && l < run.libraries.size(); ++l)
            if (f.allocations[l] > 0) allocations[run.libraries[l]] += double(f.allocations[l]);
        if (idle || same) {
            ++into.unchangedFrames;
            into.unchangedCpu.push_back(f.cpu * 1e6);
            continue;
        }
        ++into.drawnFrames;
        into.drawnCpu.push_back(f.cpu * 1e6);
        into.screens.push_back(f.pixels / kScreen);
        into.calls.push_back(double(f.drawCalls));
        into.switches.push_back(double(f.switches));
        into.presents.push_back(double(f.presents));
        into.quads.push_back(double(f.quads));
    }
}

std::string allocationText(const std::map<std::string, double>& totals, long frames) {
    // No frames of this sort means no average; returning here also avoids dividing by zero.
    if (frames == 0) return "-";
    std::vector<std::pair<double, std::string>> byCount;
    double all = 0;
    for (const auto& [name, n] : totals) byCount.emplace_back(n, name), all += n;
    // Sorting through reverse iterators puts the largest count first.
    std::sort(byCount.rbegin(), byCount.rend());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.2f a frame", all / double(frames));
    std::string text = buf;
    // Only the six largest are named, but the leading average covers all libraries. Totals of 30
    // and 10 over 20 frames read "2.00 a frame: X 1.50, Y 0.50".
    for (size_t i = 0; i < byCount.size() && i < 6; ++i) {
        std::snprintf(buf, sizeof buf, "%s %s %.2f", i ? "," : ":", byCount[i].second.c_str(),
                      byCount[i].first / double(frames));
        text += buf;
    }
    return text;
}

// The column widths here and in printRow must be changed together, or the table no longer lines
// up.
void printHeader() {
    std::printf("%-7s %6s %6s %9s %6s %9s %7s %7s %6s %6s %6s %6s %6s %7s\n", "level", "frames", "drawn", "CPU",
                "same", "CPU", "same/", "screens", "max", "calls", "max", "switch", "sprite", "present");
    std::printf("%-7s %6s %6s %9s %6s %9s %7s %7s %6s %6s %6s %6s %6s %7s\n", "", "", "", "us", "", "us", "drawn",
                "median", "", "median", "", "median", "median", "median");
}

void printRow(const std::string& name, const Figures& f) {
    const double drawn = median(f.drawnCpu), same = median(f.unchangedCpu);
    // Stays a dash when no frame was unchanged, where a ratio of 0 would read as a perfect result.
    char ratio[16] = "-";
    if (!f.unchangedCpu.empty() && drawn > 0) std::snprintf(ratio, sizeof ratio, "%.2f", same / drawn);
    std::printf("%-7s %6ld %6ld %9.1f %6ld %9.1f %7s %7.2f %6.2f %6.0f %6.0f %6.0f %6.0f %7.0f\n", name.c_str(),
                f.frames, f.drawnFrames, drawn, f.unchangedFrames, same, ratio, median(f.screens), largest(f.screens),
                median(f.calls), largest(f.calls), median(f.switches), median(f.quads), median(f.presents));
}

}  // namespace

// Missing programs or a failed plain loop are reported in the output only; the caller gets no
// status back.
void drawnFrames(const DrawnSetup& s) {
    for (const fs::path& p : {s.velmora, s.plainLoop, s.probe})
        if (!fs::exists(p)) {
            std::printf("drawn frames: %s is missing: skipped\n", p.c_str());
            return;
        }
    TempDir dir("bench_levels");
    const fs::path cache = dir.path() / "cache", out = dir.path() / "probe.txt";
    // The art cached first, as a player's second start has it.
    runChild({s.velmora.string(), "--headless", "--frames", "1", "--data-dir", (dir.path() / "fill").string(),
              "--cache-dir", cache.string()});
    std::printf("drawn frames, from outside: the game in its window on SDL's offscreen driver (the window's\n"
                "renderer), each level's solution and %d frames after it; main-thread CPU a frame; \"same\": frames\n"
                "that drew the picture before again, or nothing; screens: pixels filled / 1280 x 720\n",
                s.rest);
    printHeader();
    Figures all;
    // One median a level, so in the goals a long level weighs no more than a short one; the "all"
    // row weighs every frame alike and can differ.
    std::vector<double> levelCpu, levelSame;
    std::string renderer;
    for (const auto& [level, script] : s.levels) {
        const fs::path played = dir.path() / "played.txt", data = dir.path() / ("data" + std::to_string(level));
        {
            // The inner block closes the stream, so the script is fully written before the game
            // opens it.
            std::ofstream f(played);
            f << script << "\nframes " << s.rest << "\nquit\n";
        }
        // The cache is shared by all levels but the data folder is new for each, so nothing one
        // run stores there reaches the next. The scene number is the level plus one.
        const ProbeRun run = runProbed({s.velmora.string(), "--data-dir", data.string(), "--cache-dir",
                                        cache.string(), "--scene", std::to_string(level + 1), "--script",
                                        played.string()},
                                       s.probe, out);
        if (!run.ok) {
            std::printf("%-7d (the run failed)\n", level);
            continue;
        }
        renderer = run.renderer;
        Figures f;
        gather(run, f);
        printRow(std::to_string(level), f);
        levelCpu.push_back(median(f.drawnCpu));
        // Levels without unchanged frames are left out; the 0 that median gives for them would
        // flatter the ratio.
        if (!f.unchangedCpu.empty()) levelSame.push_back(median(f.unchangedCpu));
        gather(run, all);
    }
    if (levelCpu.empty()) return;
    printRow("all", all);
    std::printf("(renderer: %s; all: over every frame of the levels)\n", renderer.c_str());
    std::printf("heap calls, drawn frames:    %s\n", allocationText(all.drawnAllocations, all.drawnFrames).c_str());
    std::printf("heap calls, unchanged frames: %s\n",
                allocationText(all.unchangedAllocations, all.unchangedFrames).c_str());

    // Adding 0.5 rounds to the nearest whole number, 41.5 becoming 42, and at least one sprite is
    // asked for.
    const long sprites = std::max(1L, long(median(all.quads) + 0.5));
    const ProbeRun plain = runProbed({s.plainLoop.string(), "--sprites", std::to_string(sprites), "--frames", "600"},
                                     s.probe, out);
    if (!plain.ok) {
        std::printf("plain SDL2 + Box2D loop: the run failed\n");
        return;
    }
    Figures p;
    gather(plain, p);
    std::printf("\nplain SDL2 + Box2D loop, %ld bodies drawn as sprites (the game's median), 600 frames\n", sprites);
    printHeader();
    printRow("plain", p);
    // The plain loop is a single run, so its median over frames stands against the median of the
    // levels' medians.
    const double game = median(levelCpu), base = median(p.drawnCpu);
    std::printf("\ngoals (drawn frames, the levels above)                       figure     goal\n");
    std::printf("drawn frame CPU / plain SDL2 + Box2D loop's                %7.2f   <= 1.5  (%.1f vs %.1f us)\n",
                base > 0 ? game / base : 0, game, base);
    std::printf("screens filled a frame, median (worst)                     %7.2f   <= 1.5  (%.2f)\n",
                median(all.screens), largest(all.screens));
    std::printf("draw calls a frame, median (worst)                         %7.0f   <= 20   (%.0f)\n",
                median(all.calls), largest(all.calls));
    std::printf("render-target switches a frame, median (worst)             %7.0f           (%.0f)\n",
                median(all.switches), largest(all.switches));
    // Without an unchanged frame in any level the goal cannot be judged, so a dash is printed
    // rather than 0.
    if (levelSame.empty())
        std::printf("unchanged frame CPU / drawn frame's                              -   <= 0.1  (no frame unchanged)\n");
    else
        std::printf("unchanged frame CPU / drawn frame's                        %7.2f   <= 0.1  (%.1f vs %.1f us)\n",
                    median(levelSame) / game, median(levelSame), game);
}

}  // namespace tools
