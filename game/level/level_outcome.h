#pragma once
// The level's outcome rules: what the counters and the countdown call for, as a pure
// function of them. GameManager asks at the three points where it decides and carries
// the answer out with its panels, sounds and routines:
//   eachFrame        the frame tick, every frame of play (not behind the info panel)
//   afterLastBall    2.5 s after the frame tick saw an untimed level out of balls
//   afterLastBottle  0.01 s after the last bottle broke
//
// Time left is exactly 0 only before a timed level's countdown has first counted (and
// when a level has no countdown): nothing is decided then. A failed attempt stays
// failed: no rule clears a level behind its failure panel.
namespace game {

struct LevelCounters {
    bool timed = false;     // the level has a countdown
    int balls = 0;          // balls left (lifeTotal)
    int bottles = 0;        // bottles left (BottleTotal)
    float timeLeft = 0;     // the countdown; below 0 once the time has run out
    bool ballOfferUp = false;  // the out-of-balls continue offer is on screen
    bool failed = false;       // the failure panel is on screen
};

enum class LevelVerdict {
    None,        // play on
    Settle,      // untimed and out of balls: wait for what is still moving, then decide
    Clear,       // the level is cleared
    OfferBalls,  // out of balls: the continue offer for two more
    OfferTime,   // out of time: the continue offer for ten more seconds
    Fail,        // out of balls and time together: the failure panel, no offer
};

LevelVerdict eachFrame(const LevelCounters& c);
LevelVerdict afterLastBall(const LevelCounters& c);
LevelVerdict afterLastBottle(const LevelCounters& c);

const char* verdictName(LevelVerdict v);

}  // namespace game
