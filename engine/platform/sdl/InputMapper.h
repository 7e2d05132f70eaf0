#pragma once

#include <map>

#include <SDL2/SDL.h>

#include "engine/core/Geometry.h"

namespace engine {

class Director;

// Mouse and touch-screen input as the director's touches in frame pixels; typed text and, while
// a text field has the focus, every key go to the focused field (engine::TextInput). The left mouse button
// is finger 0; screen fingers get small ids from 1. A HiDPI window reports the mouse in window
// coordinates, which are scaled to the drawable's pixels here.
class InputMapper {
public:
    void setWindowGeometry(const Size& windowSize, const Size& drawableSize);
    Vec2 windowToFrame(const Vec2& windowPoint) const;
    // Queues a touch for the event if it is pointer input, hands typed text and a focused field's
    // keys to it; false for every other event.
    bool handleEvent(const SDL_Event& event, Director& director);
    // Ends every finger still down, e.g. when the window loses focus mid-drag.
    void cancelAll(Director& director);

    static constexpr int MOUSE_FINGER = 0;

private:
    bool handleMouse(const SDL_Event& event, Director& director);
    bool handleFinger(const SDL_Event& event, Director& director);
    bool handleText(const SDL_Event& event);
    bool handleEditKey(const SDL_Event& event);
    int fingerId(SDL_FingerID finger);

    Size _windowSize{1, 1};
    Size _drawableSize{1, 1};
    bool _mouseDown = false;
    Vec2 _lastMouse;
    std::map<SDL_FingerID, int> _fingers;
    std::map<int, Vec2> _lastFingerPixel;
};

}  // namespace engine
