/*
 * Passes typed text and editing keys straight to the focused receiver, without queueing.
 */
#include "engine/event/TextInput.h"

namespace engine {

TextInput& TextInput::shared() {
    static TextInput input;
    return input;
}

bool TextInput::typeText(const std::string& utf8) {
    if (!_focused) return false;
    // The pointer is not owned, so a receiver must blur before it dies.
    _focused->insertText(utf8);
    return true;
}

bool TextInput::pressKey(EditKey key) {
    if (!_focused) return false;
    _focused->pressEditKey(key);
    return true;
}

}  // namespace engine
