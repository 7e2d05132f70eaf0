#pragma once

#include "engine/core/Vec2.h"

namespace engine::ui {

// One finger's drag in a scrolling container, in the container's units. A drag becomes a
// scroll once the finger has strayed far enough from where it started; before that a touch
// still counts as a tap on what is under it.
struct DragTracker {
    static constexpr float SCROLL_THRESHOLD = 8;

    void begin(const Vec2& point, double time) {
        active = true;
        scrolling = false;
        start = last = point;
        startTime = time;
    }
    void moveTo(const Vec2& point) {
        last = point;
        if (!scrolling && last.distance(start) > SCROLL_THRESHOLD) scrolling = true;
    }
    void end() { active = false; }
    Vec2 travel() const { return last - start; }

    bool active = false;
    bool scrolling = false;
    Vec2 start, last;
    double startTime = 0;
};

}  // namespace engine::ui
