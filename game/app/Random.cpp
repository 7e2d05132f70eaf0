#include <cstdlib>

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

}  // namespace GameUtils
