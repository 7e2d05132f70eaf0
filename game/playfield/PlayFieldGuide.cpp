/*
 * Works out the aiming guide for the current slope. `layOutGuide` walks one straight segment at a
 * time from the launcher slot; `shootPointerBullet` runs each walk and reports through `_aim`
 * whether it met a wall or an egg. A followed bounce becomes the next start with the slope's sign
 * turned. The polygons are appended to `_guidePieces` for the draw.
 */
#include <array>
#include <cmath>

#include "engine/scene/Sprite.h"
#include "game/playfield/GuideWalk.h"
#include "game/playfield/PlayFieldLayer.h"

namespace {

const engine::Color4F PLAIN_GUIDE_COLOR{0.607843f, 0.016f, 0.016f, 0.1f};
// The light bonus shows this many bounced segments; the next bounce point carries the arrow.
constexpr int LONG_GUIDE_SEGMENTS = 5;
// Walks of one frame's guide when every bounce is followed: far more than a field allows.
constexpr int MAX_GUIDE_WALKS = 64;

}  // namespace

void PlayFieldLayer::shootPointerBullet(const engine::Vec2& start, const engine::Vec2&) {
    // Launcher eggs are left out so the walk cannot end on them. The positions are grid
    // coordinates, which is why the batch's y goes along as `gridY`.
    _guideEggPositions.clear();
    for (engine::Sprite* egg : _grid.all())
        if (!isLauncherEgg(egg)) _guideEggPositions.push_back(egg->getPosition());
    GuideWalkInput in;
    in.start = start;
    in.slope = _aim.shotSlope;
    in.step = 0.25f * static_cast<float>(_eggHeight);
    in.wallMargin = _eggSpan;
    in.fieldWidth = _screenSize.width;
    in.gridY = gridY();
    in.hitDistance = static_cast<double>(_rules.guideHitFactor) * _collisionDiameter;
    in.ceilingY = _mode.guideCeilingY();
    const GuideWalkResult walk = walkGuide(in, _guideEggPositions);
    switch (walk.end) {
        case GuideWalkResult::End::WALL:
            _aim.bouncePoint = walk.point;
            _aim.guideBounced = true;
            break;
        case GuideWalkResult::End::EGG:
            if (_aimPointer) _aimPointer->setPosition(_rules.pointerAtPreviousStep ? walk.previous : walk.point);
            _aim.pointerShown = true;
            break;
        case GuideWalkResult::End::CEILING:
            // Nothing met: the arrow points at the top; this is no aim at an egg yet.
            if (_aimPointer) _aimPointer->setPosition(_rules.pointerAtPreviousStep ? walk.previous : walk.point);
            break;
    }
}

void PlayFieldLayer::layOutGuide() {
    _aim.isGuideBusy = true;
    engine::Vec2 s = _launcherSlot->getPosition();
    const float quarterW = 0.25f * static_cast<float>(_eggWidth);
    int n = 0;
    bool longGuide = false;
    do {
        _aim.bouncePoint = {0, 0};
        _aim.guideBounced = false;
        ++n;
        shootPointerBullet(s, s);
        // Wall and ceiling walks leave `pointerShown` as it was, so a segment ending there is laid
        // out only if the flag was already true.
        const bool drawn = _aim.pointerShown;
        longGuide = _rules.guideAlwaysBounces || _mode.isLightBonusRunning();
        if (_aim.guideBounced) {
            // A light bonus follows bounces 1 to 5 and stops at the 6th; with `guideAlwaysBounces`
            // the loop ends at the 64th walk at the latest.
            const bool follow = longGuide && (_rules.guideAlwaysBounces || n <= LONG_GUIDE_SEGMENTS) &&
                                n < MAX_GUIDE_WALKS;
            if (follow) {
                const engine::Vec2 b = _aim.bouncePoint;
                if (drawn) {
                    _guidePieces.push_back({{engine::Vec2{s.x + quarterW, s.y},
                                             {s.x - quarterW, s.y},
                                             {b.x - quarterW, b.y},
                                             {b.x + quarterW, b.y}},
                                            4,
                                            _rules.longGuideColor});
                }
                s = b;
                // Turned in place because the next walk reads it; after the loop it keeps the last
                // segment's sign.
                _aim.shotSlope = -_aim.shotSlope;
                // Goes to the loop's condition, where `guideBounced` is still true, so another
                // walk starts; clearing that flag below is what ends the loop.
                continue;
            }
            if (_aimPointer) _aimPointer->setPosition(_aim.bouncePoint);
            _aim.guideBounced = false;
            // The bounce point of a guide that stops at the wall carries the plain arrow.
            longGuide = _rules.guideAlwaysBounces;
        }
        if (drawn)
            addArrowPiece({s.x - quarterW, s.y}, {s.x + quarterW, s.y},
                          longGuide ? _rules.longGuideColor : PLAIN_GUIDE_COLOR);
    } while (_aim.guideBounced);
    _aim.isGuideBusy = false;
}
