#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/PortableTrig.h"

namespace {

// Node transforms take the sine and cosine of -degrees * pi / 180 in double and keep a float:
// over every thousandth of a degree in three turns either way, that float is the library's.
TEST(PortableTrig, GivesTheLibrarysFloatForEveryNodeAngle) {
    int misses = 0;
    double worst = 0;
    for (int milli = -1080000; milli <= 1080000; milli += 1) {
        const double radians = -(milli / 1000.0) * std::numbers::pi / 180.0;
        const double s = engine::portableSin(radians), c = engine::portableCos(radians);
        if (static_cast<float>(s) != static_cast<float>(std::sin(radians)) ||
            static_cast<float>(c) != static_cast<float>(std::cos(radians)))
            ++misses;
        worst =
            std::fmax(worst, std::fmax(std::fabs(s - std::sin(radians)), std::fabs(c - std::cos(radians))));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LE(worst, 2.5e-16);
}

TEST(PortableTrig, KeepsZeroSignsAndRefusesWhatIsNotFinite) {
    EXPECT_EQ(engine::portableSin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(engine::portableSin(-0.0)));
    EXPECT_EQ(engine::portableCos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(engine::portableSin(INFINITY)));
    EXPECT_TRUE(std::isnan(engine::portableCos(std::nan(""))));
}

}  // namespace
