#pragma once

namespace engine {

// 2 to the power x from IEEE operations only, the same bits in every build and C library
// (the elastic eases move buttons that a touch is hit-tested against). Within a few units in the
// last place of a double; 0 below -1075, infinity above 1024, NaN stays NaN.
double portableExp2(double x);

}  // namespace engine
