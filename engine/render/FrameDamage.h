#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelRect.h"

namespace engine {

// The parts of the screen to draw again: a few rectangles, or all of it.
struct Damage {
    bool full = false;
    std::vector<PixelRect> rects;  // when not full: disjoint enough to draw one by one

    bool isNone() const { return !full && rects.empty(); }
    int64_t area(const PixelRect& screen) const;
};

// Gathers rectangles, merging those that touch or lie close, so that a frame is redrawn in a few
// pieces; past `fullShare` of the screen it gives up and asks for a full redraw.
class DamageRegion {
public:
    static constexpr size_t MAX_RECTS = 16;

    explicit DamageRegion(const PixelRect& screen, double fullShare = 0.6) : _screen(screen), _fullShare(fullShare) {}

    void add(const PixelRect& rect);
    void addFull() { _full = true; }
    Damage take();

private:
    void mergeClosestPair();

    PixelRect _screen;
    double _fullShare;
    bool _full = false;
    std::vector<PixelRect> _rects;
};

// What changed between the frame on screen and the next one. Items the two share in the same
// order are left alone; every other item's pixels, where it was and where it is, are damaged.
// Pixels outside the damage are then covered by the same items in the same order in both
// frames, so they are already right.
Damage findDamage(const DrawList& shown, const DrawList& next, const PixelRect& screen);

// `damage` grown by `rects` (merged as a DamageRegion merges them).
Damage withRects(Damage damage, const std::vector<PixelRect>& rects, const PixelRect& screen);

}  // namespace engine
