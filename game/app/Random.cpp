#include <cstdlib>
#include <random>

#include "engine/core/Clock.h"
#include "game/app/GameUtils.h"

namespace GameUtils {

int getRandomNumber(int min, int max) {
    if (min == max) return min;
    return min + static_cast<int>(lrand48() % (max - min));
}

float fgRangeRand(float min, float max) {
    // lrand48 gives [0, 2^31); in double the fraction stays below 1.
    double fraction = static_cast<double>(lrand48()) / 2147483648.0;
    return static_cast<float>(min + fraction * (static_cast<double>(max) - min));
}

int getRandomNumberOutsidePlay(int min, int max) {
    // Seeded like the play scenes (the engine clock, simulated in scripted runs), but its own
    // stream: a menu that shuffles while a game fades in cannot move the game's draws.
    static std::minstd_rand stream(static_cast<std::minstd_rand::result_type>(engine::Clock::nowSeconds()));
    if (min == max) return min;
    return min + static_cast<int>(stream() % static_cast<std::minstd_rand::result_type>(max - min));
}

}  // namespace GameUtils
