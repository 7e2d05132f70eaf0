/*
 * Turns taps and keyboard input into a single-line text box: a tap asks the shared TextInput for
 * focus, and typed text and edit keys come back through insertText and pressEditKey. Text enters
 * only through insertText, which decodes the UTF-8, filters it and appends whole characters, so
 * _text stays well formed and backspace can cut at a character start. Changes to the text,
 * placeholder or colour end in refresh, which rebuilds the label from shownText and realigns it.
 */
#include "engine/ui/TextField.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Layer.h"

namespace engine::ui {
namespace {

constexpr float kPadding = 6;
const Color4B kBox{255, 255, 255, 235};
const Color3B kPlaceholderColour{150, 150, 150};

// The code points of `utf8` and where each starts; a malformed byte is skipped, never decoded
// into something else.
struct CodePoint {
    char32_t value;
    size_t start, length;
};

std::vector<CodePoint> decode(const std::string& utf8) {
    std::vector<CodePoint> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        // Length 0 means a stray continuation byte or an invalid lead; the second test keeps a
        // sequence cut off at the end from being read past the string.
        if (length == 0 || i + length > utf8.size()) {
            ++i;
            continue;
        }
        // The mask drops the lead byte's length bits, leaving 0x1f, 0x0f or 0x07 for two, three or
        // four bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t value = length == 1 ? lead : lead & (0x7f >> length);
        bool whole = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = whole && (next >> 6) == 2;
            value = (value << 6) | (next & 0x3f);
        }
        // Indexed by length: a value below its entry used more bytes than it needs, so C0 80
        // (value 0, under 0x80) is refused. Only one byte is skipped then, so a good character
        // right after a bad lead is still found.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!whole || value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
            ++i;
            continue;
        }
        points.push_back({value, i, length});
        i += length;
    }
    return points;
}

bool isPrintable(char32_t c) {
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0);
}

}  // namespace

TextField* TextField::create(const Size& size, const std::string& font, float fontSize) {
    return createAutoreleased<TextField>(size, font, fontSize);
}

bool TextField::init(const Size& size, const std::string& font, float fontSize) {
    if (!Node::init()) return false;
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    if (LayerColor* box = LayerColor::create(kBox, size.width, size.height)) addChild(box, -1);
    _label = Label::createWithTTF("", font, fontSize);
    if (!_label) return false;
    _label->setAnchorPoint({0, 0.5f});
    _label->setPosition({kPadding, size.height / 2});
    addChild(_label);
    listenForTaps();
    refresh();
    return true;
}

TextField::~TextField() {
    // Keeps TextInput from holding a pointer to a destroyed field.
    TextInput::shared().blur(this);
}

void TextField::listenForTaps() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        const Vec2 local = convertToNodeSpace(touch->getLocation());
        const Size& size = getContentSize();
        return isVisible() && local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
    };
    listener->onTouchEnded = [this](Touch*, Event*) { focus(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void TextField::setText(const std::string& utf8) {
    _text.clear();
    insertText(utf8);
}

void TextField::setPlaceholder(const std::string& text) {
    _placeholder = text;
    refresh();
}

void TextField::setTextColor(const Color3B& color) {
    _textColor = color;
    refresh();
}

void TextField::focus() {
    TextInput::shared().focus(this);
    refresh();
}

void TextField::blur() {
    TextInput::shared().blur(this);
    refresh();
}

void TextField::insertText(const std::string& utf8) {
    size_t length = decode(_text).size();
    for (const CodePoint& point : decode(utf8)) {
        // Rejected characters don't count towards the limit: with 63 of 64 taken, the loop goes on
        // until one more is accepted.
        if (length >= _maxLength) break;
        if (!isPrintable(point.value) || (_accepts && !_accepts(point.value))) continue;
        _text.append(utf8, point.start, point.length);
        ++length;
    }
    refresh();
}

void TextField::pressEditKey(TextInput::EditKey key) {
    switch (key) {
        case TextInput::EditKey::BACKSPACE: {
            const std::vector<CodePoint> points = decode(_text);
            // Cuts from the last character's first byte, so a three-byte character that starts at
            // byte 1 goes whole and one byte remains.
            if (!points.empty()) _text.erase(points.back().start);
            refresh();
            break;
        }
        case TextInput::EditKey::ENTER:
            if (_onSubmit) _onSubmit(_text);
            break;
        case TextInput::EditKey::ESCAPE:
            if (_onCancel) _onCancel();
            break;
    }
}

void TextField::onExit() {
    TextInput::shared().blur(this);
    Node::onExit();
}

std::string TextField::shownText() const {
    if (_text.empty() && !isFocused()) return _placeholder;
    return isFocused() ? _text + "_" : _text;
}

void TextField::refresh() {
    if (!_label) return;
    _label->setString(shownText());
    _label->setColor(_text.empty() && !isFocused() ? kPlaceholderColour : _textColor);
    // A long text shows its end, where the caret is.
    const float room = getContentSize().width - 2 * kPadding;
    const float width = _label->getContentSize().width;
    // The label is anchored at its left edge, so a negative x brings the tail into view: in a box
    // 200 wide, room is 188 and a text 250 wide sits at -56, ending at 194.
    _label->setPosition({width > room ? kPadding + room - width : kPadding, getContentSize().height / 2});
}

}  // namespace engine::ui
