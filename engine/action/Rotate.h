#pragma once

#include "engine/action/Action.h"

namespace engine {

// Turns the node to `degrees` (clockwise) the shorter way round, ending on exactly that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    RotateTo* clone() const override;

protected:
    RotateTo() = default;

private:
    float _start = 0;
    float _turn = 0;
    float _end = 0;
};

// Turns the node by `degrees`, clockwise when positive.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy() = default;

private:
    float _start = 0;
    float _turn = 0;
};

}  // namespace engine
