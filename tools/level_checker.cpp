// The level checker: proves that every level can be cleared, by playing it, and
// measures how hard it is for a player.
//
// For each level file it runs the game's own validator, then searches, by simulating
// real shots through the game's code (tools/shot_search.h), for pull vectors that clear
// the level within its balls and its countdown, fewest shots first.
//
// The solution is written as a script (content/solutions/levelNN.txt) that
// `velmora --headless --scene N+1 --script FILE` replays in a fresh data folder; the
// checker replays it once in a fresh session, and through the game binary when it is
// found next to this tool (or given with --velmora), before it counts the level as
// solved.
//
// Difficulty: the noisy player of tools/noisy_player.h plays every level --attempts
// times (200) with a thumb error of --thumb metres (0.08, half a millimetre on a
// phone): the share of attempts that clear within the level's balls, the share that
// earn three stars, the share that end with a bottle no shot can reach any more (dead:
// off the screen, or wedged where no shot touches it for 10 s, tools/dead_state.h; it
// must be 0.0 % on every level), the mean balls used. --seed N picks the thumb's errors.
//
// Sameness: the layout similarity of every pair of levels checked
// (tools/level_similarity.h); a pair above 0.7 fails the run.
//
// The art comes from the per-user cache folder as the game's does (painted and written
// there when missing), so the processes forked per level, per searched state and per
// noisy attempt are small.
//
// Levels run in parallel, one worker process per core. Output: one row per level, the
// page averages, the most alike pairs and the difficulty targets, each PASS or FAIL.
// The exit status is 0 when every level was solved with three stars, no two levels are
// alike and, when all 80 were checked, every target holds.
//
//   level_checker [--levels A-B,C,...] [--jobs N] [--attempts N] [--thumb M] [--seed N] [--seconds S]
//                 [--no-write] [--velmora PATH] [--content DIR]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/heap.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_ui.h"
#include "game/scenes/object_stages.h"
#include "game/scenes/piece_kinds.h"
#include "tools/child_process.h"
#include "tools/level_session.h"
#include "tools/level_similarity.h"
#include "tools/noisy_player.h"
#include "tools/shot_search.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kNoisySeed = 20240611;  // --seed's default
constexpr int kUntouchedSeconds = 15;  // a level left alone this long breaks nothing

// The targets of the 80 levels, as shares of the noisy player's attempts.
constexpr double kFirstPageClears = 0.90;               // page 1 at least
constexpr double kLastPageLow = 0.20, kLastPageHigh = 0.50;  // page 8's average within
constexpr double kLevelClears = 0.10;                   // every level at least
constexpr double kLastPageThreeStars = 0.15;            // page 8 at most
constexpr double kGrowth = 2.0;                         // page 8's objects and bottles over page 1's

struct Options {
    std::vector<std::pair<int, int>> ranges;  // --levels 1-10,14,20-22; every level when empty
    int jobs = 0;
    int attempts = 200;
    float thumb = kThumbError;
    uint32_t seed = kNoisySeed;
    double secondsPerLevel = 240;
    bool write = true;
    fs::path velmora;
    fs::path content;
};

// --- one level -------------------------------------------------------------------

struct LevelReport {
    int number = 0;
    std::string error;  // validation or search failure
    int balls = 0, bottles = 0, seconds = 0;
    bool timed = false;
    int shots = 0, ballsLeft = -1;
    int objects = 0;
    std::string pieces;
    NoisyFigures noisy;
    long trials = 0;
    double seconds_taken = 0;
    std::string replay = "-";  // "ok", or what went wrong
};

// From the scene's load to the first frame the ball takes input: the first-time help
// of level 1 paged through, then the info panel's play button.
std::string startPlay(LevelSession& s) {
    std::string script = "frames 1\n", error;
    s.frames(1);
    // The tips of the pieces this level is the first to use, one tap a page.
    for (int i = 0; i < 16 && s.buttonShown("PieceTip"); ++i) {
        script += "tap PieceTip\nframes 1\n";
        s.run("tap PieceTip\nframes 1\n", error);
    }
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

// Bottles that break while nobody shoots: a level must wait for the player.
int selfBroken(LevelSession& s) {
    return std::atoi(inChild([&] {
                         const int before = s.bottleTotal();
                         s.frames(kUntouchedSeconds * 60);
                         return std::to_string(before - s.bottleTotal());
                     }).c_str());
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

// The game binary plays the same content folder the checker read.
std::string replayInBinary(const fs::path& velmora, int number, const fs::path& script) {
    if (velmora.empty()) return "ok";
    tools::TempDir dir("level_checker");
    if (dir.path().empty()) return "binary: no temp folder";
    const fs::path dump = dir.path() / "dump.json";
    const tools::ChildRun run = tools::runChild(
        {velmora.string(), "--headless", "--scene", std::to_string(number + 1), "--data-dir",
         (dir.path() / "data").string(), "--script", script.string(), "--dump-state", dump.string()},
        {"VELMORA_CONTENT=" + fs::absolute(game::contentFolder()).string()});
    if (!run.started) return "binary: cannot start " + velmora.string();
    if (!run.ok || !fs::exists(dump)) return "binary: exit " + std::to_string(run.exitCode);
    std::ifstream in(dump);
    nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    if (d.is_discarded()) return "binary: unreadable state dump";
    const auto& shown = d["shown"];
    const bool panel = std::find(shown.begin(), shown.end(), "LevelComplete") != shown.end();
    const int reached = d["prefs"].value("levelReached", 0);
    const int want = number == game::kLastLevel ? 0 : number + 1;
    return !panel ? "binary: no clear panel" : reached != want ? "binary: levelReached " + std::to_string(reached) : "ok";
}

LevelReport checkLevel(const game::LevelDef& def, const Options& opt) {
    const auto began = Clock::now();
    LevelReport r;
    r.number = def.number;
    r.balls = def.lifeTotal;
    r.bottles = def.BottleTotal;
    r.timed = def.istimerlevel;
    r.seconds = def.seconds;
    r.objects = objectCount(def);
    r.pieces = piecesUsed(def);
    if (auto problem = game::objectDataProblem(def)) {
        r.error = def.source + ": " + *problem;
        return r;
    }
    LevelSession session(def.number);
    const std::string preamble = startPlay(session);
    Search search{session, def.istimerlevel, session.bottleTotal(), session.radiusPull(),
                  began + std::chrono::milliseconds(static_cast<long>(opt.secondsPerLevel * 1000))};
    if (const int broken = selfBroken(session); broken > 0) {
        r.error = std::to_string(broken) + " bottles break within " + std::to_string(kUntouchedSeconds) +
                  " s without a shot";
        return r;
    }
    Solution sol = search.solve(def.lifeTotal);
    r.trials = search.trials;
    r.noisy = playNoisy(search, def, opt.attempts, opt.thumb, opt.seed);
    r.trials += r.noisy.trials;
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
    const NoisyFigures& n = r.noisy;
    nlohmann::json j = {{"number", r.number},   {"error", r.error},         {"balls", r.balls},
                        {"bottles", r.bottles}, {"seconds", r.seconds},     {"timed", r.timed},
                        {"shots", r.shots},     {"ballsLeft", r.ballsLeft}, {"objects", r.objects},
                        {"pieces", r.pieces},   {"trials", r.trials},       {"taken", r.seconds_taken},
                        {"replay", r.replay},
                        {"noisy", {n.attempts, n.clears, n.threeStars, n.ballsUsed, n.aimsLearnt, n.trials, n.deadEnds}},
                        {"clearsByBalls", n.clearsByBalls}};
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
    r.objects = j["objects"];
    r.pieces = j["pieces"];
    r.trials = j["trials"];
    r.seconds_taken = j["taken"];
    r.replay = j["replay"];
    const auto& n = j["noisy"];
    r.noisy = {n[0], n[1], n[2], n[3], n[4], n[5], n[6], j["clearsByBalls"].get<std::vector<int>>()};
    return r;
}

// --- output ------------------------------------------------------------------------

// The pieces column: a letter a kind (piece_kinds.h), as wide as the table's letters.
int piecesWidth() { return std::max(9, static_cast<int>(game::pieceLetters().size())); }

void printHeader() {
    std::printf("level  balls  bottles  objects  %-*s  timed  shots  left  clear  3-star  balls-used  "
                "aims  replay   trials   secs\n",
                piecesWidth(), "pieces");
}

void printRow(const LevelReport& r) {
    const std::string timed = r.timed ? std::to_string(r.seconds) + "s" : "-";
    std::printf("%5d  %5d  %7d  %7d  %-*s  %5s  ", r.number, r.balls, r.bottles, r.objects, piecesWidth(),
                r.pieces.c_str(), timed.c_str());
    if (!r.error.empty()) {
        std::printf("FAILED: %s (%.1f s)\n", r.error.c_str(), r.seconds_taken);
        return;
    }
    const NoisyFigures& n = r.noisy;
    std::printf("%5d  %4d  %4.0f%%  %5.0f%%  %4.1f%%  %10.2f  %4d  %-7s %7ld  %5.1f\n", r.shots, r.ballsLeft,
                n.clearShare() * 100, n.threeStarShare() * 100, n.deadShare() * 100, n.meanBalls(), n.aimsLearnt,
                r.replay.c_str(), r.trials, r.seconds_taken);
}

struct PageFigures {
    int levels = 0;
    double clears = 0, threeStars = 0, balls = 0, objects = 0, bottles = 0;
    double mean(double sum) const { return levels ? sum / levels : 0; }
};

bool check(bool ok, const std::string& what) {
    std::printf("  %s  %s\n", ok ? "PASS" : "FAIL", what.c_str());
    return ok;
}

std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", share * 100);
    return buf;
}

// The page averages, the most alike pairs and the targets; false when one fails.
bool printSummary(const std::vector<LevelReport>& reports, const std::vector<const game::LevelDef*>& levels,
                  const Options& opt, double wall) {
    long trials = 0;
    int cleared = 0, three = 0;
    std::map<int, PageFigures> pages;
    for (const LevelReport& r : reports) {
        trials += r.trials;
        const bool ok = r.error.empty() && r.replay == "ok";
        cleared += ok;
        three += ok && r.ballsLeft >= 3;
        PageFigures& p = pages[(r.number - 1) / 10 + 1];
        ++p.levels;
        p.clears += r.noisy.clearShare();
        p.threeStars += r.noisy.threeStarShare();
        p.balls += r.noisy.meanBalls();
        p.objects += r.objects;
        p.bottles += r.bottles;
    }
    std::printf("\ncleared %d of %zu, three stars reachable in %d\n", cleared, reports.size(), three);
    std::printf("simulated %ld shots in %.1f s: %.0f shots per second\n", trials, wall, wall > 0 ? trials / wall : 0);
    std::printf("\nnoisy player: %d attempts a level, thumb error %.3f m of world on each axis of the pull "
                "(%.3f cm of a 6.5 cm tall phone screen), seed %u\n",
                opt.attempts, opt.thumb, opt.thumb * 0.65, opt.seed);
    std::printf("page  levels  clear   3-star  balls-used  objects  bottles\n");
    for (const auto& [page, p] : pages)
        std::printf("%4d  %6d  %5.1f%%  %5.1f%%  %10.2f  %7.1f  %7.1f\n", page, p.levels, p.mean(p.clears) * 100,
                    p.mean(p.threeStars) * 100, p.mean(p.balls), p.mean(p.objects), p.mean(p.bottles));

    std::printf("\nnoisy attempts cleared with their k-th ball, k = 1, 2, ...:\n");
    for (const LevelReport& r : reports) {
        std::printf("%5d ", r.number);
        for (size_t k = 1; k < r.noisy.clearsByBalls.size(); ++k) std::printf(" %3d", r.noisy.clearsByBalls[k]);
        std::printf("\n");
    }
    bool ok = check(cleared == static_cast<int>(reports.size()) && three == cleared,
                    "every level solved with three stars and replayed");
    const std::vector<SimilarPair> pairs = similarPairs(levels);
    std::printf("\nmost alike pairs (similarity above %.2f fails):\n", kMostSimilar);
    for (size_t k = 0; k < pairs.size() && k < 5; ++k)
        std::printf("  levels %2d and %2d: %.2f\n", pairs[k].a, pairs[k].b, pairs[k].similarity);
    ok &= check(pairs.empty() || pairs.front().similarity <= kMostSimilar, "no two levels alike");
    if (opt.attempts <= 0) return ok;

    const auto deadest = std::max_element(reports.begin(), reports.end(), [](const auto& a, const auto& b) {
        return a.noisy.deadEnds < b.noisy.deadEnds;
    });
    ok &= check(deadest == reports.end() || deadest->noisy.deadEnds == 0,
                "no attempt ends with a bottle out of reach (dead 0.0 % on every level" +
                    (deadest == reports.end() || deadest->noisy.deadEnds == 0
                         ? std::string(")")
                         : "; level " + std::to_string(deadest->number) + ": " + percent(deadest->noisy.deadShare()) + ")"));
    const auto lowest = std::min_element(reports.begin(), reports.end(), [](const auto& a, const auto& b) {
        return a.noisy.clearShare() < b.noisy.clearShare();
    });
    std::printf("\ndifficulty targets:\n");
    ok &= check(lowest == reports.end() || lowest->noisy.clearShare() >= kLevelClears,
                "no level under " + percent(kLevelClears) +
                    (lowest == reports.end() ? std::string()
                                             : " (lowest: level " + std::to_string(lowest->number) + ", " +
                                                   percent(lowest->noisy.clearShare()) + ")"));
    if (pages.count(1))
        ok &= check(pages[1].mean(pages[1].clears) >= kFirstPageClears, "page 1 clears at least " +
                                                                             percent(kFirstPageClears));
    bool falling = true;
    double previous = 2;
    for (const auto& [page, p] : pages) {
        falling = falling && p.mean(p.clears) < previous;
        previous = p.mean(p.clears);
    }
    ok &= check(falling, "page averages fall from page to page");
    if (pages.count(8)) {
        const PageFigures& last = pages[8];
        ok &= check(last.mean(last.clears) >= kLastPageLow && last.mean(last.clears) <= kLastPageHigh,
                    "page 8 clears between " + percent(kLastPageLow) + " and " + percent(kLastPageHigh));
        ok &= check(last.mean(last.threeStars) <= kLastPageThreeStars,
                    "three stars on page 8 at most " + percent(kLastPageThreeStars));
        if (pages.count(1)) {
            const PageFigures& first = pages[1];
            ok &= check(last.mean(last.objects) >= kGrowth * first.mean(first.objects) &&
                            last.mean(last.bottles) >= kGrowth * first.mean(first.bottles),
                        "page 8 has at least twice page 1's objects and bottles");
        }
    }
    return ok;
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
        } else if (a == "--attempts") {
            o.attempts = std::atoi(value().c_str());
        } else if (a == "--thumb") {
            o.thumb = static_cast<float>(std::atof(value().c_str()));
        } else if (a == "--seed") {
            const std::string v = value();
            char* end = nullptr;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n > 0xffffffffUL) {
                std::fprintf(stderr, "level_checker: --seed: \"%s\" is not a number from 0 to 4294967295\n", v.c_str());
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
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
                         "usage: level_checker [--levels A-B,C,...] [--jobs N] [--attempts N] [--thumb M] [--seed N] [--seconds S]\n"
                         "                     [--no-write] [--velmora PATH] [--content DIR]\n");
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
    const tools::TempDir reportDir("level_checker_reports");  // workers' reports; children _exit, so only we remove it
    const fs::path& outDir = reportDir.path();
    if (outDir.empty()) {
        std::fprintf(stderr, "level_checker: cannot make a temp folder for the workers' reports\n");
        return 2;
    }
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
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    std::sort(reports.begin(), reports.end(), [](const LevelReport& a, const LevelReport& b) { return a.number < b.number; });
    std::printf("\nin level order:\n");
    printHeader();
    for (const LevelReport& r : reports) printRow(r);
    return printSummary(reports, levels, opt, wall) ? 0 : 1;
}

}  // namespace tools

int main(int argc, char** argv) {
    engine::setHeapPolicy();  // as the game sets it: one arena, so every forked worker copies less
    // The art as the game keeps it: its looks read from the per-user cache folder and only the
    // shards' pixels when their outlines are traced, so each fork copies a small process.
    engine::setCacheFolder(engine::userCacheFolder());
    return tools::run(argc, argv);
}

