/*
 * Plays a level many times with a scattered aim and tallies clears, dead ends and balls used.
 * playNoisy runs attempts one after another, each inside inChild, and gets its result back as
 * text. Within an attempt, the situation before each shot is looked up among the known aims,
 * learnt by search if new, then fired with random error. Aims learnt in one attempt are merged
 * into the map and budget that the next one starts from, so the order of attempts affects the
 * figures.
 */
#include "tools/noisy_player.h"

#include "game/scenes/piece_kinds.h"
#include "tools/dead_state.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace tools {
namespace {

constexpr uint64_t kLongestWait = 600;   // frames: the longest cycle a player waits for
constexpr int kMostAimsLearnt = 24;      // searches per level; later situations reuse the last aim
constexpr int kRobustCandidates = 4;

// An aim and the moment of the windmills' and movers' cycle it was found at.
struct Aim {
    // The phase stays 0 when cycleFrames gives 0, and attempt then skips the wait.
    Shot shot;
    uint64_t phase = 0;
};

// The frames after which every windmill and mover of the level stands as it did; 0 when
// nothing moves or the cycle is longer than a player would wait.
uint64_t cycleFrames(const game::LevelDef& def) {
    const uint64_t cycle = game::pieceCycle(def);  // each kind's cycle (piece_kinds.h)
    return cycle == 1 || cycle > kLongestWait ? 0 : cycle;
}

// The best aim from the level as it stands: the best-scoring pull of the search, and
// among the best few the one that keeps its score when nudged by half a thumb's error.
Shot learn(Search& search, float thumbError) {
    LevelSession& s = search.session;
    const int bottles = s.bottleTotal(), balloons = s.balloons();
    std::vector<Trial> tried = search.grid();
    // Reads tried by reference, so calling it again after the fine grid or refine scores the
    // current list.
    const auto best = [&] {
        long top = -1;
        for (const Trial& t : tried) top = std::max(top, Search::score(t.outcome, bottles, balloons));
        return top;
    };
    if (best() <= 0) tried = search.grid(/*fine=*/true);
    search.refine(tried, bottles, balloons);
    const long top = best();
    std::vector<Trial> candidates;
    for (const Trial& t : tried)
        if (Search::score(t.outcome, bottles, balloons) == top) candidates.push_back(t);
    if (candidates.empty()) return tried.front().shot;
    // Shortest outcome first; the stable sort leaves equally long ones in search order, so the
    // choice is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Trial& a, const Trial& b) { return a.outcome.frames < b.outcome.frames; });
    if (top <= 0 || candidates.size() == 1) return candidates.front().shot;
    // Shots are in thousandths of thumbError's unit: an error of 0.03 scatters by 30 in attempt
    // and nudges by 15 here. The minimum of 1 keeps the nudged shots distinct from the candidate.
    const int nudge = std::max(1, static_cast<int>(std::lround(thumbError * 500)));
    Shot chosen = candidates.front().shot;
    int most = -1;
    for (size_t k = 0; k < candidates.size() && static_cast<int>(k) < kRobustCandidates; ++k) {
        const Shot& c = candidates[k].shot;
        int held = 0;
        for (Shot n : {Shot{c.dx + nudge, c.dy}, Shot{c.dx - nudge, c.dy}, Shot{c.dx, c.dy + nudge},
                       Shot{c.dx, c.dy - nudge}})
            held += Search::score(search.trial(n), bottles, balloons) >= top;
        // A strict comparison, so on a tie the earlier candidate, with the shorter outcome, stays.
        // Holding all four nudges cannot be beaten and ends the search.
        if (held > most) most = held, chosen = c;
        if (held == 4) break;
    }
    return chosen;
}

struct AttemptResult {
    bool cleared = false;
    bool dead = false;
    int ballsLeft = 0, shots = 0;
    long trials = 0;
    std::vector<std::pair<std::string, Aim>> learnt;
};

// Fields are separated by whitespace and read back in this order by unpackAttempt, so a key must
// contain no spaces and both functions must change together.
std::string packAttempt(const AttemptResult& r) {
    std::ostringstream o;
    o << r.cleared << ' ' << r.dead << ' ' << r.ballsLeft << ' ' << r.shots << ' ' << r.trials << ' ' << r.learnt.size() << '\n';
    for (const auto& [key, aim] : r.learnt) o << key << ' ' << aim.shot.dx << ' ' << aim.shot.dy << ' ' << aim.phase << '\n';
    return o.str();
}

// Returns false on empty or cut-off text; r may then be partly filled, and playNoisy discards it.
bool unpackAttempt(const std::string& text, AttemptResult& r) {
    std::istringstream in(text);
    size_t n = 0;
    if (!(in >> r.cleared >> r.dead >> r.ballsLeft >> r.shots >> r.trials >> n)) return false;
    for (size_t i = 0; i < n; ++i) {
        std::string key;
        Aim aim;
        if (!(in >> key >> aim.shot.dx >> aim.shot.dy >> aim.phase)) return false;
        r.learnt.emplace_back(key, aim);
    }
    return true;
}

// One attempt from the level as it stands, in this process.
AttemptResult attempt(Search& search, std::map<std::string, Aim> known, int& learnBudget, uint64_t cycle,
                      float thumbError, uint32_t seed) {
    AttemptResult r;
    LevelSession& s = search.session;
    std::mt19937 rng(seed);
    std::normal_distribution<float> thumb(0.f, thumbError * 1000);
    std::optional<Aim> last;
    for (;;) {
        if (s.phase() == LevelPhase::Failed || s.lifeTotal() <= 0) break;
        const std::string key = situation(s);
        auto found = known.find(key);
        // With the budget spent, a new situation reuses the last aim. The first shot has none to
        // reuse, so it is learnt even then, which can take the budget below 0; this also
        // guarantees that last is set where it is dereferenced below.
        if (found == known.end() && (learnBudget > 0 || !last)) {
            --learnBudget;
            const long before = search.trials;
            Aim aim{learn(search, thumbError), cycle ? static_cast<uint64_t>(s.framesRun()) % cycle : 0};
            r.trials += search.trials - before;
            r.learnt.emplace_back(key, aim);
            found = known.emplace(key, aim).first;
        }
        const Aim aim = found != known.end() ? found->second : *last;
        last = aim;
        // Waits until the cycle is back at the aim's phase. With a cycle of 240, phase 200 and
        // 1000 frames run, the level is at 40 and waits 160 frames. Adding cycle before
        // subtracting keeps the unsigned value from wrapping.
        if (cycle) s.frames(static_cast<int>((aim.phase + cycle - static_cast<uint64_t>(s.framesRun()) % cycle) % cycle));
        const Shot noisy{aim.shot.dx + static_cast<int>(std::lround(thumb(rng))),
                         aim.shot.dy + static_cast<int>(std::lround(thumb(rng)))};
        const Outcome o = playShot(s, noisy, search.timed);
        ++r.trials;
        if (!o.launched) break;
        ++r.shots;
        if (o.cleared) {
            r.cleared = true;
            r.ballsLeft = o.balls;
            break;
        }
        if (o.failed || o.stuck) break;
    }
    if (!r.cleared) {
        const long before = search.trials;
        r.dead = bottleOutOfReach(search);
        r.trials += search.trials - before;
    }
    return r;
}

}  // namespace

NoisyFigures playNoisy(Search& search, const game::LevelDef& def, int attempts, float thumbError, uint32_t seed) {
    NoisyFigures f;
    const uint64_t cycle = cycleFrames(def);
    std::map<std::string, Aim> known;
    int learnBudget = kMostAimsLearnt;
    for (int i = 0; i < attempts; ++i) {
        // Each attempt gets its own repeatable seed: seed 1, level 3, attempt 2 gives 1 + 23757 +
        // 2 = 23760.
        const uint32_t attemptSeed = seed + 7919u * static_cast<uint32_t>(def.number) + static_cast<uint32_t>(i);
        const std::string text = inChild([&] {
            search.trials = 0;
            return packAttempt(attempt(search, known, learnBudget, cycle, thumbError, attemptSeed));
        });
        AttemptResult r;
        ++f.attempts;
        if (!unpackAttempt(text, r)) {  // the attempt's process died: a lost attempt
            f.ballsUsed += def.lifeTotal;
            continue;
        }
        f.clears += r.cleared;
        f.deadEnds += r.dead;
        if (r.cleared) {
            // Indexed by shots taken, so a clear in 3 shots needs 4 entries.
            if (static_cast<int>(f.clearsByBalls.size()) <= r.shots) f.clearsByBalls.resize(r.shots + 1);
            ++f.clearsByBalls[r.shots];
        }
        f.threeStars += r.cleared && r.ballsLeft >= 3;
        f.ballsUsed += r.shots;
        f.trials += r.trials;
        // Repeats here the bookkeeping attempt did on its own copies; a lost attempt adds no aims
        // and costs no budget.
        for (const auto& [key, aim] : r.learnt) {
            known.emplace(key, aim);
            --learnBudget;
            ++f.aimsLearnt;
        }
    }
    return f;
}

}  // namespace tools
