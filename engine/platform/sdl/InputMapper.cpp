/*
 * Turns SDL pointer events into touches queued on the director, and passes typed text and editing
 * keys to the shared TextInput. handleEvent picks a handler by event type, and its result tells
 * the caller whether the event was consumed. The held-button flag and the two finger maps carry
 * state from a press to its release, so moves and releases with no recorded press queue nothing.
 * Pointer positions depend on the sizes last given to setWindowGeometry.
 */
#include "engine/platform/sdl/InputMapper.h"

#include "engine/director/Director.h"
#include "engine/event/TextInput.h"

namespace engine {

void InputMapper::setWindowGeometry(const Size& windowSize, const Size& drawableSize) {
    _windowSize = windowSize;
    _drawableSize = drawableSize;
}

// Each axis scales by drawable over window size: with a window 800 wide and a drawable 1600 wide,
// x 100 becomes 200. A window side of zero gives factor 1, avoiding a division by zero.
Vec2 InputMapper::windowToFrame(const Vec2& windowPoint) const {
    const float sx = _windowSize.width > 0 ? _drawableSize.width / _windowSize.width : 1;
    const float sy = _windowSize.height > 0 ? _drawableSize.height / _windowSize.height : 1;
    return {windowPoint.x * sx, windowPoint.y * sy};
}

bool InputMapper::handleEvent(const SDL_Event& event, Director& director) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: return handleMouse(event, director);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: return handleFinger(event, director);
        case SDL_TEXTINPUT: return handleText(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return handleEditKey(event);
        default: return false;
    }
}

bool InputMapper::handleMouse(const SDL_Event& event, Director& director) {
    // SDL also reports screen fingers as a mouse; those arrive as finger events already.
    if (event.type == SDL_MOUSEMOTION) {
        // Hovering without the button held is consumed but makes no touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) return true;
        // Kept so that cancelAll can end the drag where it last was.
        _lastMouse = windowToFrame({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        director.queueTouch(EventTouch::Phase::MOVED, MOUSE_FINGER, _lastMouse);
        return true;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
    const Vec2 pixel = windowToFrame({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
    if (event.type == SDL_MOUSEBUTTONDOWN && !_mouseDown) {
        _mouseDown = true;
        _lastMouse = pixel;
        director.queueTouch(EventTouch::Phase::BEGAN, MOUSE_FINGER, pixel);
    } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
        _mouseDown = false;
        director.queueTouch(EventTouch::Phase::ENDED, MOUSE_FINGER, pixel);
    }
    return true;
}

bool InputMapper::handleText(const SDL_Event& event) {
    TextInput::shared().typeText(event.text.text);
    return true;
}

// A focused text field owns the keyboard: its keys are not also played as the game's keys.
bool InputMapper::handleEditKey(const SDL_Event& event) {
    TextInput& input = TextInput::shared();
    if (!input.focused()) return false;
    // Releases are consumed too, otherwise the game would see a key go up that it never saw go
    // down.
    if (event.type != SDL_KEYDOWN) return true;
    switch (event.key.keysym.sym) {
        case SDLK_BACKSPACE: input.pressKey(TextInput::EditKey::BACKSPACE); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: input.pressKey(TextInput::EditKey::ENTER); break;
        case SDLK_ESCAPE: input.pressKey(TextInput::EditKey::ESCAPE); break;
        default: break;
    }
    return true;
}

// Returns the finger's existing id, or records the lowest free one: with 1 and 3 in use, a new
// finger gets 2.
int InputMapper::fingerId(SDL_FingerID finger) {
    if (auto found = _fingers.find(finger); found != _fingers.end()) return found->second;
    int id = 1;
    for (bool taken = true; taken; ) {
        // The map is ordered by SDL's id, not ours, so each increment restarts the scan. With ids
        // stored as 2, 1, carrying on after the match on 1 would miss that 2 is taken.
        taken = false;
        for (const auto& [sdlId, ours] : _fingers) {
            if (ours == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    _fingers.emplace(finger, id);
    return id;
}

bool InputMapper::handleFinger(const SDL_Event& event, Director& director) {
    // Finger positions are fractions of the window.
    const Vec2 pixel{event.tfinger.x * _drawableSize.width, event.tfinger.y * _drawableSize.height};
    const bool known = _fingers.count(event.tfinger.fingerId) != 0;
    if (event.type == SDL_FINGERDOWN) {
        if (known) return true;
        const int id = fingerId(event.tfinger.fingerId);
        _lastFingerPixel[id] = pixel;
        director.queueTouch(EventTouch::Phase::BEGAN, id, pixel);
        return true;
    }
    // After cancelAll a finger may still be on the glass; its later moves and lift end here.
    if (!known) return true;
    const int id = _fingers[event.tfinger.fingerId];
    _lastFingerPixel[id] = pixel;
    if (event.type == SDL_FINGERMOTION) {
        director.queueTouch(EventTouch::Phase::MOVED, id, pixel);
    } else {
        director.queueTouch(EventTouch::Phase::ENDED, id, pixel);
        // Frees the id for the next finger, once the ending touch is queued.
        _fingers.erase(event.tfinger.fingerId);
        _lastFingerPixel.erase(id);
    }
    return true;
}

// Forgetting all presses here means a later release cannot end the same touch twice.
void InputMapper::cancelAll(Director& director) {
    if (_mouseDown) director.queueTouch(EventTouch::Phase::CANCELLED, MOUSE_FINGER, _lastMouse);
    _mouseDown = false;
    for (const auto& [id, pixel] : _lastFingerPixel) director.queueTouch(EventTouch::Phase::CANCELLED, id, pixel);
    _fingers.clear();
    _lastFingerPixel.clear();
}

}  // namespace engine
