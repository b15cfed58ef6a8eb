// The level benchmark: what a frame of the game costs against the Box2D step inside
// it, what a frame allocates, what the level checker's trial shots cost, and how the
// game starts and how much memory it holds against a bare SDL2 program.
//
// 1. Start-up and memory, in fresh processes, against bench_bare_sdl (tools/bare_sdl.cpp,
//    built beside this tool: a plain SDL2 program with a window that presents what it
//    draws, no sound device, no canvas; the same drivers and hints): wall time from start to exit
//    after the first frame (`--frames 1`), medians of `--starts` runs; peak RSS while
//    playing the first chosen level's solution. Headless (offscreen video, dummy sound)
//    and windowed: under the DISPLAY given, else a private Xvfb started for the run
//    (skipped when there is none). Measured first, while this process is small: Linux
//    counts a spawned child's peak RSS from the spawning process's. The game keeps its
//    painted art in a cache folder of the bench's own (--cache-dir), filled before the
//    timed starts; "first start" runs each start with an empty one (a fresh install).
// 1b. Drawn frames from outside (tools/bench_drawn.h): the game binary's window on SDL's
//    offscreen driver plays the drawn levels (`--draw-levels`) with tools/frame_probe.cpp
//    preloaded: main-thread CPU, draw calls, pixels filled, target switches and heap
//    calls by library a frame, set against a plain SDL2 + Box2D loop drawing as many
//    sprites. `--velmora` may name another build's binary: the same measure, side by side.
// 2. Checker trials: from each level's start (before its first shot) `--trials` trial
//    shots, each playing the first shot until the ball is back, two ways. In process,
//    as the level checker plays them: the shot on the session itself, then the level
//    loaded again and its start replayed (LevelSession::restore); CPU of this thread
//    (user + system) for the shot and its undoing together. Forked, as the checker once
//    did: a child per shot, its CPU from wait4 (the parent's fork call not counted).
//    Each per shot ÷ the b2World::Step time of the shot's own frames (the replayed
//    start's steps are not counted as Box2D work, only as cost). Before any frame of
//    part 3, so the children inherit only what a checker's children inherit: this
//    process, like the checker, keeps its art as the game does (looks from the per-user
//    cache folder, pixels only when first needed).
// 3. Frames (headless, in this process). Every level's stored solution
//    (content/solutions/levelNN.txt) is played as `velmora --headless --script` plays
//    it, then `--rest` more frames with nothing moving. Per level: frames played, the
//    median, 99th percentile and worst frame time, the median time spent inside
//    b2World::Step in those frames, and frame ÷ step (both medians, over the frames
//    that stepped; Step is timed on every other frame and the frames set against it
//    are the others, so neither pays for the other's clock reads). The worst frame is
//    shown with this thread's CPU time in it, which tells a real spike from a frame
//    the scheduler took the thread off the CPU for. Allocations per frame (operator
//    new, counted by the project's own counting allocator) are split by what the frame
//    held: at rest, a ball in flight, a break (the frame made new objects: shards,
//    bursts, explosions). Whether a break allocates only its new objects' own storage
//    is held by the suite's FrameAllocations test, which follows every block to its
//    free (nothing in the game marks its allocations for it). Every heap call of the process (malloc too, SDL's, FreeType's,
//    Box2D's) is counted as well by the library that made it (tools/heap_census.h), per
//    kind of frame. A level's first frame, in which its start hooks build the
//    objects of play (aim dots, the ball), is counted apart, not as a break. The first
//    level played pays for whatever the process does once (the first break); the
//    worst frame shows it. The levels run in order, `--runs` times; frame figures are
//    the medians over the runs, the worst frame the worst of all, allocations those
//    of the last run.
// 4. Drawn frames: a few levels again (`--draw-levels`, default the first of every map
//    page), drawn every frame by the game's renderer into SDL's offscreen driver (the
//    window's drawing code, software-rendered), for the allocations drawing adds.
// 5. Level clears: every level's solution once more with the preferences saved in a
//    fresh data folder, as the game saves them; the frame of the clear and those after.
//
//   bench_levels [--levels A-B,C,...] [--runs N] [--rest N] [--draw-levels A-B,...]
//                [--trials N] [--starts N] [--no-startup] [--no-drawn] [--velmora PATH] [--bare PATH]
//                [--plain PATH] [--probe PATH]
//
// The machine may be shared: read the ratios, which compare costs measured in the
// same run, rather than the times.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/heap.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_file.h"
#include "tests/game/sling/allocation_counter.h"
#include "tools/bench_drawn.h"
#include "tools/child_process.h"
#include "tools/heap_census.h"
#include "tools/level_session.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::pair<int, int>> levels;      // every level when empty
    std::vector<std::pair<int, int>> drawLevels;  // default: the first level of every map page
    bool drawLevelsGiven = false;
    int runs = 3;
    int rest = 120;
    int trials = 2;
    int starts = 5;
    bool startup = true;
    bool drawnOutside = true;
    fs::path velmora, bare, plain, probe;
};

bool inRanges(const std::vector<std::pair<int, int>>& ranges, int n) {
    return std::any_of(ranges.begin(), ranges.end(), [n](const auto& r) { return n >= r.first && n <= r.second; });
}

bool parseRanges(const std::string& text, std::vector<std::pair<int, int>>& out) {
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int first = 0, last = 0;
        const int n = std::sscanf(part.c_str(), "%d-%d", &first, &last);
        if (n < 1 || first < 1 || (n == 2 && last < first)) return false;
        out.emplace_back(first, n == 2 ? last : first);
    }
    return !out.empty();
}

std::optional<Options> parseOptions(int argc, char** argv) {
    Options o;
    auto number = [&](int& i, int& into, int least) {
        if (i + 1 >= argc) return false;
        char* end = nullptr;
        const long v = std::strtol(argv[++i], &end, 10);
        if (*end || v < least || v > 100000) return false;
        into = static_cast<int>(v);
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        bool ok = true;
        if (a == "--levels") ok = i + 1 < argc && parseRanges(argv[++i], o.levels);
        else if (a == "--draw-levels") {
            ok = i + 1 < argc && parseRanges(argv[++i], o.drawLevels);
            o.drawLevelsGiven = true;
        }
        else if (a == "--runs") ok = number(i, o.runs, 1);
        else if (a == "--rest") ok = number(i, o.rest, 0);
        else if (a == "--trials") ok = number(i, o.trials, 0);
        else if (a == "--starts") ok = number(i, o.starts, 1);
        else if (a == "--no-startup") o.startup = false;
        else if (a == "--no-drawn") o.drawnOutside = false;
        else if (a == "--plain" && i + 1 < argc) o.plain = argv[++i];
        else if (a == "--probe" && i + 1 < argc) o.probe = argv[++i];
        else if (a == "--velmora" && i + 1 < argc) o.velmora = argv[++i];
        else if (a == "--bare" && i + 1 < argc) o.bare = argv[++i];
        else ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: bench_levels [--levels A-B,C,...] [--runs N] [--rest N] [--draw-levels A-B,...]\n"
                         "                    [--trials N] [--starts N] [--no-startup] [--no-drawn] [--velmora PATH]\n"
                         "                    [--bare PATH] [--plain PATH] [--probe PATH]\n");
            return std::nullopt;
        }
    }
    return o;
}

// --- statistics ------------------------------------------------------------------------

// The nearest-rank quantile: the smallest value with at least q of the values at or below it.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(q * static_cast<double>(v.size()));
    return v[std::clamp<size_t>(static_cast<size_t>(rank), 1, v.size()) - 1];
}
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// --- the solutions -------------------------------------------------------------------------

std::string solutionName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return name;
}

std::optional<std::string> readSolution(int level) {
    std::ifstream in(game::contentFolder() / "solutions" / solutionName(level));
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// --- frames of one level -----------------------------------------------------------------

enum class FrameKind { Rest, Flight, Break, First };

// Every heap call of the process by library, per kind of frame, over the frames recorded.
struct HeapByKind {
    uint64_t calls[4][tools::heap_census::kLibraries] = {};
    long frames[4] = {};
};

struct FrameSample {
    double seconds = 0;
    double cpuSeconds = 0;   // this thread's CPU time in the frame
    double stepSeconds = 0;  // time inside b2World::Step, on the frames that time it
    bool stepped = false;
    bool stepTimed = false;
    bool clear = false;  // the frame that cleared the level
    size_t allocations = 0;
    FrameKind kind = FrameKind::Rest;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times and counts every frame of a session. Nothing is allocated between the two reads
// of a frame: the samples are reserved ahead and pushed after the frame's figures are read.
// The clocks must not be what is measured: b2World::Step is timed on every other frame
// only, and the ratio sets those against the frames that were not timed inside; the CPU
// clock (a system call) is read outside the wall-clock reads.
class FrameRecorder : public FrameObserver {
public:
    FrameRecorder(LevelSession& session, HeapByKind* heap)
        : session_(session), world_(session.engine().subsystem<engine::PhysicsWorld>()), heap_(heap) {
        samples.reserve(1 << 16);
    }
    ~FrameRecorder() override {
        if (world_) world_->measureStepTime(nullptr);
    }

    void beforeFrame() override {
        flying_ = session_.ballOut();
        objectsMade_ = session_.engine().scene().objectsMade();
        timeStep_ = world_ && samples.size() % 2 == 1;
        if (world_) world_->measureStepTime(timeStep_ ? &stepSeconds_ : nullptr);
        stepBefore_ = stepSeconds_;
        stepsBefore_ = world_ ? world_->steps() : 0;
        if (heap_) {
            heap_census::refreshLibraries();
            heap_census::counts(heapBefore_);
        }
        allocationsBefore_ = counter_.count();
        cpuStart_ = threadCpuSeconds();
        start_ = Clock::now();
    }
    void afterFrame() override {
        const Clock::time_point end = Clock::now();
        const double cpuEnd = threadCpuSeconds();
        const size_t allocations = counter_.count() - allocationsBefore_;
        uint64_t heapAfter[heap_census::kLibraries];
        if (heap_) heap_census::counts(heapAfter);
        FrameSample s;
        s.seconds = std::chrono::duration<double>(end - start_).count();
        s.cpuSeconds = cpuEnd - cpuStart_;
        s.stepped = world_ && world_->steps() > stepsBefore_;
        s.stepTimed = timeStep_ && s.stepped;
        s.stepSeconds = stepSeconds_ - stepBefore_;
        s.allocations = allocations;
        if (samples.empty()) s.kind = FrameKind::First;
        else if (session_.engine().scene().objectsMade() > objectsMade_) s.kind = FrameKind::Break;
        else if (flying_ || session_.ballOut()) s.kind = FrameKind::Flight;
        if (!clearSeen_ && session_.phase() == LevelPhase::Cleared) s.clear = clearSeen_ = true;
        if (heap_) {
            const int k = int(s.kind);
            ++heap_->frames[k];
            for (int i = 0; i < heap_census::kLibraries; ++i) heap_->calls[k][i] += heapAfter[i] - heapBefore_[i];
        }
        samples.push_back(s);
    }

    std::vector<FrameSample> samples;

private:
    LevelSession& session_;
    engine::PhysicsWorld* world_;
    HeapByKind* heap_;
    uint64_t heapBefore_[heap_census::kLibraries] = {};
    testing_alloc::AllocationCounter counter_;
    double stepSeconds_ = 0, stepBefore_ = 0, cpuStart_ = 0;
    uint64_t stepsBefore_ = 0;
    size_t allocationsBefore_ = 0;
    uint64_t objectsMade_ = 0;
    bool flying_ = false, timeStep_ = false, clearSeen_ = false;
    Clock::time_point start_;
};

// Allocations of a kind of frame.
struct AllocStats {
    long frames = 0;
    size_t total = 0, most = 0;
    void add(size_t n) {
        ++frames;
        total += n;
        most = std::max(most, n);
    }
    void merge(const AllocStats& o) {
        frames += o.frames;
        total += o.total;
        most = std::max(most, o.most);
    }
    static std::string meanMax(long frames, size_t total, size_t most) {
        if (frames == 0) return "-";
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.1f/%zu", double(total) / double(frames), most);
        return buf;
    }
    std::string text() const { return meanMax(frames, total, most); }
};

struct LevelFigures {
    int level = 0;
    long frames = 0;
    double medianUs = 0, p99Us = 0, worstUs = 0, worstCpuUs = 0, stepUs = 0, ratio = 0;
    long worstRun = 0, worstFrame = 0;  // where the worst frame was: run and frame, from 1
    FrameKind worstKind = FrameKind::Rest;
    AllocStats rest, flight, breaks, first;
    bool cleared = false;
};

// One play of the level's solution plus rest frames; nullopt with the reason on failure.
std::optional<std::vector<FrameSample>> playLevel(int level, const std::string& script, int rest,
                                                  const SessionOptions& options, bool& cleared, std::string& error,
                                                  HeapByKind* heap = nullptr) {
    LevelSession session(level, options);
    FrameRecorder recorder(session, heap);
    session.observeFrames(&recorder);
    if (!session.run(script, error)) return std::nullopt;
    cleared = session.phase() == LevelPhase::Cleared;
    session.frames(rest);
    session.observeFrames(nullptr);
    return std::move(recorder.samples);
}

LevelFigures summarise(int level, const std::vector<std::vector<FrameSample>>& runs) {
    LevelFigures f;
    f.level = level;
    std::vector<double> medians, p99s, steps, ratios;
    for (const auto& run : runs) {
        std::vector<double> all, stepped, stepTimes;
        for (const FrameSample& s : run) {
            all.push_back(s.seconds * 1e6);
            if (s.seconds * 1e6 > f.worstUs) {
                f.worstUs = s.seconds * 1e6, f.worstCpuUs = s.cpuSeconds * 1e6, f.worstKind = s.kind;
                f.worstRun = &run - runs.data() + 1, f.worstFrame = &s - run.data() + 1;
            }
            if (s.stepTimed) stepTimes.push_back(s.stepSeconds * 1e6);
            else if (s.stepped) stepped.push_back(s.seconds * 1e6);
        }
        medians.push_back(median(all));
        p99s.push_back(quantile(all, 0.99));
        steps.push_back(median(stepTimes));
        ratios.push_back(stepTimes.empty() ? 0 : median(stepped) / median(stepTimes));
        f.frames = static_cast<long>(run.size());
    }
    // Allocations do not depend on the run: the last run's (the first one pays once-only costs).
    for (const FrameSample& s : runs.back()) {
        AllocStats& into = s.kind == FrameKind::First    ? f.first
                           : s.kind == FrameKind::Break  ? f.breaks
                           : s.kind == FrameKind::Flight ? f.flight
                                                         : f.rest;
        into.add(s.allocations);
    }
    f.medianUs = median(medians);
    f.p99Us = median(p99s);
    f.stepUs = median(steps);
    f.ratio = median(ratios);
    return f;
}

void printHeader() {
    std::printf("%-7s %6s %9s %9s %9s %9s %7s %11s %11s %11s\n", "level", "frames", "median", "p99", "worst",
                "step", "ratio", "alloc rest", "flight", "break");
    std::printf("%-7s %6s %9s %9s %9s %9s %7s %11s %11s %11s\n", "", "", "us", "us", "us", "us", "f/step",
                "mean/max", "mean/max", "mean/max");
}

void printRow(const std::string& name, const LevelFigures& f) {
    std::printf("%-7s %6ld %9.1f %9.1f %9.1f %9.1f %7.2f %11s %11s %11s\n", name.c_str(), f.frames, f.medianUs,
                f.p99Us, f.worstUs, f.stepUs, f.ratio, f.rest.text().c_str(), f.flight.text().c_str(),
                f.breaks.text().c_str());
}

// Below a table: every heap call a frame by kind of frame, the libraries that make most.
void printHeap(const HeapByKind& h) {
    const char* names[] = {"at rest", "in flight", "a break", "first"};
    std::printf("(heap calls of every library (malloc too), mean a frame:\n");
    for (int k = 0; k < 4; ++k) {
        if (h.frames[k] == 0) continue;
        std::vector<std::pair<uint64_t, int>> byCount;
        uint64_t all = 0;
        for (int i = 0; i < heap_census::kLibraries; ++i)
            if (h.calls[k][i] > 0) byCount.emplace_back(h.calls[k][i], i), all += h.calls[k][i];
        std::sort(byCount.rbegin(), byCount.rend());
        std::printf("  %-9s %7.2f", names[k], double(all) / double(h.frames[k]));
        for (size_t i = 0; i < byCount.size() && i < 5; ++i)
            std::printf("%s %s %.2f", i ? "," : ":", heap_census::libraryName(byCount[i].second),
                        double(byCount[i].first) / double(h.frames[k]));
        std::printf("\n");
    }
    std::printf(" \"(program)\": the game's own code, its operator new included)\n");
}

// Below a table: the levels' first frames, apart from the breaks.
void printFirstFrames(const LevelFigures& all) {
    std::printf("(each level's first frame, its start hooks building the objects of play: %s allocations (mean/max))\n",
                all.first.text().c_str());
}

LevelFigures summaryRow(const std::vector<LevelFigures>& levels, int& worstLevel) {
    LevelFigures all;
    std::vector<double> medians, p99s, steps, ratios;
    for (const LevelFigures& f : levels) {
        all.frames += f.frames;
        medians.push_back(f.medianUs);
        p99s.push_back(f.p99Us);
        steps.push_back(f.stepUs);
        ratios.push_back(f.ratio);
        if (f.worstUs > all.worstUs) {
            all.worstUs = f.worstUs, all.worstCpuUs = f.worstCpuUs, worstLevel = f.level;
            all.worstRun = f.worstRun, all.worstFrame = f.worstFrame, all.worstKind = f.worstKind;
        }
        all.rest.merge(f.rest);
        all.flight.merge(f.flight);
        all.breaks.merge(f.breaks);
        all.first.merge(f.first);
    }
    all.medianUs = median(medians);
    all.p99Us = *std::max_element(p99s.begin(), p99s.end());
    all.stepUs = median(steps);
    all.ratio = median(ratios);
    return all;
}

// --- checker trials ----------------------------------------------------------------------

// The script up to its first shot, and the first shot line.
std::pair<std::string, std::string> splitAtFirstShot(const std::string& script) {
    std::istringstream in(script);
    std::string before, line;
    while (std::getline(in, line)) {
        if (line.rfind("shot ", 0) == 0) return {before, line + "\n"};
        before += line + "\n";
    }
    return {before, {}};
}

struct TrialFigures {
    long shots = 0;
    double cpuSeconds = 0, systemSeconds = 0, stepSeconds = 0, restoreSeconds = 0;
    long steps = 0;
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; }

// This thread's CPU so far: user + system (the scheduler's own count, to the nanosecond),
// and system alone (rusage's share of it).
std::pair<double, double> threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {double(t.tv_sec) + double(t.tv_nsec) * 1e-9, seconds(u.ru_stime)};
}

// The shot, then frames until the ball is back (at most 30 s of game time): b2World::Step
// seconds and frames.
std::pair<double, long> playTrialShot(LevelSession& session, const std::string& shot) {
    double stepSeconds = 0;
    auto* world = session.engine().subsystem<engine::PhysicsWorld>();
    world->measureStepTime(&stepSeconds);
    const long before = session.framesRun();
    std::string error;
    session.run(shot, error);
    for (int i = 0; i < 1800 && session.ballOut() && session.phase() == LevelPhase::Playing; ++i) session.frames(1);
    world->measureStepTime(nullptr);
    return {stepSeconds, session.framesRun() - before};
}

[[noreturn]] void trialChild(LevelSession& session, const std::string& shot, int fd) {
    const auto [stepSeconds, frames] = playTrialShot(session, shot);
    char buf[96];
    const int n = std::snprintf(buf, sizeof buf, "%.9f %ld\n", stepSeconds, frames);
    if (write(fd, buf, static_cast<size_t>(n)) != n) _exit(1);
    _exit(0);
}

// The checker's way: each shot played on the session and undone by replaying the start.
bool trialsInProcess(int level, const std::string& script, int count, TrialFigures& into) {
    auto [before, shot] = splitAtFirstShot(script);
    if (shot.empty()) return false;
    LevelSession session(level);
    std::string error;
    if (!session.run(before, error)) return false;
    const History start = session.history();
    for (int t = 0; t < count; ++t) {
        const auto [cpu0, sys0] = threadCpu();
        const auto [step, frames] = playTrialShot(session, shot);
        const double played = threadCpu().first;
        session.restore(start);
        const auto [cpu1, sys1] = threadCpu();
        into.shots += 1;
        into.stepSeconds += step;
        into.steps += frames;
        into.cpuSeconds += cpu1 - cpu0;
        into.systemSeconds += sys1 - sys0;
        into.restoreSeconds += cpu1 - played;
    }
    return true;
}

bool trialsForked(int level, const std::string& script, int count, TrialFigures& into) {
    auto [before, shot] = splitAtFirstShot(script);
    if (shot.empty()) return false;
    LevelSession session(level);
    std::string error;
    if (!session.run(before, error)) return false;
    for (int t = 0; t < count; ++t) {
        int fd[2];
        if (pipe(fd) != 0) return false;
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            close(fd[0]);
            trialChild(session, shot, fd[1]);
        }
        close(fd[1]);
        std::string out;
        char buf[256];
        for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        close(fd[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double step = 0;
        long frames = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(out.c_str(), "%lf %ld", &step, &frames) != 2)
            return false;
        into.shots += 1;
        into.stepSeconds += step;
        into.steps += frames;
        into.cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
        into.systemSeconds += seconds(usage.ru_stime);
    }
    return true;
}

void printTrials(const char* way, const TrialFigures& t) {
    if (t.shots == 0 || t.stepSeconds <= 0) return;
    const double n = double(t.shots);
    std::printf("  %-10s  %8.2f  %7.2f  %8.2f  %10.2f  %5.1f\n", way, t.cpuSeconds / n * 1e3,
                t.systemSeconds / n * 1e3, t.restoreSeconds / n * 1e3, t.stepSeconds / n * 1e3,
                t.cpuSeconds / t.stepSeconds);
}

// --- start-up and memory -------------------------------------------------------------------

struct Starts {
    double seconds = 0;  // median wall time
    long peakKiB = 0;    // the largest of the runs
    bool ok = false;
};

Starts measureStarts(int runs, const std::function<std::vector<std::string>(const fs::path&)>& args,
                     const std::vector<std::string>& env) {
    std::vector<double> times;
    Starts s;
    s.ok = true;
    for (int i = 0; i < runs; ++i) {
        tools::TempDir dir("bench_levels");
        // The game picks its drivers itself; a driver named from outside would skew both sides.
        const tools::ChildRun r = tools::runChild(args(dir.path()), env, {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"});
        if (!r.ok) {
            s.ok = false;
            return s;
        }
        times.push_back(r.wallSeconds);
        s.peakKiB = std::max(s.peakKiB, r.peakKiB);
    }
    s.seconds = median(times);
    return s;
}

// Xvfb on a free display for the windowed figures, stopped with the object.
class PrivateDisplay {
public:
    PrivateDisplay() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            display_ = d;
            return;
        }
        for (int n = 97; n < 120; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(socket) || fs::exists(lock)) continue;
            const std::string name = ":" + std::to_string(n);
            pid_ = tools::startChild({"Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, {},
                                     /*inPath=*/true);
            if (pid_ == 0) return;
            for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists(socket)) display_ = name;
            return;
        }
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// A start row compares times and memory; a level row (timed by its script) memory only.
void printStartRow(const char* what, const Starts& game, const Starts& bare, bool times = true) {
    if (!game.ok || !bare.ok) {
        std::printf("%-28s  (a run failed)\n", what);
        return;
    }
    if (times)
        std::printf("%-28s %9.1f ms %9.1f ms %7.2f", what, game.seconds * 1e3, bare.seconds * 1e3,
                    game.seconds / bare.seconds);
    else
        std::printf("%-28s %12s %12s %7s", what, "-", "-", "-");
    std::printf(" %9.1f MiB %9.1f MiB %7.2f\n", game.peakKiB / 1024.0, bare.peakKiB / 1024.0,
                double(game.peakKiB) / double(bare.peakKiB));
}

void startupAndMemory(const Options& o, int rssLevel) {
    const fs::path velmora = fs::absolute(o.velmora), bare = fs::absolute(o.bare);
    if (!fs::exists(velmora) || !fs::exists(bare)) {
        std::printf("\nstart-up: %s or %s is missing (--velmora, --bare)\n", velmora.c_str(), bare.c_str());
        return;
    }
    const std::string scene = std::to_string(rssLevel + 1);
    std::printf("start-up to the first frame and exit (median of %d), peak RSS (largest)\n", o.starts);
    std::printf("%-28s %12s %12s %7s %13s %13s %7s\n", "", "game", "plain SDL2", "ratio", "game RSS", "plain RSS",
                "ratio");

    // The window keeps running after its script: the solution is played and then quits.
    tools::TempDir scripts("bench_levels");
    const fs::path played = scripts.path() / "played.txt";
    {
        std::ofstream out(played);
        out << readSolution(rssLevel).value_or("") << "\nquit\n";
    }
    // The art cache: a folder of the bench's own, filled by one start before any is
    // timed, so "start" is a start with the art cached as a player's second start is;
    // "first start" gives every run an empty cache folder, as a fresh install has.
    tools::TempDir cache("bench_levels");
    auto game = [&](bool headless, bool play, bool cached = true) {
        return [&, headless, play, cached](const fs::path& dir) {
            const fs::path cacheDir = cached ? cache.path() : dir / "cache";
            std::vector<std::string> a = {velmora.string(), "--data-dir", dir.string(), "--cache-dir",
                                          cacheDir.string()};
            if (headless) a.push_back("--headless");
            if (play) a.insert(a.end(), {"--scene", scene, "--script", played.string()});
            else a.insert(a.end(), {"--frames", "1"});
            return a;
        };
    };
    auto bareArgs = [&](bool headless, int frames) {
        return [&, headless, frames](const fs::path&) {
            std::vector<std::string> a = {bare.string(), "--frames", std::to_string(frames)};
            if (headless) a.push_back("--headless");
            return a;
        };
    };
    const Starts bareHeadless = measureStarts(o.starts, bareArgs(true, 1), {});
    printStartRow("headless: first start", measureStarts(o.starts, game(true, false, false), {}), bareHeadless);
    measureStarts(1, game(true, false), {});  // fills the cache
    printStartRow("headless: start", measureStarts(o.starts, game(true, false), {}), bareHeadless);
    printStartRow(("headless: level " + std::to_string(rssLevel)).c_str(), measureStarts(1, game(true, true), {}),
                  bareHeadless, false);

    PrivateDisplay display;
    if (display.name().empty()) {
        std::printf("windowed: no DISPLAY and no Xvfb to start: skipped\n");
        return;
    }
    const std::vector<std::string> env = {"DISPLAY=" + display.name()};
    const Starts bareWindow = measureStarts(o.starts, bareArgs(false, 1), env);
    printStartRow("windowed: start", measureStarts(o.starts, game(false, false), env), bareWindow);
    // The bare program shows as many frames as the level plays, at the same pace.
    printStartRow(("windowed: level " + std::to_string(rssLevel)).c_str(), measureStarts(1, game(false, true), env),
                  measureStarts(1, bareArgs(false, 600), env), false);
}

// --- the frame of a level clear ------------------------------------------------------------

// Each level's solution once more, headless, with the preferences in a fresh data folder
// as the game keeps them, so the save the clear makes is part of the measure: the frame
// that shows the clear, and the worst of the ten after it (a finished write is taken up
// on one of them).
void levelClears(const std::vector<std::pair<int, std::string>>& levels) {
    constexpr int kAfter = 10;
    std::vector<double> clears;
    double worst = 0, worstCpu = 0, worstAfter = 0;
    int worstLevel = 0, worstAfterLevel = 0;
    for (const auto& [level, script] : levels) {
        tools::TempDir dir("bench_levels");
        bool cleared = false;
        std::string error;
        SessionOptions onDisk;
        onDisk.dataDir = dir.path();
        auto played = playLevel(level, script, kAfter, onDisk, cleared, error);
        if (!played) {
            std::fprintf(stderr, "bench_levels: level %d with prefs on disk: %s\n", level, error.c_str());
            continue;
        }
        auto clear = std::find_if(played->begin(), played->end(), [](const FrameSample& s) { return s.clear; });
        if (clear == played->end()) continue;
        const double us = clear->seconds * 1e6;
        clears.push_back(us);
        if (us > worst) worst = us, worstCpu = clear->cpuSeconds * 1e6, worstLevel = level;
        for (auto it = clear + 1; it != played->end() && it - clear <= kAfter; ++it)
            if (it->seconds * 1e6 > worstAfter) worstAfter = it->seconds * 1e6, worstAfterLevel = level;
    }
    std::printf("\nlevel clear, preferences saved in a data folder (%zu levels cleared)\n", clears.size());
    if (clears.empty()) return;
    std::printf("clear frame: median %.1f us, worst %.1f us (level %d, %.1f us CPU); "
                "the %d frames after it: worst %.1f us (level %d)\n",
                median(clears), worst, worstLevel, worstCpu, kAfter, worstAfter, worstAfterLevel);
}

fs::path besideThisTool(const char* argv0, const fs::path& relative) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0);
    return (self.parent_path() / relative).lexically_normal();
}

int run(int argc, char** argv) {
    std::optional<Options> parsed = parseOptions(argc, argv);
    if (!parsed) return 2;
    Options o = *parsed;
    if (o.velmora.empty()) o.velmora = besideThisTool(argv[0], "../app/velmora");
    if (o.bare.empty()) o.bare = besideThisTool(argv[0], "bench_bare_sdl");
    if (o.plain.empty()) o.plain = besideThisTool(argv[0], "bench_plain_loop");
    if (o.probe.empty()) o.probe = besideThisTool(argv[0], "libframe_probe.so");
    engine::LogBook::setEcho(false);

    std::string error;
    if (!prepareContent(error)) {
        std::fprintf(stderr, "bench_levels: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::pair<int, std::string>> levels;
    for (const game::LevelDef& def : game::contentLevels()) {
        if (!o.levels.empty() && !inRanges(o.levels, def.number)) continue;
        std::optional<std::string> script = readSolution(def.number);
        if (!script) {
            std::fprintf(stderr, "bench_levels: level %d has no stored solution (%s)\n", def.number,
                         solutionName(def.number).c_str());
            return 1;
        }
        levels.emplace_back(def.number, std::move(*script));
    }
    if (levels.empty()) {
        std::fprintf(stderr, "bench_levels: no level chosen\n");
        return 2;
    }

    // Start-up and memory first, while this process is small: a spawned child's peak RSS
    // counts from the spawning process's at the time of the spawn.
    if (o.startup) {
        startupAndMemory(o, levels.front().first);
        std::printf("\n");
    }
    // Drawn frames of the game binary, from outside.
    if (!o.drawLevelsGiven)
        for (const auto& [n, script] : levels)
            if ((n - 1) % 10 == 0) o.drawLevels.emplace_back(n, n);
    o.drawLevelsGiven = true;
    if (o.drawnOutside) {
        DrawnSetup d;
        d.velmora = fs::absolute(o.velmora);
        d.plainLoop = fs::absolute(o.plain);
        d.probe = fs::absolute(o.probe);
        d.rest = o.rest;
        for (const auto& l : levels)
            if (inRanges(o.drawLevels, l.first)) d.levels.push_back(l);
        drawnFrames(d);
        std::printf("\n");
    }
    // Checker trials next, while this process has painted only what a checker's has.
    if (o.trials > 0) {
        TrialFigures inProcess, forked;
        for (const auto& [n, script] : levels) {
            if (!trialsInProcess(n, script, o.trials, inProcess))
                std::fprintf(stderr, "bench_levels: level %d: an in-process trial shot failed\n", n);
            if (!trialsForked(n, script, o.trials, forked))
                std::fprintf(stderr, "bench_levels: level %d: a forked trial shot failed\n", n);
        }
        std::printf("checker trials: %ld shots (%d a level), %ld frames; per shot, ms; ratio = CPU / b2World::Step\n",
                    inProcess.shots, o.trials, inProcess.steps);
        std::printf("  %-10s  %8s  %7s  %8s  %10s  %5s\n", "trials", "CPU", "kernel", "undoing", "b2 Step", "ratio");
        printTrials("in process", inProcess);
        printTrials("forked", forked);
        std::printf("\n");
    }

    // Frames, headless.
    std::printf("frames, headless: each level's solution and %d frames at rest, %d run(s)\n", o.rest, o.runs);
    printHeader();
    std::vector<std::vector<std::vector<FrameSample>>> samples(levels.size());
    HeapByKind heapHeadless;
    for (int r = 0; r < o.runs; ++r)
        for (size_t i = 0; i < levels.size(); ++i) {
            bool cleared = false;
            auto played = playLevel(levels[i].first, levels[i].second, o.rest, {}, cleared, error,
                                    r + 1 == o.runs ? &heapHeadless : nullptr);
            if (!played) {
                std::fprintf(stderr, "bench_levels: level %d: %s\n", levels[i].first, error.c_str());
                return 1;
            }
            if (!cleared) std::fprintf(stderr, "bench_levels: level %d: the solution no longer clears it\n", levels[i].first);
            samples[i].push_back(std::move(*played));
        }
    std::vector<LevelFigures> figures;
    for (size_t i = 0; i < levels.size(); ++i) {
        figures.push_back(summarise(levels[i].first, samples[i]));
        printRow(std::to_string(levels[i].first), figures.back());
    }
    int worstLevel = 0;
    const LevelFigures all = summaryRow(figures, worstLevel);
    printRow("all", all);
    printFirstFrames(all);
    printHeap(heapHeadless);
    const char* kinds[] = {"at rest", "in flight", "a break", "the level's first"};
    std::printf("(all: medians over the levels; p99 and worst: the largest; worst frame in level %d, run %ld,\n"
                " frame %ld, %s: %.1f us wall of which %.1f us on this thread's CPU: the rest is time the thread\n"
                " did not run)\n",
                worstLevel, all.worstRun, all.worstFrame, kinds[int(all.worstKind)], all.worstUs, all.worstCpuUs);

    // Drawn frames.
    if (!o.drawLevelsGiven)
        for (const auto& [n, script] : levels)
            if ((n - 1) % 10 == 0) o.drawLevels.emplace_back(n, n);
    std::vector<LevelFigures> drawn;
    HeapByKind heapDrawn;
    for (const auto& [n, script] : levels) {
        if (!inRanges(o.drawLevels, n)) continue;
        bool cleared = false;
        SessionOptions drawing;
        drawing.draw = true;
        auto played = playLevel(n, script, o.rest, drawing, cleared, error, &heapDrawn);
        if (!played) {
            std::fprintf(stderr, "bench_levels: level %d drawn: %s\n", n, error.c_str());
            return 1;
        }
        if (drawn.empty()) {
            std::printf("\nframes drawn offscreen by the game's renderer (software): allocations\n");
            printHeader();
        }
        drawn.push_back(summarise(n, {std::move(*played)}));
        printRow(std::to_string(n), drawn.back());
    }
    if (!drawn.empty()) {
        const LevelFigures allDrawn = summaryRow(drawn, worstLevel);
        printRow("all", allDrawn);
        printFirstFrames(allDrawn);
        printHeap(heapDrawn);
    }

    levelClears(levels);

    return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) {
    engine::setHeapPolicy();  // as the game sets it, so the heap the trials inherit is the game's
    // The art as the game keeps it: read from the per-user cache folder, pixels when first
    // needed, so the trials fork from a process as small as a checker's.
    engine::setCacheFolder(engine::userCacheFolder());
    const int code = tools::run(argc, argv);
    SDL_Quit();
    return code;
}
