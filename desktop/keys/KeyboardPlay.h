#pragma once

#include <deque>
#include <functional>

#include "desktop/keys/AimSweep.h"
#include "desktop/keys/KeyBindings.h"
#include "engine/core/Vec2.h"
#include "engine/event/Event.h"

class PlayFieldLayer;

namespace engine {
struct KeyInput;
}

namespace desktop {

// The keyboard as a finger: back taps what the phone's back key would (see BackTarget), the
// arrow keys hold a finger above the launcher and sweep it along the aim, and fire lets it go
// (or, with no aim held, presses along the current aim and lets go once a frame has taken it).
// No rule of play knows about keys. Runs once per logic frame from the director's scheduler.
class KeyboardPlay {
public:
    KeyboardPlay(KeyBindings bindings, std::function<void()> toggleFullscreen);
    ~KeyboardPlay();
    KeyboardPlay(const KeyboardPlay&) = delete;
    KeyboardPlay& operator=(const KeyboardPlay&) = delete;

    void onKey(const engine::KeyInput& key);

    // Fingers of their own, apart from the mouse's, the script's and the bots'.
    static constexpr int TAP_FINGER = 11;
    static constexpr int AIM_FINGER = 12;

private:
    struct QueuedTouch {
        engine::EventTouch::Phase phase;
        int finger;
        engine::Vec2 design;
    };

    void update(float seconds);
    void onAction(KeyAction action, bool down);
    void back();
    void fire();
    void followPlayField();
    void sweepAim(float seconds);
    void fireIfAsked();
    bool canPress() const;
    void pressAim();
    void cancelAim();
    engine::Vec2 aimPointInDesign() const;
    void queue(engine::EventTouch::Phase phase, int finger, const engine::Vec2& design);
    void sendNextQueuedTouch();

    KeyBindings _bindings;
    std::function<void()> _toggleFullscreen;
    AimSweep _aim;
    PlayFieldLayer* _field = nullptr;  // the play field on screen, compared only
    bool _aimDown = false;
    int _framesDown = 0;
    bool _fireAsked = false;
    // One phase a frame, so that no two are merged and each press sees a drawn frame.
    std::deque<QueuedTouch> _queued;
};

}  // namespace desktop
