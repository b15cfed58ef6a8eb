#include "game/level/level_outcome.h"

namespace game {
namespace {

LevelVerdict clearUnlessFailed(const LevelCounters& c) { return c.failed ? LevelVerdict::None : LevelVerdict::Clear; }

// The first matching row decides. With time left, balls left and bottles left there is
// nothing to decide; once the time has run out, balls left call for the time offer
// whatever the bottles.
LevelVerdict timedFrame(const LevelCounters& c) {
    const float t = c.timeLeft;
    if (t < 0 && c.balls >= 1) return LevelVerdict::OfferTime;
    if (t > 0 && c.bottles == 0 && c.balls >= 1) return clearUnlessFailed(c);
    // Out of balls and time together: no offer. The failure panel is final, so once it
    // is up there is nothing more to do.
    if (t < 0 && c.balls == 0 && c.bottles > 0) return c.failed ? LevelVerdict::None : LevelVerdict::Fail;
    if (t < 0 && c.balls == 0 && c.bottles == 0) return clearUnlessFailed(c);
    if (t > 0 && c.balls == 0 && c.bottles >= 1) return LevelVerdict::OfferBalls;
    return LevelVerdict::None;
}

}  // namespace

LevelVerdict eachFrame(const LevelCounters& c) {
    if (c.timed) return timedFrame(c);
    // Every frame out of balls settles anew until the offer is up: the last ball may
    // still break the last bottle.
    return c.balls == 0 && !c.ballOfferUp ? LevelVerdict::Settle : LevelVerdict::None;
}

LevelVerdict afterLastBall(const LevelCounters& c) {
    if (c.bottles == 0 && c.balls >= 0) return clearUnlessFailed(c);
    if (c.bottles > 0 && c.balls == 0) return LevelVerdict::OfferBalls;
    return LevelVerdict::None;
}

LevelVerdict afterLastBottle(const LevelCounters& c) {
    // A last bottle that falls after the time has run out is left to the frame tick.
    const bool inTime = !c.timed || c.timeLeft > 0;
    return c.bottles == 0 && c.balls >= 0 && inTime ? clearUnlessFailed(c) : LevelVerdict::None;
}

const char* verdictName(LevelVerdict v) {
    switch (v) {
        case LevelVerdict::None: return "None";
        case LevelVerdict::Settle: return "Settle";
        case LevelVerdict::Clear: return "Clear";
        case LevelVerdict::OfferBalls: return "OfferBalls";
        case LevelVerdict::OfferTime: return "OfferTime";
        case LevelVerdict::Fail: return "Fail";
    }
    return "?";
}

}  // namespace game
