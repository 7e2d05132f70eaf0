#pragma once

#include <string>

namespace engine {

// The keyboard as a typist's: the platform hands in typed text (UTF-8, as the system's input
// method composed it) and the editing keys, and whichever field took the focus last gets them.
// While a field has the focus it owns the keyboard: the platform passes no key to anything else.
// Main thread only.
class TextInput {
public:
    enum class EditKey { BACKSPACE, ENTER, ESCAPE };

    class Receiver {
    public:
        virtual ~Receiver() = default;
        virtual void insertText(const std::string& utf8) = 0;
        virtual void pressEditKey(EditKey key) = 0;
    };

    static TextInput& shared();

    void focus(Receiver* receiver) { _focused = receiver; }
    // Only the receiver that has the focus gives it up; another's blur changes nothing.
    void blur(Receiver* receiver) {
        if (_focused == receiver) _focused = nullptr;
    }
    Receiver* focused() const { return _focused; }

    // False when no field has the focus (the text goes nowhere).
    bool typeText(const std::string& utf8);
    bool pressKey(EditKey key);

private:
    Receiver* _focused = nullptr;
};

}  // namespace engine
