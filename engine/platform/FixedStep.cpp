#include "engine/platform/FixedStep.h"

#include <algorithm>

namespace engine {

int FixedStep::advance(double seconds) {
    _pending += std::max(0.0, seconds);
    // A hair of tolerance: 1/60 s measured as 0.016666 must still count as a frame.
    const double epsilon = _frame * 1e-6;
    int due = 0;
    while (_pending + epsilon >= _frame && due < _maxFrames) {
        _pending = std::max(0.0, _pending - _frame);
        ++due;
    }
    if (due == _maxFrames) _pending = std::min(_pending, _frame * 0.999);
    return due;
}

}  // namespace engine
