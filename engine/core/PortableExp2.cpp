#include "engine/core/PortableExp2.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr double LN2 = 0.69314718055994530942;
// |x - n| <= 1/2 gives |y| <= 0.347, where the 18th term of e^y is below 1e-22.
constexpr int SERIES_TERMS = 18;

}  // namespace

double portableExp2(double x) {
    if (std::isnan(x)) return x;
    if (x > 1024) return std::numeric_limits<double>::infinity();
    if (x < -1075) return 0;
    const double n = std::nearbyint(x);
    const double y = (x - n) * LN2;  // x - n is exact
    // e^y summed from the smallest term.
    double terms[SERIES_TERMS];
    double term = 1;
    for (int k = 0; k < SERIES_TERMS; ++k) {
        terms[k] = term;
        term *= y / (k + 1);
    }
    double sum = 0;
    for (int k = SERIES_TERMS - 1; k >= 0; --k) sum += terms[k];
    return std::ldexp(sum, static_cast<int>(n));
}

}  // namespace engine
