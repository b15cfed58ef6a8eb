#pragma once
// Shots played headless and the search for the ones that clear a level.
//
// A shot is a pull in thousandths of a metre, played through the game's own code
// (tools/level_session.h) until the ball is back and the level has settled, the level is
// cleared or lost. A trial shot is played on the session itself and then undone
// (LevelSession::restore: the level loaded again and what led to its state replayed),
// in this process; only from a state more than kReplayCheaperFrames into the level,
// where replaying costs more than a fork, does it run in a child process instead.
//
// The search looks for the fewest shots first. From a state of the level it tries a
// grid of pulls over angle and length within the pull radius (four times as fine when
// none of it changes anything) and refines around the best. It goes breadth first,
// one shot deeper at a time: every state of a beam of the best few after N shots (most
// bottles broken, then balloons popped) is tried for a clear before any state after
// N + 1 shots is, and the best few shots from each state make the next beam. States
// that leave the same bottles, balloons and rolling stones in the same places at the
// same moment (to half a second) count once. A state is rebuilt by replaying its shots
// from the level's start in a child process, one a state (the game runs the same frames
// the same way, so it is the same state). Among the clearing shots found, one whose small
// neighbours (±0.004 m of pull) also clear is preferred: a solution balanced on a
// knife's edge would break on the slightest change of the physics.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/level_session.h"

namespace tools {

using Clock = std::chrono::steady_clock;

inline constexpr float kMinAngle = -10, kMaxAngle = 80;  // launch angles tried, degrees
inline constexpr int kClearTailFrames = 30;              // the clear panel stays up for a moment at the end

// A pull in thousandths of a metre: written to a script as it is tried, so a replay
// parses exactly the numbers the search played.
struct Shot {
    int dx = 0, dy = 0;
    std::string line() const;
};

// The pull that launches at `angleDeg` with `length` metres of pull.
Shot pull(float angleDeg, float length);

struct Outcome {
    bool launched = false, cleared = false, failed = false, stuck = false;
    int bottles = 0, balls = 0, balloons = 0;
    int frames = 0;  // after the shot's own 8 frames, up to the next shot or the clear
    float timeLeft = 0;
    std::string situation;  // where things stand after the shot (see situation()); set by Search::trial

    bool usable() const { return launched && !failed && !stuck; }
};

std::string pack(const Outcome& o);
Outcome unpackOutcome(const std::string& text);

// Plays one shot and runs on until the ball is back and the level has settled, the
// level is cleared (the clear panel is up) or lost.
Outcome playShot(LevelSession& s, const Shot& shot, bool timed);

// Which bottles, balloons and rolling stones stand where, to `kSituationGrid` metres:
// two states with the same situation call for the same next shot.
inline constexpr float kSituationGrid = 0.8f;
std::string situation(LevelSession& s);

// Runs `work` in a child process, a copy of this one, and returns what it printed.
std::string inChild(const std::function<std::string()>& work);

// Frames played since the level was loaded beyond which replaying them (LevelSession::
// restore: about 0.4 ms to load a level and 5 us a frame) costs more than a fork (about
// 1.7 ms of the child's CPU, bench_levels' checker trials).
inline constexpr long kReplayCheaperFrames = 240;

// Runs `work` on `s` and leaves the level as it was, returning what `work` returned: in
// this process, undone by restore, while that is the cheaper way; else in a child.
std::string undone(LevelSession& s, const std::function<std::string()>& work);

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
    long trials = 0;  // shots simulated by this process and the children it waited for (one a state)

    // One shot from the level as it is now, then undone (undone()): the level stays as it is.
    Outcome trial(const Shot& shot);
    // The coarse grid over angle and length, or the fine one.
    std::vector<Trial> grid(bool fine = false);
    // Its shots, untried.
    std::vector<Shot> gridShots(bool fine = false) const;
    // Around the best trials: half a grid step in angle and length each way.
    void refine(std::vector<Trial>& trials, int bottles, int balloons);
    // Progress of one shot: a clear, then bottles, then balloons; -1 when unusable.
    static long score(const Outcome& o, int bottlesBefore, int balloonsBefore);
    // How many of the four copies of a shot nudged by `nudge` thousandths clear too.
    int robustness(const Shot& s, int nudge);
    std::optional<Trial> bestClear(std::vector<Trial>& trials);
    // A solution with the fewest shots (at most `maxShots`) from the level as it is
    // now; not found when there is none within the beam or the deadline passed.
    Solution solve(int maxShots);

private:
    struct Expansion;
    // What one state offers: its clearing shot, or else its most promising shots.
    Expansion expand(const std::vector<Shot>& path, bool lastShot);
    std::vector<Trial> promising(std::vector<Trial> trials, int bottles, int balloons, int width);
};

}  // namespace tools
