#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/event/Event.h"

class PlayFieldLayer;

namespace engine {
class Touch;
}

// The `--autoplay` bot: once a frame it looks at the play field and, when a shot may be fired,
// presses above the launcher along the best aim it finds and releases as soon as a frame has taken
// the aim, through the same touch handlers a player's finger reaches.
//
// The best aim reaches a group of the loaded egg's colour (two or more that can break), straight
// or off one wall, walked with the guide's own rule; without one, it aims at an egg of its own
// colour, else at the lowest egg it can reach.
class AutoPlayer {
public:
    explicit AutoPlayer(PlayFieldLayer* layer) : _layer(layer) {}

    // Where the bot's finger goes: by default straight into the field's touch handlers; the
    // driver sends it through the director's dispatch instead (world points, design units), so
    // that a recording sees the bot's touches as a player's.
    using TouchSink =
        std::function<void(engine::EventTouch::Phase phase, int finger, const engine::Vec2& world)>;
    void setTouchSink(TouchSink sink) { _sink = std::move(sink); }
    static constexpr int BOT_FINGER = 13;

    // Call once per logic frame, before the frame runs.
    void update();
    // Whether the bot holds its finger down (a shot being aimed).
    bool isPressing() const { return _state == State::PRESSED; }

    // The aim point (scene coordinates) the bot would press now, if any egg can be reached.
    bool chooseAim(engine::Vec2& aim) const;

private:
    enum class State { IDLE, PRESSED };

    PlayFieldLayer* _layer;
    State _state = State::IDLE;
    engine::RefPtr<engine::Touch> _touch;
    engine::Vec2 _pressedAt;
    TouchSink _sink;
    int _framesPressed = 0;
};
