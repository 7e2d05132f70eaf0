#pragma once

#include "engine/action/Action.h"
#include "engine/core/Vec2.h"

namespace engine {

// Moves the node by `delta` from where it was when the action started. It follows whatever
// else moves the node meanwhile (another move, a drag), so simultaneous moves add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;

private:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

// Moves the node to `position`, where it is exactly at the end: a move to a place ends there,
// whatever else moved the node on the way.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    MoveTo* clone() const override;

protected:
    MoveTo() = default;

private:
    Vec2 _start;
    Vec2 _end;
};

}  // namespace engine
