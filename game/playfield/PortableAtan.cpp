#include "game/playfield/PortableAtan.h"

#include <cmath>

namespace {

constexpr double HALF_PI = 1.57079632679489661923;
// Three halvings take |x| <= 1 below tan(pi / 32) < 0.0985, where nine terms of the series
// leave less than 1e-18.
constexpr int HALVINGS = 3;
constexpr int SERIES_TERMS = 9;

// atan(x) = 2 atan(x / (1 + sqrt(1 + x²))).
double halved(double x) {
    return x / (1.0 + std::sqrt(1.0 + x * x));
}

// x - x³/3 + x⁵/5 - ..., summed from the smallest term.
double series(double x) {
    const double x2 = x * x;
    double sum = 0;
    for (int n = SERIES_TERMS - 1; n >= 0; --n) {
        const double term = 1.0 / static_cast<double>(2 * n + 1);
        sum = (n % 2 == 0 ? term : -term) + x2 * sum;
    }
    return x * sum;
}

double atanUpToOne(double x) {
    for (int i = 0; i < HALVINGS; ++i) x = halved(x);
    return series(x) * static_cast<double>(1 << HALVINGS);
}

}  // namespace

double portableAtan(double x) {
    if (std::isnan(x)) return x;
    const double a = std::fabs(x);
    const double r = a <= 1.0 ? atanUpToOne(a) : HALF_PI - atanUpToOne(1.0 / a);
    return std::copysign(r, x);
}

float portableAtan(float x) {
    return static_cast<float>(portableAtan(static_cast<double>(x)));
}
