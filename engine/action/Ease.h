#pragma once

#include "engine/action/Action.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an interval action with its progress reshaped by an easing curve; the duration is the
// inner action's. Subclasses give the curve, which maps 0 to 0 and 1 to 1.
class ActionEase : public ActionInterval {
public:
    // False (and a log line) for a null action.
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

    ActionInterval* getInnerAction() const { return _inner.get(); }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    virtual float ease(float progress) const = 0;
    // Autoreleased copy or reverse of the inner action as an interval; null when there is none.
    ActionInterval* cloneInner() const;
    ActionInterval* reverseInner() const;

    RefPtr<ActionInterval> _inner;
};

// progress^rate: starts slowly.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseIn() = default;
    float ease(float progress) const override;

private:
    float _rate = 2;
};

// progress^(1/rate): ends slowly.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseOut() = default;
    float ease(float progress) const override;

private:
    float _rate = 2;
};

// Half a cosine wave: slow at both ends.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;

protected:
    EaseSineInOut() = default;
    float ease(float progress) const override;
};

// A spring that winds up before it leaves: small swings of growing size, then the move.
class EaseElasticIn : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    static EaseElasticIn* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticIn() = default;
    float ease(float progress) const override;

private:
    float _period = DEFAULT_PERIOD;
};

// A spring that overshoots its end and settles on it in shrinking swings.
class EaseElasticOut : public ActionEase {
public:
    static constexpr float DEFAULT_PERIOD = 0.3f;
    static EaseElasticOut* create(ActionInterval* action, float period = DEFAULT_PERIOD);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticOut() = default;
    float ease(float progress) const override;

private:
    float _period = DEFAULT_PERIOD;
};

}  // namespace engine
