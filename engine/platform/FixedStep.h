#pragma once

namespace engine {

// Turns real time into whole logic frames of a fixed length. Time left over carries to the next
// call; after a stall at most `maxFramesPerDraw` frames run and the rest of the stall is dropped,
// so a slow frame never snowballs into ever more catching up.
class FixedStep {
public:
    explicit FixedStep(double frameSeconds = 1.0 / 60, int maxFramesPerDraw = 4)
        : _frame(frameSeconds), _maxFrames(maxFramesPerDraw) {}

    // Adds elapsed real seconds; returns the logic frames due now.
    int advance(double seconds);
    // Forgets time gathered so far (after a pause, when the wait must not be caught up).
    void reset() { _pending = 0; }
    double frameSeconds() const { return _frame; }
    // Real seconds until the next frame is due.
    double secondsUntilNextFrame() const { return _frame - _pending; }

private:
    double _frame;
    int _maxFrames;
    double _pending = 0;
};

}  // namespace engine
