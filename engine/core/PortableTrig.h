#pragma once

namespace engine {

// Sine and cosine of an angle in radians, computed by our own code from IEEE operations only,
// so that every build and C library gives the same bits (node transforms are hit-tested by the
// rules). Accurate to about one unit in the last place of a double for |x| below 1e6; beyond
// that (never a node's angle) the reduction loses precision but stays deterministic.
double portableSin(double x);
double portableCos(double x);

}  // namespace engine
