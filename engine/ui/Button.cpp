/*
 * Shows one of three picture sprites for the normal, pressed and disabled looks, with an optional
 * title label. init creates the sprites as children and must run before any picture is loaded.
 * Loads, brightness, zoom settings and highlight changes all end in updateLook, which works out
 * visibility, tint and scale anew from the stored flags. The normal picture alone decides the size
 * of the box.
 */
#include "engine/ui/Button.h"

#include "engine/label/Label.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {
namespace {

// Negative orders keep the pictures and the title beneath children added at order 0, with the
// title above the pictures.
constexpr int PICTURE_Z = -2;
constexpr int TITLE_Z = -1;

bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".TTF") || endsWith(".OTF");
}

Vec2 centreOf(const Size& size) {
    return {size.width / 2, size.height / 2};
}

}  // namespace

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    _normal = addPictureSprite(*this, PICTURE_Z);
    _pressed = addPictureSprite(*this, PICTURE_Z);
    _disabled = addPictureSprite(*this, PICTURE_Z);
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    // An empty name means no picture was given and leaves the look as it was.
    if (name.empty()) return;
    // loadPicture stands first because || would skip the call once the flag is true. A failed load
    // does not clear a flag set by an earlier one.
    _hasNormal = loadPicture(*_normal, name, type) || _hasNormal;
    // The box must be fitted before updateLook, which stretches the other two pictures to it.
    fitToNormalPicture();
    updateLook();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (name.empty()) return;
    _hasPressed = loadPicture(*_pressed, name, type) || _hasPressed;
    updateLook();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (name.empty()) return;
    _hasDisabled = loadPicture(*_disabled, name, type) || _hasDisabled;
    updateLook();
}

void Button::fitToNormalPicture() {
    // Read before the size changes, since it is the only way to tell an untouched title from one
    // moved by a caller. When the box goes from 0 by 0 to 100 by 40, a title at (0, 0) moves to
    // (50, 20), while one at (10, 5) stays.
    const Vec2 oldCentre = centreOf(getContentSize());
    setContentSize(_normal->getContentSize());
    const Vec2 centre = centreOf(getContentSize());
    for (Sprite* picture : {_normal, _pressed, _disabled}) picture->setPosition(centre);
    // A title still where it was put by default follows the new centre.
    if (_title && _title->getPosition() == oldCentre) _title->setPosition(centre);
}

// Scales each axis on its own, so proportions may change: a 50 by 20 picture in a 100 by 60 box
// gets scales 2 and 3. If any side is 0, the scale is 1, which avoids dividing by 0.
void Button::stretchToBox(Sprite& picture) const {
    const Size& own = picture.getContentSize();
    const Size& box = getContentSize();
    const bool stretch = own.width > 0 && own.height > 0 && box.width > 0 && box.height > 0;
    picture.setScale(stretch ? box.width / own.width : 1, stretch ? box.height / own.height : 1);
}

void Button::setBright(bool bright) {
    _bright = bright;
    updateLook();
}

void Button::setPressedActionEnabled(bool enabled) {
    _pressedActionEnabled = enabled;
    updateLook();
}

void Button::setZoomScale(float scale) {
    _zoomScale = scale;
    updateLook();
}

void Button::updateLook() {
    // A button that is not bright never looks pressed, even while highlighted.
    const bool pressedLook = _bright && isHighlighted();
    const bool disabledLook = !_bright;
    const bool showPressed = pressedLook && _hasPressed;
    const bool showDisabled = disabledLook && _hasDisabled;
    _normal->setVisible(_hasNormal && !showPressed && !showDisabled);
    _pressed->setVisible(showPressed);
    _disabled->setVisible(showDisabled);
    // Grey stands in for a disabled picture that was not loaded; white restores the picture's own
    // colours.
    _normal->setColor(disabledLook && !_hasDisabled ? Color3B::GRAY : Color3B::WHITE);

    const bool zoomed = pressedLook && (!_hasPressed || _pressedActionEnabled);
    const float zoom = zoomed ? 1 + _zoomScale : 1;
    _normal->setScale(zoom);
    stretchToBox(*_pressed);
    // stretchToBox has just reset the scale, so repeated calls do not pile up the zoom. A stretch
    // of 2 with zoom scale 0.1 gives 2.2.
    _pressed->setScale(_pressed->getScaleX() * zoom, _pressed->getScaleY() * zoom);
    stretchToBox(*_disabled);
    if (_title) _title->setScale(zoom);
}

Label* Button::ensureTitle() {
    if (!_title) rebuildTitle();
    return _title.get();
}

void Button::rebuildTitle() {
    const std::string text = _title ? _title->getString() : std::string();
    Label* label = isFontFile(_titleFontName)
                       ? Label::createWithTTF(text, _titleFontName, _titleFontSize)
                       : Label::createWithSystemFont(text, _titleFontName, _titleFontSize);
    // If no label could be made, the old title stays in place.
    if (!label) return;
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setTextColor(Color4B{_titleColor, 255});
    if (_title) {
        // Keep what callers set on the old label.
        label->setPosition(_title->getPosition());
        label->setAnchorPoint(_title->getAnchorPoint());
        label->setVisible(_title->isVisible());
        label->setScale(_title->getScaleX(), _title->getScaleY());
        label->setTag(_title->getTag());
        // _title still holds a reference here, so the old label outlives its removal until the
        // assignment below.
        removeChild(_title.get());
    } else {
        label->setPosition(centreOf(getContentSize()));
    }
    _title = label;
    addChild(label, TITLE_Z);
}

void Button::setTitleText(const std::string& text) {
    ensureTitle()->setString(text);
}

std::string Button::getTitleText() const {
    return _title ? _title->getString() : std::string();
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    ensureTitle()->setTextColor(Color4B{color, 255});
}

void Button::setTitleFontSize(float size) {
    // The size is stored first, so that a label made by ensureTitle is already built with it.
    _titleFontSize = size;
    ensureTitle()->setFontSize(size);
}

void Button::setTitleFontName(const std::string& name) {
    _titleFontName = name;
    rebuildTitle();  // a label's font is fixed when it is made
}

}  // namespace engine::ui
