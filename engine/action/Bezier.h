#pragma once

#include "engine/action/Action.h"
#include "engine/core/Vec2.h"

namespace engine {

// A cubic curve's end and its two control points.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves the node along a cubic curve whose points are relative to where the node started; like
// MoveBy it follows whatever else moves the node meanwhile.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    BezierBy* clone() const override;
    // The same curve travelled from its end back to its start.
    BezierBy* reverse() const override;

protected:
    BezierBy() = default;

private:
    BezierConfig _config;
    Vec2 _start;
    Vec2 _previous;
};

// Moves the node along a cubic curve from where it is, through absolute control points, to the
// end point, which it reaches exactly.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    BezierTo* clone() const override;

protected:
    BezierTo() = default;

private:
    BezierConfig _config;
    Vec2 _start;
};

}  // namespace engine
