#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/PortableExp2.h"

namespace {

// Whole powers are exact; elsewhere within 4 double ulps of the library's exp2 on what the
// elastic eases ask (-10 … 10), so the float they keep is the library's but in rare ties.
TEST(PortableExp2, IsExactOnWholePowersAndCloseElsewhere) {
    for (int n = -1074; n <= 1023; ++n) EXPECT_EQ(engine::portableExp2(n), std::ldexp(1.0, n)) << n;
    double worst = 0;
    for (int i = -100000; i <= 100000; ++i) {
        const double x = i / 10000.0;
        worst = std::fmax(worst, std::fabs(engine::portableExp2(x) - std::exp2(x)) / std::exp2(x));
    }
    EXPECT_LE(worst, 4 * std::numeric_limits<double>::epsilon());
    EXPECT_EQ(engine::portableExp2(-2000), 0.0);
    EXPECT_TRUE(std::isinf(engine::portableExp2(2000)));
    EXPECT_TRUE(std::isnan(engine::portableExp2(std::nan(""))));
}

}  // namespace
