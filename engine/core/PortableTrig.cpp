/*
 * Computes sine and cosine by folding the angle into [-pi/4, pi/4] and evaluating a polynomial
 * there. The nearest multiple of pi/2 is subtracted, and its count modulo 4 decides which kernel
 * serves the remainder and with which sign. Angles already in range go straight to a kernel.
 */
#include "engine/core/PortableTrig.h"

#include <cmath>

namespace engine {
namespace {

// pi/2 in three parts (33 + 33 + 53 bits), so that x - n * pi/2 stays exact for moderate n.
constexpr double PIO2_1 = 1.57079632673412561417e+00;
constexpr double PIO2_2 = 6.07710050630396597660e-11;
constexpr double PIO2_3 = 2.02226624871116645580e-21;
constexpr double INV_PIO2 = 6.36619772367581382433e-01;

// Minimax polynomials on [-pi/4, pi/4] (the classic fdlibm kernel coefficients).
constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                 S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                 S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                 C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                 C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;

double kernelSin(double x) {
    if (std::fabs(x) < 0x1p-27) return x;  // sin x is x there (and -0 stays -0)
    const double z = x * x;
    const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
    return x + x * z * (S1 + z * r);
}

double kernelCos(double x) {
    const double z = x * x;
    const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    // (1.0 - w) - hz recovers what rounding lost in 1.0 - hz; adding it back keeps the last bits
    // right.
    return w + (((1.0 - w) - hz) + z * r);
}

struct Reduced {
    double y;  // in [-pi/4, pi/4]
    int quadrant;
};

Reduced reduce(double x) {
    const double n = std::nearbyint(x * INV_PIO2);
    // Subtract the largest part first: the leading bits cancel, and the smaller parts then refine
    // the remainder.
    const double y = ((x - n * PIO2_1) - n * PIO2_2) - n * PIO2_3;
    const auto quadrant = static_cast<int>(std::fmod(n, 4.0));
    // fmod keeps the sign of n, so n = -1 gives -1, which becomes quadrant 3.
    return {y, (quadrant + 4) % 4};
}

}  // namespace

double portableSin(double x) {
    // Infinity minus itself is NaN, and a NaN stays NaN.
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) <= 0.7853981633974483) return kernelSin(x);
    const Reduced r = reduce(x);
    // For x = 2, n is 1 and y about 0.4292, so the result is cos(0.4292), about 0.909.
    switch (r.quadrant) {
        case 0:
            return kernelSin(r.y);
        case 1:
            return kernelCos(r.y);
        case 2:
            return -kernelSin(r.y);
        default:
            return -kernelCos(r.y);
    }
}

double portableCos(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) <= 0.7853981633974483) return kernelCos(x);
    const Reduced r = reduce(x);
    switch (r.quadrant) {
        case 0:
            return kernelCos(r.y);
        case 1:
            return -kernelSin(r.y);
        case 2:
            return -kernelCos(r.y);
        default:
            return kernelSin(r.y);
    }
}

}  // namespace engine
