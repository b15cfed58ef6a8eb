#include "tools/shot_search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tools {
namespace {

constexpr int kMaxShotFrames = 60 * 30;  // a ball still out after 30 s is stuck (on a mover, a windmill)
constexpr int kMaxSettleFrames = 90;     // after the ball is back: a tipping shelf may still drop a bottle
constexpr float kSettled = 0.05f;        // m/s
constexpr int kAngleSteps = 16, kLengthSteps = 7;
// When no shot of the grid breaks, pops or clears anything: a grid four times as fine.
constexpr int kFineAngleSteps = 46, kFineLengthSteps = 12;
constexpr float kMinLength = 0.4f;  // of the pull radius
constexpr int kRefineAround = 4;
constexpr int kNudge = 4;  // thousandths of a metre: a robust clear still clears nudged by this

std::string packSolution(const Solution& s, long trials) {
    std::ostringstream o;
    o << trials << ' ' << s.ballsLeft << ' ' << s.shots.size();
    for (size_t i = 0; i < s.shots.size(); ++i) o << ' ' << s.shots[i].dx << ' ' << s.shots[i].dy << ' ' << s.frames[i];
    return o.str();
}

Solution unpackSolution(const std::string& text, long& trials) {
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

}  // namespace

// --- shots ---------------------------------------------------------------------

std::string Shot::line() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "shot %.3f %.3f\n", dx / 1000.0, dy / 1000.0);
    return buf;
}

Shot pull(float angleDeg, float length) {
    const float a = angleDeg * 3.14159265f / 180.f;
    return {static_cast<int>(std::lround(-std::cos(a) * length * 1000)),
            static_cast<int>(std::lround(-std::sin(a) * length * 1000))};
}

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

Outcome Search::trial(const Shot& shot) {
    ++trials;
    return unpackOutcome(inChild([&] { return pack(playShot(session, shot, timed)); }));
}

std::vector<Trial> Search::grid(bool fine) {
    const int angleSteps = fine ? kFineAngleSteps : kAngleSteps, lengthSteps = fine ? kFineLengthSteps : kLengthSteps;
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

long Search::score(const Outcome& o, int bottlesBefore, int balloonsBefore) {
    if (!o.usable()) return -1;
    return (bottlesBefore - o.bottles) * 100L + (balloonsBefore - o.balloons) * 10L + (o.cleared ? 1000L : 0L);
}

void Search::refine(std::vector<Trial>& trials, int bottles, int balloons) {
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
        if (a.outcome.balls != b.outcome.balls) return a.outcome.balls > b.outcome.balls;
        return a.outcome.frames < b.outcome.frames;
    });
    std::optional<Trial> chosen;
    int most = -1;
    for (size_t k = 0; k < clears.size() && k < 4; ++k) {
        const int r = robustness(clears[k].shot, kNudge);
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
        const bool same = std::any_of(out.begin(), out.end(), [&](const Trial& o) {
            return o.outcome.bottles == t.outcome.bottles && o.outcome.balloons == t.outcome.balloons &&
                   std::abs(o.shot.dx - t.shot.dx) + std::abs(o.shot.dy - t.shot.dy) < 60;
        });
        if (!same) out.push_back(t);
    }
    return out;
}

Solution Search::from(int depth, int shotsLeft) {
    Solution none;
    if (shotsLeft <= 0 || Clock::now() > deadline) return none;
    const int bottles = session.bottleTotal(), balloons = session.balloons();
    std::vector<Trial> tried = grid();
    const bool progress = std::any_of(tried.begin(), tried.end(),
                                      [&](const Trial& t) { return score(t.outcome, bottles, balloons) > 0; });
    if (!progress) tried = grid(/*fine=*/true);
    refine(tried, bottles, balloons);
    if (std::optional<Trial> clear = bestClear(tried)) {
        Solution s;
        s.shots = {clear->shot};
        s.frames = {clear->outcome.frames + kClearTailFrames};
        s.ballsLeft = clear->outcome.balls;
        return s;
    }
    if (shotsLeft == 1) return none;
    const int width = depth == 0 ? 4 : depth == 1 ? 3 : 2;
    Solution best;
    for (const Trial& t : promising(tried, bottles, balloons, width)) {
        const int limit = best.found() ? static_cast<int>(best.shots.size()) - 1 : shotsLeft;
        if (limit <= 1 || Clock::now() > deadline) break;
        const std::string text = inChild([&] {
            trials = 0;
            Outcome o = playShot(session, t.shot, timed);
            Solution rest = o.usable() && !o.cleared ? from(depth + 1, limit - 1) : Solution{};
            if (rest.found()) {
                rest.shots.insert(rest.shots.begin(), t.shot);
                rest.frames.insert(rest.frames.begin(), o.frames);
            }
            return packSolution(rest, trials);
        });
        Solution s = unpackSolution(text, trials);
        if (s.found() && (!best.found() || s.shots.size() < best.shots.size() ||
                          (s.shots.size() == best.shots.size() && s.ballsLeft > best.ballsLeft)))
            best = s;
    }
    return best;
}

}  // namespace tools
