/*
 * Holds the texts and pictures of the first-game guide and hands out the list that belongs to a
 * mode. The aiming and breaking cards are shared, and each played mode adds a third card of its
 * own about its goal or danger.
 */
#include "game/popups/HowToPlayCards.h"

namespace {

// Both modes aim and break alike; only what ends a game differs.
constexpr HowToPlayCard AIM = {
    "guide_aim.png", "AIM AND FIRE",
    "Drag the egg back like a slingshot, or press above the launcher and move. Let go to fire: the "
    "guide line shows where it goes."};
constexpr HowToPlayCard BREAK = {
    "guide_match.png", "BREAK THE EGGS",
    "Three or more touching eggs of one colour break. Eggs left without a hold on the top fall."};
constexpr HowToPlayCard SINKING = {
    "guide_sink.png", "HOLD THE LINE",
    "The grid keeps sinking and new rows come in. Never let the eggs reach the launcher line!"};
constexpr HowToPlayCard AGAINST_THE_CLOCK = {
    "guide_clock.png", "BEAT THE CLOCK",
    "Clear the whole level as fast as you can. The clock and the bar at the bottom left show how "
    "you are doing."};

}  // namespace

const std::vector<HowToPlayCard>& howToPlayCards(GAME_MODE mode) {
    // The lists are built on the first call and live until the program ends, so callers may keep
    // the returned reference. The empty one gives other modes something valid to refer to.
    static const std::vector<HowToPlayCard> classic = {AIM, BREAK, SINKING};
    static const std::vector<HowToPlayCard> timeTrial = {AIM, BREAK, AGAINST_THE_CLOCK};
    static const std::vector<HowToPlayCard> none;
    switch (mode) {
        case MODE_ENDLESS:
            return classic;
        case MODE_TIME_TRIAL:
            return timeTrial;
        default:
            return none;
    }
}
