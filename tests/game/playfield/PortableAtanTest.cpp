#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/playfield/PortableAtan.h"

namespace {

// Every aim slope is a whole dx over a whole dy (both truncated) within the field: wider and
// taller than any screen here. Within 4 double ulps of the library's atan, the float result is
// the library's double rounded once, on every slope.
TEST(PortableAtan, MatchesTheLibraryOnEveryAimSlope) {
    constexpr double BOUND = 4 * std::numeric_limits<double>::epsilon();
    double worst = 0;
    int floatMisses = 0;
    for (int dy = 1; dy <= 1280; ++dy)
        for (int dx = -720; dx <= 720; ++dx) {
            const float k = static_cast<float>(dx) / static_cast<float>(dy);
            const double ref = std::atan(static_cast<double>(k));
            if (ref != 0)
                worst =
                    std::fmax(worst, std::fabs(portableAtan(static_cast<double>(k)) - ref) / std::fabs(ref));
            if (portableAtan(k) != static_cast<float>(ref)) ++floatMisses;
        }
    EXPECT_LE(worst, BOUND);
    EXPECT_EQ(floatMisses, 0);
}

TEST(PortableAtan, KeepsSignsLimitsAndNaN) {
    EXPECT_EQ(portableAtan(0.0), 0.0);
    EXPECT_TRUE(std::signbit(portableAtan(-0.0)));
    EXPECT_EQ(portableAtan(1.0f), static_cast<float>(std::atan(1.0)));
    EXPECT_EQ(portableAtan(-1e30f), -static_cast<float>(std::atan(1e30)));
    EXPECT_DOUBLE_EQ(portableAtan(std::numeric_limits<double>::infinity()), std::atan(1.0) * 2);
    EXPECT_TRUE(std::isnan(portableAtan(std::nan(""))));
}

}  // namespace
