/*
 * Plays candidate shots on a level session, undoes them, and looks for the shortest sequence that
 * clears the level. solve keeps a beam of shot paths and hands them to expand, which replays a
 * path in a child process, tries a grid, refines it and reports a clear or follow-up shots. Single
 * trials inside that child pass through playShot and situation, and undone puts the session back.
 * Results travel as text, so pack and unpackOutcome must keep the same field order. The session
 * must stand where the search begins when solve is called, because paths are replayed from there.
 */
#include "tools/shot_search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/objects/balloon_hit.h"

namespace tools {
namespace {

constexpr int kMaxShotFrames = 60 * 30;  // a ball still out after 30 s is stuck (on a mover, a windmill)
constexpr int kMaxSettleFrames = 90;     // after the ball is back: a tipping shelf may still drop a bottle
constexpr float kSettled = 0.05f;        // m/s
// Both ends of each range are tried, so 16 angles over 90 degrees lie 6 degrees apart and 7
// lengths from 0.4 to 1 lie 0.1 of the radius apart: 112 shots.
constexpr int kAngleSteps = 16, kLengthSteps = 7;
// When no shot of the grid breaks, pops or clears anything: a grid four times as fine.
constexpr int kFineAngleSteps = 46, kFineLengthSteps = 12;
constexpr float kMinLength = 0.4f;  // of the pull radius
constexpr int kRefineAround = 4;
constexpr int kNudge = 4;  // thousandths of a metre: a robust clear still clears nudged by this
constexpr int kBranching = 4;  // shots followed from each state
// With four shots followed from each state, a full beam offers at most 32 candidates for these 8
// places.
constexpr int kBeam = 8;       // states kept after each number of shots
// Frames: two states with the same situation this close in time are the same state (with
// movers and windmills the moment matters as well as where the bottles stand).
constexpr long kSameMoment = 30;

}  // namespace

// --- shots ---------------------------------------------------------------------

std::string Shot::line() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "shot %.3f %.3f\n", dx / 1000.0, dy / 1000.0);
    return buf;
}

// The pull points away from the launch, hence the minus signs: 45 degrees with 1 m of pull gives
// (-707, -707).
Shot pull(float angleDeg, float length) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return {static_cast<int>(std::lround(-std::cos(a) * length * 1000)),
            static_cast<int>(std::lround(-std::sin(a) * length * 1000))};
}

std::string pack(const Outcome& o) {
    std::ostringstream s;
    // Fields are split by spaces, so the situation must contain none; the "-" keeps its place
    // filled when it is empty. There is no line break either, since expand sends one outcome a
    // line.
    s << o.launched << ' ' << o.cleared << ' ' << o.failed << ' ' << o.stuck << ' ' << o.bottles << ' ' << o.balls
      << ' ' << o.balloons << ' ' << o.frames << ' ' << o.timeLeft << ' ' << (o.situation.empty() ? "-" : o.situation);
    return s.str();
}

Outcome unpackOutcome(const std::string& text) {
    Outcome o;
    std::istringstream s(text);
    // Empty text, as inChild returns when the pipe or fork fails, ends up here too. Marking it
    // stuck makes usable() false, which gives the shot a score of -1.
    if (!(s >> o.launched >> o.cleared >> o.failed >> o.stuck >> o.bottles >> o.balls >> o.balloons >> o.frames >>
          o.timeLeft))
        o.stuck = true;  // the child died: count the shot as unusable
    s >> o.situation;
    return o;
}

Outcome playShot(LevelSession& s, const Shot& shot, bool timed) {
    Outcome o;
    std::string error;
    // A script line that fails to run returns the default outcome, whose launched is false, so the
    // shot counts as unusable.
    if (!s.run(shot.line(), error)) return o;
    // A level may already be cleared by the time the shot's own frames have run, with no ball out
    // any more; that still counts as a launch.
    o.launched = s.ballOut() || s.phase() == LevelPhase::Cleared;
    bool back = false;
    int settle = 0;
    for (; o.frames < kMaxShotFrames; ++o.frames) {
        const LevelPhase p = s.phase();
        // The clear is tested before the countdown, so a level cleared on the frame where time
        // runs out counts as cleared.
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
            // With the ball back, none left and bottles remaining, the shot is a loss at once,
            // without the settling wait.
            if (s.bottleTotal() > 0 && s.lifeTotal() == 0) {
                o.failed = true;
                break;
            }
            // Ends when the bottles are nearly still, or after 90 frames of waiting if something
            // keeps them moving.
            if (s.bottleMotion() < kSettled || settle >= kMaxSettleFrames) break;
            ++settle;
        }
        s.frames(1);
    }
    // Every break above leaves frames below the limit, so reaching it means the loop ran out.
    o.stuck = o.frames >= kMaxShotFrames;
    o.bottles = s.bottleTotal();
    o.balls = s.lifeTotal();
    o.balloons = s.balloons();
    o.timeLeft = s.timeLeft();
    return o;
}

std::string situation(LevelSession& s) {
    std::vector<std::string> parts;
    const auto place = [&](char kind, const engine::GameObject& o) {
        // Rounds to the nearest 0.8 m cell: a bottle at (1.3, 2.6) becomes "B2,3". Small
        // differences in resting place usually give the same key, though two spots either side of
        // a cell border do not.
        const engine::Vec2 p = o.transform().position().xy();
        parts.push_back(kind + std::to_string(std::lround(p.x / kSituationGrid)) + "," +
                        std::to_string(std::lround(p.y / kSituationGrid)));
    };
    const engine::Scene& scene = s.engine().scene();
    for (const char* tag : {"Bottle", "NBottle", "RollerStone"})
        for (engine::GameObject* o : scene.findGameObjectsWithTag(tag))
            if (!o->isBeingDestroyed()) place(tag[0], *o);
    // Balloons are marked 'L' because 'B' already stands for the Bottle tag.
    for (game::BalloonHit* b : scene.findObjectsOfType<game::BalloonHit>())
        if (!b->gameObject().isBeingDestroyed()) place('L', b->gameObject());
    // Sorting makes the key independent of the order in which the scene lists its objects.
    // Duplicates stay, so two bottles in one cell differ from one.
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string& p : parts) key += p + ';';
    return key.empty() ? "-" : key;
}

// --- fork: a level in mid-play, copied --------------------------------------------

std::string inChild(const std::function<std::string()>& work) {
    // An empty result can mean a failed pipe or fork as well as a child that wrote nothing;
    // callers have to treat it as no answer.
    int fd[2];
    if (pipe(fd) != 0) return {};
    // Flushed before the fork, or the child would inherit the unwritten output and could print it
    // a second time.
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
        // A pipe may accept only part of a long text, so writing goes on until all is sent or a
        // write fails.
        while (done < out.size()) {
            const ssize_t n = write(fd[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fd[1]);
        // _exit skips the exit handlers and static destructors copied from the parent, which must
        // not run twice.
        _exit(0);
    }
    // The parent has to close its own write end, or the read below would never see the end of the
    // text.
    close(fd[1]);
    std::string out;
    char buf[4096];
    // Read to the end before waiting: a child with more text than the pipe holds blocks until
    // someone reads, and waiting first would hang both.
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// --- the search --------------------------------------------------------------------

std::string undone(LevelSession& s, const std::function<std::string()>& work) {
    // In a child, whatever work changes in memory is lost, while in this process it stays apart
    // from the restored session. So work should report through its return value alone.
    if (s.framesRun() > kReplayCheaperFrames) return inChild(work);
    const History before = s.history();
    std::string out = work();
    s.restore(before);
    return out;
}

Outcome Search::trial(const Shot& shot) {
    // Counted outside the undone work, so the count survives when the shot runs in a child.
    ++trials;
    // Read back as text either way (timeLeft to six digits), so the search takes the same
    // decisions however the shot was undone.
    return unpackOutcome(undone(session, [&] {
        Outcome o = playShot(session, shot, timed);
        o.situation = situation(session);
        return pack(o);
    }));
}

std::vector<Shot> Search::gridShots(bool fine) const {
    const int angleSteps = fine ? kFineAngleSteps : kAngleSteps, lengthSteps = fine ? kFineLengthSteps : kLengthSteps;
    std::vector<Shot> out;
    for (int i = 0; i < angleSteps; ++i)
        for (int j = 0; j < lengthSteps; ++j) {
            // On the coarse grid i = 5 gives -10 + 90 * 5 / 15 = 20 degrees, and j = 3 below gives
            // 0.7 of the radius.
            const float angle = kMinAngle + (kMaxAngle - kMinAngle) * i / (angleSteps - 1);
            const float length = radius * (kMinLength + (1 - kMinLength) * j / (lengthSteps - 1));
            out.push_back(pull(angle, length));
        }
    return out;
}

std::vector<Trial> Search::grid(bool fine) {
    std::vector<Trial> out;
    for (const Shot& s : gridShots(fine)) out.push_back({s, trial(s)});
    return out;
}

long Search::score(const Outcome& o, int bottlesBefore, int balloonsBefore) {
    if (!o.usable()) return -1;
    // Two bottles and one balloon make 210, and a clear adds 1000. A usable shot that changes
    // nothing scores 0, which callers take as no progress.
    return (bottlesBefore - o.bottles) * 100L + (balloonsBefore - o.balloons) * 10L + (o.cleared ? 1000L : 0L);
}

void Search::refine(std::vector<Trial>& trials, int bottles, int balloons) {
    // Ranked on a copy, because trials grows in the loop below; the new shots are not themselves
    // refined.
    std::vector<Trial> best = trials;
    std::sort(best.begin(), best.end(), [&](const Trial& a, const Trial& b) {
        return score(a.outcome, bottles, balloons) > score(b.outcome, bottles, balloons);
    });
    const float da = (kMaxAngle - kMinAngle) / (kAngleSteps - 1) * 0.5f;
    const float dl = radius * (1 - kMinLength) / (kLengthSteps - 1) * 0.5f;
    for (int k = 0; k < kRefineAround && k < static_cast<int>(best.size()); ++k) {
        if (score(best[k].outcome, bottles, balloons) <= 0) break;
        // Undoes the sign change made by pull, to get back the launch angle and length.
        const float x = -best[k].shot.dx / 1000.f, y = -best[k].shot.dy / 1000.f;
        const float angle = std::atan2(y, x) * 180.f / 3.14159265f, length = std::hypot(x, y);
        for (int a = -1; a <= 1; ++a)
            for (int l = -1; l <= 1; ++l) {
                if (a == 0 && l == 0) continue;
                // The length is capped at the pull radius, but the angle is not held to the grid's
                // range: a shot at 80 degrees also tries 83.
                const float len = std::min(radius, length + l * dl);
                Shot s = pull(angle + a * da, len);
                trials.push_back({s, trial(s)});
            }
    }
}

int Search::robustness(const Shot& s, int nudge) {
    int n = 0;
    for (Shot nudged : {Shot{s.dx + nudge, s.dy}, Shot{s.dx - nudge, s.dy}, Shot{s.dx, s.dy + nudge},
                        Shot{s.dx, s.dy - nudge}})
        n += trial(nudged).cleared;
    return n;
}

std::optional<Trial> Search::bestClear(std::vector<Trial>& trials) {
    std::vector<Trial> clears;
    for (const Trial& t : trials)
        if (t.outcome.usable() && t.outcome.cleared) clears.push_back(t);
    if (clears.empty()) return std::nullopt;
    std::sort(clears.begin(), clears.end(), [](const Trial& a, const Trial& b) {
        // More balls left comes first, then the quicker clear.
        if (a.outcome.balls != b.outcome.balls) return a.outcome.balls > b.outcome.balls;
        return a.outcome.frames < b.outcome.frames;
    });
    std::optional<Trial> chosen;
    int most = -1;
    for (size_t k = 0; k < clears.size() && k < 4; ++k) {
        const int r = robustness(clears[k].shot, kNudge);
        // Strictly greater, so a tie keeps the earlier candidate, the one with more balls or fewer
        // frames. Starting from -1 means a clear is chosen even if none of its nudged copies
        // clears.
        if (r > most) most = r, chosen = clears[k];
        if (r == 4) break;
    }
    return chosen;
}

std::vector<Trial> Search::promising(std::vector<Trial> trials, int bottles, int balloons, int width) {
    std::sort(trials.begin(), trials.end(), [&](const Trial& a, const Trial& b) {
        const long sa = score(a.outcome, bottles, balloons), sb = score(b.outcome, bottles, balloons);
        if (sa != sb) return sa > sb;
        if (a.outcome.balls != b.outcome.balls) return a.outcome.balls > b.outcome.balls;
        return a.outcome.frames < b.outcome.frames;
    });
    std::vector<Trial> out;
    for (const Trial& t : trials) {
        if (static_cast<int>(out.size()) >= width || score(t.outcome, bottles, balloons) <= 0) break;
        // Near twins with the same result would waste places: pulls 30 and 20 thousandths apart on
        // the two axes sum to 50 and count as one, while a sum of 60 keeps both.
        const bool same = std::any_of(out.begin(), out.end(), [&](const Trial& o) {
            return o.outcome.bottles == t.outcome.bottles && o.outcome.balloons == t.outcome.balloons &&
                   std::abs(o.shot.dx - t.shot.dx) + std::abs(o.shot.dy - t.shot.dy) < 60;
        });
        if (!same) out.push_back(t);
    }
    return out;
}

// --- breadth first: the fewest shots first --------------------------------------------

struct Search::Expansion {
    std::optional<Trial> clear;
    std::vector<Trial> next;  // when there is no clear: the most promising shots, best first
};

Search::Expansion Search::expand(const std::vector<Shot>& path, bool lastShot) {
    const std::string text = inChild([&] {
        // The child's copy of the counter restarts at the replayed shots, so the parent can add
        // the whole figure without counting its own earlier trials twice.
        trials = static_cast<long>(path.size());
        for (const Shot& shot : path) playShot(session, shot, timed);
        // Taken after the path is replayed, so the scores here measure what this one shot adds.
        const int bottles = session.bottleTotal(), balloons = session.balloons();
        std::vector<Trial> tried = grid();
        const bool progress = std::any_of(tried.begin(), tried.end(),
                                          [&](const Trial& t) { return score(t.outcome, bottles, balloons) > 0; });
        if (!progress) tried = grid(/*fine=*/true);
        refine(tried, bottles, balloons);
        std::ostringstream o;
        const auto put = [&](char kind, const Trial& t) {
            o << kind << ' ' << t.shot.dx << ' ' << t.shot.dy << ' ' << pack(t.outcome) << '\n';
        };
        if (std::optional<Trial> clear = bestClear(tried))
            put('C', *clear);
        else if (!lastShot)
            for (const Trial& t : promising(tried, bottles, balloons, kBranching)) put('N', t);
        return std::to_string(trials) + '\n' + o.str();
    });
    Expansion e;
    std::istringstream in(text);
    long childTrials = 0;
    if (!(in >> childTrials)) return e;  // the child died: nothing from this state
    trials += childTrials;
    // The first line read is the empty remainder after the count; it fails to parse and is
    // skipped.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        char kind = 0;
        Trial t;
        if (!(fields >> kind >> t.shot.dx >> t.shot.dy)) continue;
        std::string rest;
        std::getline(fields, rest);
        t.outcome = unpackOutcome(rest);
        if (kind == 'C') e.clear = t;
        else e.next.push_back(t);
    }
    return e;
}

Solution Search::solve(int maxShots) {
    struct State {
        Solution path;        // the shots so far; ballsLeft after the last of them
        long score = 0;       // bottles broken and balloons popped since the start
        long frames = 0;      // played so far: the sooner the better in a timed level
        std::string situation;
    };
    const int bottles = session.bottleTotal(), balloons = session.balloons();
    std::vector<State> beam(1);
    for (int depth = 1; depth <= maxShots && !beam.empty(); ++depth) {
        std::vector<State> next;
        for (const State& state : beam) {
            // Checked between states, so an expansion already begun may run past the deadline. The
            // empty solution has ballsLeft -1 and reads as not found.
            if (Clock::now() > deadline) return {};
            const Expansion e = expand(state.path.shots, depth == maxShots);
            if (e.clear) {
                // The first clear met ends the search, since shorter paths have all been tried by
                // then.
                Solution s = state.path;
                s.shots.push_back(e.clear->shot);
                s.frames.push_back(e.clear->outcome.frames + kClearTailFrames);
                s.ballsLeft = e.clear->outcome.balls;
                return s;
            }
            for (const Trial& t : e.next) {
                State child = state;
                child.path.shots.push_back(t.shot);
                child.path.frames.push_back(t.outcome.frames);
                child.path.ballsLeft = t.outcome.balls;
                // Replaced rather than added to: it is measured against the counts at the start
                // and so already covers the whole path. The frames below do add up.
                child.score = score(t.outcome, bottles, balloons);
                child.frames += t.outcome.frames;
                child.situation = t.outcome.situation;
                next.push_back(std::move(child));
            }
        }
        // The best few, each situation at each moment once; ties keep the order they were found in.
        std::stable_sort(next.begin(), next.end(), [](const State& a, const State& b) {
            if (a.score != b.score) return a.score > b.score;
            if (a.path.ballsLeft != b.path.ballsLeft) return a.path.ballsLeft > b.path.ballsLeft;
            return a.frames < b.frames;
        });
        beam.clear();
        std::set<std::string> seen;
        for (State& state : next) {
            // Whole division puts frames 95 and 110 in the same slot, 3, but 89 and 90 in slots 2
            // and 3. Since next is sorted, the best state of each key is the one kept.
            const std::string key = state.situation + '@' + std::to_string(state.frames / kSameMoment);
            if (static_cast<int>(beam.size()) < kBeam && seen.insert(key).second) beam.push_back(std::move(state));
        }
    }
    return {};
}

}  // namespace tools
