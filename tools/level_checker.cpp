// The level checker: proves that every level can be cleared, by playing it.
//
// For each level file it runs the game's own validator, then searches, by simulating
// real shots through the game's code (tools/level_session.h), for pull vectors that
// clear the level within its balls and its countdown. The search goes shot by shot:
// from the state after the shots so far it tries a grid of pulls over angle and length
// within the pull radius (four times as fine when none of it changes anything), refines
// around the best, and follows the most promising few (most bottles broken, then
// balloons popped). A level in mid-play is kept by fork():
// every trial shot runs in a child process that starts from an exact copy of the
// level, so the shots before it are never replayed.
//
// Among the clearing shots found, one whose small neighbours (±0.004 m of pull) also
// clear is preferred: a solution balanced on a knife's edge would break on the
// slightest change of the physics.
//
// The solution is written as a script (content/solutions/levelNN.txt) that
// `velmora --headless --scene N+1 --script FILE` replays in a fresh data folder; the
// checker replays it once in a fresh session, and through the game binary when it is
// found next to this tool (or given with --velmora), before it counts the level as
// solved.
//
// Difficulty: the share of random shots from the level's start that break at least
// one bottle. The shots are drawn with a fixed seed, launch angle uniform in
// [-10, 80] degrees, pull length uniform in [0.25, 1] x the pull radius: roughly where
// a player aims, so the figure falls as targets get smaller, farther and better hidden.
//
// Levels run in parallel, one worker process per core. Output: one row per level and
// the average difficulty per map page.
//
//   level_checker [--levels A-B,C,...] [--jobs N] [--random N] [--seconds S] [--no-write]
//                 [--velmora PATH] [--content DIR]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_ui.h"
#include "game/scenes/object_stages.h"
#include "tools/level_session.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// --- settings ------------------------------------------------------------------

constexpr int kMaxShotFrames = 60 * 30;  // a ball still out after 30 s is stuck (on a mover, a windmill)
constexpr int kMaxSettleFrames = 90;     // after the ball is back: a tipping shelf may still drop a bottle
constexpr float kSettled = 0.05f;        // m/s
constexpr int kClearTailFrames = 30;     // the clear panel stays up for a moment at the end
constexpr float kMinAngle = -10, kMaxAngle = 80;
constexpr int kAngleSteps = 16, kLengthSteps = 7;
// When no shot of the grid breaks, pops or clears anything: a grid four times as fine.
constexpr int kFineAngleSteps = 46, kFineLengthSteps = 12;
constexpr float kMinLength = 0.4f;       // of the pull radius
constexpr int kRefineAround = 4;
constexpr float kNudge = 0.004f;         // m: a robust clear still clears nudged by this
constexpr uint32_t kRandomSeed = 20240611;

struct Options {
    std::vector<std::pair<int, int>> ranges;  // --levels 1-10,14,20-22; every level when empty
    int jobs = 0;
    int randomShots = 200;
    double secondsPerLevel = 240;
    bool write = true;
    fs::path velmora;
    fs::path content;
};

// --- shots ---------------------------------------------------------------------

// A pull in thousandths of a metre: written to the script as it is tried, so the
// replay parses exactly the numbers the search played.
struct Shot {
    int dx = 0, dy = 0;
    std::string line() const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "shot %.3f %.3f\n", dx / 1000.0, dy / 1000.0);
        return buf;
    }
};

Shot pull(float angleDeg, float length) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return {static_cast<int>(std::lround(-std::cos(a) * length * 1000)),
            static_cast<int>(std::lround(-std::sin(a) * length * 1000))};
}

struct Outcome {
    bool launched = false, cleared = false, failed = false, stuck = false;
    int bottles = 0, balls = 0, balloons = 0;
    int frames = 0;     // after the shot's own 8 frames, up to the next shot or the clear
    float timeLeft = 0;

    bool usable() const { return launched && !failed && !stuck; }
};

std::string pack(const Outcome& o) {
    std::ostringstream s;
    s << o.launched << ' ' << o.cleared << ' ' << o.failed << ' ' << o.stuck << ' ' << o.bottles << ' ' << o.balls
      << ' ' << o.balloons << ' ' << o.frames << ' ' << o.timeLeft;
    return s.str();
}

Outcome unpackOutcome(const std::string& text) {
    Outcome o;
    std::istringstream s(text);
    if (!(s >> o.launched >> o.cleared >> o.failed >> o.stuck >> o.bottles >> o.balls >> o.balloons >> o.frames >>
          o.timeLeft))
        o.stuck = true;  // the child died: count the shot as unusable
    return o;
}

// Plays one shot and runs on until the ball is back and the level has settled, the
// level is cleared (the clear panel is up) or lost.
Outcome playShot(LevelSession& s, const Shot& shot, bool timed) {
    Outcome o;
    std::string error;
    if (!s.run(shot.line(), error)) return o;
    o.launched = s.ballOut() || s.phase() == LevelPhase::Cleared;
    bool back = false;
    int settle = 0;
    for (; o.frames < kMaxShotFrames; ++o.frames) {
        const LevelPhase p = s.phase();
        if (p == LevelPhase::Cleared) {
            o.cleared = true;
            break;
        }
        if (p == LevelPhase::Failed || (timed && s.timeLeft() < 0)) {
            o.failed = true;
            break;
        }
        if (!back && !s.ballOut()) back = true;
        if (back) {
            if (s.bottleTotal() > 0 && s.lifeTotal() == 0) {
                o.failed = true;
                break;
            }
            if (s.bottleMotion() < kSettled || settle >= kMaxSettleFrames) break;
            ++settle;
        }
        s.frames(1);
    }
    o.stuck = o.frames >= kMaxShotFrames;
    o.bottles = s.bottleTotal();
    o.balls = s.lifeTotal();
    o.balloons = s.balloons();
    o.timeLeft = s.timeLeft();
    return o;
}

// --- fork: a level in mid-play, copied --------------------------------------------

// Runs `work` in a child process, a copy of this one, and returns what it printed.
std::string inChild(const std::function<std::string()>& work) {
    int fd[2];
    if (pipe(fd) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fd[0]);
        close(fd[1]);
        return {};
    }
    if (pid == 0) {
        close(fd[0]);
        const std::string out = work();
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fd[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd[1]);
        _exit(0);
    }
    close(fd[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// --- the search --------------------------------------------------------------------

struct Trial {
    Shot shot;
    Outcome outcome;
};

struct Solution {
    std::vector<Shot> shots;
    std::vector<int> frames;
    int ballsLeft = -1;
    bool found() const { return ballsLeft >= 0; }
};

struct Search {
    LevelSession& session;
    bool timed = false;
    int startBottles = 0;
    float radius = 1;
    Clock::time_point deadline;
    long trials = 0;  // shots simulated by this process and the children it waited for

    Outcome trial(const Shot& shot) {
        ++trials;
        return unpackOutcome(inChild([&] { return pack(playShot(session, shot, timed)); }));
    }

    std::vector<Trial> grid(int angleSteps = kAngleSteps, int lengthSteps = kLengthSteps) {
        std::vector<Trial> out;
        for (int i = 0; i < angleSteps; ++i)
            for (int j = 0; j < lengthSteps; ++j) {
                const float angle = kMinAngle + (kMaxAngle - kMinAngle) * i / (angleSteps - 1);
                const float length = radius * (kMinLength + (1 - kMinLength) * j / (lengthSteps - 1));
                Shot s = pull(angle, length);
                out.push_back({s, trial(s)});
            }
        return out;
    }

    static long score(const Outcome& o, int bottlesBefore, int balloonsBefore) {
        if (!o.usable()) return -1;
        return (bottlesBefore - o.bottles) * 100L + (balloonsBefore - o.balloons) * 10L + (o.cleared ? 1000L : 0L);
    }

    // Around the best trials: half a grid step in angle and length each way.
    void refine(std::vector<Trial>& trials, int bottles, int balloons) {
        std::vector<Trial> best = trials;
        std::sort(best.begin(), best.end(), [&](const Trial& a, const Trial& b) {
            return score(a.outcome, bottles, balloons) > score(b.outcome, bottles, balloons);
        });
        const float da = (kMaxAngle - kMinAngle) / (kAngleSteps - 1) * 0.5f;
        const float dl = radius * (1 - kMinLength) / (kLengthSteps - 1) * 0.5f;
        for (int k = 0; k < kRefineAround && k < static_cast<int>(best.size()); ++k) {
            if (score(best[k].outcome, bottles, balloons) <= 0) break;
            const float x = -best[k].shot.dx / 1000.f, y = -best[k].shot.dy / 1000.f;
            const float angle = std::atan2(y, x) * 180.f / 3.14159265f, length = std::hypot(x, y);
            for (int a = -1; a <= 1; ++a)
                for (int l = -1; l <= 1; ++l) {
                    if (a == 0 && l == 0) continue;
                    const float len = std::min(radius, length + l * dl);
                    Shot s = pull(angle + a * da, len);
                    trials.push_back({s, trial(s)});
                }
        }
    }

    // How many of the four nudged copies of a clearing shot clear too.
    int robustness(const Shot& s) {
        int n = 0;
        const int d = static_cast<int>(kNudge * 1000);
        for (Shot nudged : {Shot{s.dx + d, s.dy}, Shot{s.dx - d, s.dy}, Shot{s.dx, s.dy + d}, Shot{s.dx, s.dy - d}})
            n += trial(nudged).cleared;
        return n;
    }

    std::optional<Trial> bestClear(std::vector<Trial>& trials) {
        std::vector<Trial> clears;
        for (const Trial& t : trials)
            if (t.outcome.usable() && t.outcome.cleared) clears.push_back(t);
        if (clears.empty()) return std::nullopt;
        std::sort(clears.begin(), clears.end(), [](const Trial& a, const Trial& b) {
            if (a.outcome.balls != b.outcome.balls) return a.outcome.balls > b.outcome.balls;
            return a.outcome.frames < b.outcome.frames;
        });
        std::optional<Trial> chosen;
        int most = -1;
        for (size_t k = 0; k < clears.size() && k < 4; ++k) {
            const int r = robustness(clears[k].shot);
            if (r > most) most = r, chosen = clears[k];
            if (r == 4) break;
        }
        return chosen;
    }

    // Children to follow: the best few distinct results that made progress.
    std::vector<Trial> promising(std::vector<Trial> trials, int bottles, int balloons, int width) {
        std::sort(trials.begin(), trials.end(), [&](const Trial& a, const Trial& b) {
            const long sa = score(a.outcome, bottles, balloons), sb = score(b.outcome, bottles, balloons);
            if (sa != sb) return sa > sb;
            if (a.outcome.balls != b.outcome.balls) return a.outcome.balls > b.outcome.balls;
            return a.outcome.frames < b.outcome.frames;
        });
        std::vector<Trial> out;
        for (const Trial& t : trials) {
            if (static_cast<int>(out.size()) >= width || score(t.outcome, bottles, balloons) <= 0) break;
            const bool same = std::any_of(out.begin(), out.end(), [&](const Trial& o) {
                return o.outcome.bottles == t.outcome.bottles && o.outcome.balloons == t.outcome.balloons &&
                       std::abs(o.shot.dx - t.shot.dx) + std::abs(o.shot.dy - t.shot.dy) < 60;
            });
            if (!same) out.push_back(t);
        }
        return out;
    }

    static std::string packSolution(const Solution& s, long trials) {
        std::ostringstream o;
        o << trials << ' ' << s.ballsLeft << ' ' << s.shots.size();
        for (size_t i = 0; i < s.shots.size(); ++i) o << ' ' << s.shots[i].dx << ' ' << s.shots[i].dy << ' ' << s.frames[i];
        return o.str();
    }

    static Solution unpackSolution(const std::string& text, long& trials) {
        Solution s;
        std::istringstream in(text);
        size_t n = 0;
        long t = 0;
        if (!(in >> t >> s.ballsLeft >> n)) return {};
        trials += t;
        for (size_t i = 0; i < n; ++i) {
            Shot shot;
            int frames = 0;
            if (!(in >> shot.dx >> shot.dy >> frames)) return {};
            s.shots.push_back(shot);
            s.frames.push_back(frames);
        }
        return s;
    }

    // The best solution from the level as it is now, within `shotsLeft` more shots.
    Solution from(int depth, int shotsLeft) {
        Solution none;
        if (shotsLeft <= 0 || Clock::now() > deadline) return none;
        const int bottles = session.bottleTotal(), balloons = session.balloons();
        std::vector<Trial> trials = grid();
        const auto progress = [&] {
            return std::any_of(trials.begin(), trials.end(),
                               [&](const Trial& t) { return score(t.outcome, bottles, balloons) > 0; });
        };
        if (!progress()) trials = grid(kFineAngleSteps, kFineLengthSteps);
        refine(trials, bottles, balloons);
        if (std::optional<Trial> clear = bestClear(trials)) {
            Solution s;
            s.shots = {clear->shot};
            s.frames = {clear->outcome.frames + kClearTailFrames};
            s.ballsLeft = clear->outcome.balls;
            return s;
        }
        if (shotsLeft == 1) return none;
        const int width = depth == 0 ? 4 : depth == 1 ? 3 : 2;
        Solution best;
        for (const Trial& t : promising(trials, bottles, balloons, width)) {
            const int limit = best.found() ? static_cast<int>(best.shots.size()) - 1 : shotsLeft;
            if (limit <= 1 || Clock::now() > deadline) break;
            const std::string text = inChild([&] {
                trials_reset();
                Outcome o = playShot(session, t.shot, timed);
                Solution rest = o.usable() && !o.cleared ? from(depth + 1, limit - 1) : Solution{};
                if (rest.found()) {
                    rest.shots.insert(rest.shots.begin(), t.shot);
                    rest.frames.insert(rest.frames.begin(), o.frames);
                }
                return packSolution(rest, this->trials);
            });
            Solution s = unpackSolution(text, this->trials);
            if (s.found() && (!best.found() || s.shots.size() < best.shots.size() ||
                              (s.shots.size() == best.shots.size() && s.ballsLeft > best.ballsLeft)))
                best = s;
        }
        return best;
    }

    void trials_reset() { trials = 0; }
};

// --- one level -------------------------------------------------------------------

struct LevelReport {
    int number = 0;
    std::string error;  // validation or search failure
    int balls = 0, bottles = 0, seconds = 0;
    bool timed = false;
    int shots = 0, ballsLeft = -1;
    double randomHits = 0;
    long trials = 0;
    double seconds_taken = 0;
    std::string replay = "-";  // "ok", or what went wrong
};

// From the scene's load to the first frame the ball takes input: the first-time help
// of level 1 paged through, then the info panel's play button.
std::string startPlay(LevelSession& s) {
    std::string script = "frames 1\n", error;
    s.frames(1);
    if (s.buttonShown("OnHelp")) {
        for (int i = 0; i < 4; ++i) {
            script += "tap OnHelp\nframes 1\n";
            s.run("tap OnHelp\nframes 1\n", error);
        }
    }
    script += "tap Levelplay\nframes 2\n";
    s.run("tap Levelplay\nframes 2\n", error);
    return script;
}

std::string scriptText(const LevelReport& r, const std::string& preamble, const Solution& sol) {
    std::ostringstream o;
    o << "# Level " << r.number << ": cleared in " << sol.shots.size() << (sol.shots.size() == 1 ? " shot" : " shots")
      << " with " << sol.ballsLeft << " of " << r.balls << " balls left.\n"
      << "# Written by tools/level_checker; replay in a fresh data folder:\n"
      << "#   velmora --headless --scene " << r.number + 1 << " --script level" << (r.number < 10 ? "0" : "")
      << r.number << ".txt\n"
      << preamble;
    for (size_t i = 0; i < sol.shots.size(); ++i) o << sol.shots[i].line() << "frames " << sol.frames[i] << "\n";
    return o.str();
}

double randomHitShare(Search& search, int count) {
    if (count <= 0) return 0;
    std::mt19937 rng(kRandomSeed);
    std::uniform_real_distribution<float> angle(kMinAngle, kMaxAngle), length(0.25f, 1.f);
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const float a = angle(rng), l = length(rng);
        const Outcome o = search.trial(pull(a, l * search.radius));
        hits += o.launched && (o.cleared || o.bottles < search.startBottles);
    }
    return double(hits) / count;
}

// The stored script, played from a fresh level: does it clear it and raise the progress?
std::string replayInSession(int number, const std::string& script) {
    return inChild([&] {
        LevelSession s(number);
        std::string error;
        if (!s.run(script, error)) return error;
        if (s.phase() != LevelPhase::Cleared) return std::string("not cleared at the end");
        const int want = number == game::kLastLevel ? 0 : number + 1;
        if (s.levelReached() != want) return "levelReached " + std::to_string(s.levelReached());
        return std::string("ok");
    });
}

std::string replayInBinary(const fs::path& velmora, int number, const fs::path& script) {
    if (velmora.empty()) return "ok";
    const fs::path dir = fs::temp_directory_path() / ("level_checker_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string cmd = "'" + velmora.string() + "' --headless --scene " + std::to_string(number + 1) +
                            " --data-dir '" + (dir / "data").string() + "' --script '" + script.string() +
                            "' --dump-state '" + dump.string() + "' > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::string verdict = "binary: exit " + std::to_string(WEXITSTATUS(status));
    if (status == 0 && fs::exists(dump)) {
        std::ifstream in(dump);
        nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
        const auto& shown = d["shown"];
        const bool panel = std::find(shown.begin(), shown.end(), "LevelComplete") != shown.end();
        const int reached = d["prefs"].value("levelReached", 0);
        const int want = number == game::kLastLevel ? 0 : number + 1;
        verdict = !panel ? "binary: no clear panel" : reached != want ? "binary: levelReached " + std::to_string(reached) : "ok";
    }
    fs::remove_all(dir);
    return verdict;
}

LevelReport checkLevel(const game::LevelDef& def, const Options& opt) {
    const auto began = Clock::now();
    LevelReport r;
    r.number = def.number;
    r.balls = def.lifeTotal;
    r.bottles = def.BottleTotal;
    r.timed = def.istimerlevel;
    r.seconds = def.seconds;
    if (auto problem = game::objectDataProblem(def)) {
        r.error = def.source + ": " + *problem;
        return r;
    }
    LevelSession session(def.number);
    const std::string preamble = startPlay(session);
    Search search{session, def.istimerlevel, session.bottleTotal(), session.radiusPull(),
                  began + std::chrono::milliseconds(static_cast<long>(opt.secondsPerLevel * 1000))};
    r.randomHits = randomHitShare(search, opt.randomShots);
    Solution sol = search.from(0, def.lifeTotal);
    r.trials = search.trials;
    if (!sol.found()) {
        r.error = "no clearing sequence found";
    } else {
        r.shots = static_cast<int>(sol.shots.size());
        r.ballsLeft = sol.ballsLeft;
        const std::string script = scriptText(r, preamble, sol);
        r.replay = replayInSession(def.number, script);
        if (r.replay == "ok" && opt.write) {
            const fs::path dir = game::contentFolder() / "solutions";
            fs::create_directories(dir);
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.txt", def.number);
            std::ofstream(dir / name) << script;
            r.replay = replayInBinary(opt.velmora, def.number, dir / name);
        }
    }
    r.seconds_taken = std::chrono::duration<double>(Clock::now() - began).count();
    return r;
}

// --- reports between processes -----------------------------------------------------

std::string packReport(const LevelReport& r) {
    nlohmann::json j = {{"number", r.number},   {"error", r.error},         {"balls", r.balls},
                        {"bottles", r.bottles}, {"seconds", r.seconds},     {"timed", r.timed},
                        {"shots", r.shots},     {"ballsLeft", r.ballsLeft}, {"randomHits", r.randomHits},
                        {"trials", r.trials},   {"taken", r.seconds_taken}, {"replay", r.replay}};
    return j.dump();
}

LevelReport unpackReport(const std::string& text, int number) {
    LevelReport r;
    r.number = number;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        r.error = "the worker process died";
        return r;
    }
    r.error = j["error"];
    r.balls = j["balls"];
    r.bottles = j["bottles"];
    r.seconds = j["seconds"];
    r.timed = j["timed"];
    r.shots = j["shots"];
    r.ballsLeft = j["ballsLeft"];
    r.randomHits = j["randomHits"];
    r.trials = j["trials"];
    r.seconds_taken = j["taken"];
    r.replay = j["replay"];
    return r;
}

// --- output ------------------------------------------------------------------------

void printHeader() {
    std::printf("level  balls  bottles  timed  shots  left  3-stars  random-hit  replay   trials   secs\n");
}

void printRow(const LevelReport& r) {
    const std::string timed = r.timed ? std::to_string(r.seconds) + "s" : "-";
    if (!r.error.empty()) {
        std::printf("%5d  %5d  %7d  %5s  FAILED: %s  (random-hit %.1f%%)\n", r.number, r.balls, r.bottles,
                    timed.c_str(), r.error.c_str(), r.randomHits * 100);
        return;
    }
    std::printf("%5d  %5d  %7d  %5s  %5d  %4d  %7s  %9.1f%%  %-7s %7ld  %5.1f\n", r.number, r.balls, r.bottles,
                timed.c_str(), r.shots, r.ballsLeft, r.ballsLeft >= 3 ? "yes" : "NO", r.randomHits * 100,
                r.replay.c_str(), r.trials, r.seconds_taken);
}

bool printSummary(const std::vector<LevelReport>& reports, double wall) {
    long trials = 0;
    int cleared = 0, three = 0;
    std::map<int, std::pair<double, int>> pages;
    for (const LevelReport& r : reports) {
        trials += r.trials;
        const bool ok = r.error.empty() && r.replay == "ok";
        cleared += ok;
        three += ok && r.ballsLeft >= 3;
        auto& p = pages[(r.number - 1) / 10 + 1];
        p.first += r.randomHits;
        ++p.second;
    }
    std::printf("\ncleared %d of %zu, three stars reachable in %d\n", cleared, reports.size(), three);
    std::printf("simulated %ld shots in %.1f s: %.0f shots per second\n", trials, wall, wall > 0 ? trials / wall : 0);
    std::printf("random-hit share by map page:");
    double previous = 2;
    bool falling = true;
    for (const auto& [page, p] : pages) {
        const double mean = p.first / p.second;
        std::printf("  %d: %.1f%%", page, mean * 100);
        falling = falling && mean < previous;
        previous = mean;
    }
    std::printf("\n%s\n", falling ? "difficulty rises from page to page" : "difficulty does NOT rise on every page");
    return cleared == static_cast<int>(reports.size()) && three == cleared;
}

// --- command line -------------------------------------------------------------------

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--levels") {
            std::istringstream list(value());
            for (std::string part; std::getline(list, part, ',');) {
                int first = 0, last = 0;
                const int n = std::sscanf(part.c_str(), "%d-%d", &first, &last);
                if (n < 1) {
                    std::fprintf(stderr, "level_checker: --levels: \"%s\" is not N or A-B\n", part.c_str());
                    return false;
                }
                o.ranges.emplace_back(first, n == 2 ? last : first);
            }
        } else if (a == "--jobs") {
            o.jobs = std::atoi(value().c_str());
        } else if (a == "--random") {
            o.randomShots = std::atoi(value().c_str());
        } else if (a == "--seconds") {
            o.secondsPerLevel = std::atof(value().c_str());
        } else if (a == "--no-write") {
            o.write = false;
        } else if (a == "--velmora") {
            o.velmora = value();
        } else if (a == "--content") {
            o.content = value();
        } else {
            std::fprintf(stderr,
                         "usage: level_checker [--levels A-B,C,...] [--jobs N] [--random N] [--seconds S] [--no-write]\n"
                         "                     [--velmora PATH] [--content DIR]\n");
            return false;
        }
    }
    return true;
}

// The game binary of the same build: build/app/velmora beside build/tools/.
fs::path siblingGame() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path game = self.parent_path().parent_path() / "app" / "velmora";
    return fs::exists(game) ? game : fs::path{};
}

}  // namespace

int run(int argc, char** argv) {
    Options opt;
    if (!parseOptions(argc, argv, opt)) return 2;
    if (opt.velmora.empty()) opt.velmora = siblingGame();
    if (!opt.content.empty()) game::setContentFolder(opt.content);
    engine::LogBook::setEcho(false);
    std::string error;
    if (!prepareContent(error)) {
        std::fprintf(stderr, "level_checker: %s\n", error.c_str());
        return 1;
    }
    std::vector<const game::LevelDef*> levels;
    for (const game::LevelDef& d : game::contentLevels())
        if (opt.ranges.empty() || std::any_of(opt.ranges.begin(), opt.ranges.end(), [&](const auto& r) {
                return d.number >= r.first && d.number <= r.second;
            }))
            levels.push_back(&d);
    const int jobs = opt.jobs > 0 ? opt.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::printf("checking %zu levels in %s with %d worker processes\n\n", levels.size(),
                (game::contentFolder() / "levels").c_str(), jobs);
    printHeader();
    std::fflush(stdout);

    const auto began = Clock::now();
    const fs::path outDir = fs::temp_directory_path() / ("level_checker_reports_" + std::to_string(getpid()));
    fs::create_directories(outDir);
    std::map<pid_t, int> running;
    std::vector<LevelReport> reports;
    size_t next = 0;
    auto collect = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0 || !running.count(pid)) return;
        const int number = running[pid];
        running.erase(pid);
        std::ifstream in(outDir / std::to_string(number));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        reports.push_back(unpackReport(text, number));
        printRow(reports.back());
        std::fflush(stdout);
    };
    while (next < levels.size() || !running.empty()) {
        if (next < levels.size() && static_cast<int>(running.size()) < jobs) {
            const game::LevelDef* def = levels[next++];
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                std::ofstream(outDir / std::to_string(def->number)) << packReport(checkLevel(*def, opt));
                _exit(0);
            }
            running[pid] = def->number;
            continue;
        }
        collect();
    }
    fs::remove_all(outDir);
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::sort(reports.begin(), reports.end(), [](const LevelReport& a, const LevelReport& b) { return a.number < b.number; });
    std::printf("\nin level order:\n");
    printHeader();
    for (const LevelReport& r : reports) printRow(r);
    return printSummary(reports, wall) ? 0 : 1;
}

}  // namespace tools

int main(int argc, char** argv) { return tools::run(argc, argv); }
