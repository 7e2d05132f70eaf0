#pragma once

#include "engine/action/Action.h"
#include "engine/core/Vec2.h"

namespace engine {

// One-step changes of a node, for use in sequences.

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float progress) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float progress) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float progress) override;
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }

protected:
    ToggleVisibility() = default;
};

// Removes the node from its parent and stops its actions and timers. Safe from inside the
// action manager's step: the manager holds the node until the step is over.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float progress) override;
    RemoveSelf* clone() const override { return create(); }

protected:
    RemoveSelf() = default;
};

// Puts the node at `position`.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float progress) override;
    Place* clone() const override { return create(_position); }

protected:
    Place() = default;

private:
    Vec2 _position;
};

}  // namespace engine
