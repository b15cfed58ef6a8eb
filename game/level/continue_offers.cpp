/*
 * Switches between the two continue offers, the coin pop-ups and the failure panel, hiding the
 * offer that gives way. Its counters let callers repeat a call every frame and still learn which
 * entry was the first.
 */
#include "game/level/continue_offers.h"

#include <string>

namespace game {

ContinueOffers::Shown ContinueOffers::offer(Kind kind, int level) {
    if (blocked()) return Shown::No;
    setShown(panel(kind), true);
    // Counted only past the block, so a refused call does not use up the First result.
    const bool first = cc++ == 0;
    setText(kind == Kind::Balls ? LevelcontinuesBallTxt : LevelcontinuesTimeTxt, "LEVEL " + std::to_string(level));
    return first ? Shown::First : Shown::Again;
}

void ContinueOffers::shortOfCoins(Kind kind, bool online) {
    if (online) {
        setShown(Getcoinspop, true);
        setShown(panel(kind), false);
        return;
    }
    setShown(InternetEror, true);
    if (isShown(LevelContinueTime))
        setShown(LevelContinueTime, false);
    else if (isShown(LevelContinue))
        setShown(LevelContinue, false);
}

bool ContinueOffers::fail(int level) {
    if (isShown(LevelContinueTime))
        setShown(LevelContinueTime, false);
    else if (isShown(LevelContinue))
        setShown(LevelContinue, false);
    setShown(LevelFail, true);
    setText(LevelFailtxt, "LEVEL " + std::to_string(level));
    return lvf++ == 0;
}

void ContinueOffers::offerAgain(bool timed, int balls, float timeLeft) const {
    // Being out of balls wins over being out of time. A timed level with balls left and timeLeft
    // at exactly 0 or above shows neither offer.
    if (!timed || balls == 0)
        setShown(LevelContinue, true);
    else if (timeLeft < 0)
        setShown(LevelContinueTime, true);
}

}  // namespace game
