/*
 * Shows a two-state box from a background and a cross, each with variants for other states. init
 * creates one child sprite per picture slot, load fills a slot and records it in _loaded, and
 * updateLook picks the visible sprites from those flags and the selected, enabled and highlighted
 * states. A release inside the box flips the selection and then reports it. init must come before
 * any load, as the slots are empty until then.
 */
#include "engine/ui/CheckBox.h"

#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

CheckBox* CheckBox::create() {
    return createAutoreleased<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    // The empty names are skipped by load, so those variants stay unloaded and updateLook falls
    // back to the plain pictures.
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    return createAutoreleased<CheckBox>(background, backgroundSelected, cross, backgroundDisabled,
                                        crossDisabled, type);
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    // Backgrounds below, crosses above.
    for (int i = 0; i < PICTURE_COUNT; ++i) {
        const bool isCross = i == CROSS || i == CROSS_DISABLED;
        _pictures[i] = addPictureSprite(*this, isCross ? -1 : -2);
    }
    // These point to sprites already in the array and add no further children.
    _background = _pictures[BACKGROUND];
    _cross = _pictures[CROSS];
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& backgroundSelected,
                    const std::string& cross, const std::string& backgroundDisabled,
                    const std::string& crossDisabled, TextureResType type) {
    if (!init()) return false;
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadTextureBackGround(background, type);
    loadTextureBackGroundSelected(backgroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backgroundDisabled, type);
    loadTextureFrontCrossDisabled(crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    load(BACKGROUND, name, type);
}
void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type) {
    load(BACKGROUND_SELECTED, name, type);
}
void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    load(CROSS, name, type);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type) {
    load(BACKGROUND_DISABLED, name, type);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type) {
    load(CROSS_DISABLED, name, type);
}

void CheckBox::load(Picture picture, const std::string& name, TextureResType type) {
    if (name.empty()) return;
    // The load comes first so that || cannot skip it; a failed load keeps a flag that was already
    // set.
    _loaded[picture] = loadPicture(*_pictures[picture], name, type) || _loaded[picture];
    // Only the plain background sets the box size. The sprites are recentred after each load, so
    // the slots can be loaded in any order: a 40 by 40 background puts them at (20, 20).
    if (picture == BACKGROUND) setContentSize(_background->getContentSize());
    const Vec2 centre{getContentSize().width / 2, getContentSize().height / 2};
    for (Sprite* sprite : _pictures) sprite->setPosition(centre);
    updateLook();
}

// Changes the state and the look without calling the event callback; only a release by touch
// reports a change.
void CheckBox::setSelected(bool selected) {
    _selected = selected;
    updateLook();
}

void CheckBox::onReleasedInside(Touch* touch) {
    // The base handler or the callback may drop the last outside reference to this box, which is
    // still used afterwards.
    RefPtr<CheckBox> keepAlive(this);
    Widget::onReleasedInside(touch);
    // The selection flips before the callback runs, so a handler that asks the box sees the new
    // state.
    setSelected(!_selected);
    if (_eventCallback) {
        // A copy is called because the handler may replace _eventCallback while it is running.
        auto callback = _eventCallback;
        callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::updateLook() {
    const bool disabled = !isEnabled();
    // Without a picture for the pressed state, the plain background simply stays visible. As
    // pressed requires an enabled box, it cannot coincide with the disabled background.
    const bool pressed = isHighlighted() && !disabled && _loaded[BACKGROUND_SELECTED];
    const bool disabledBackground = disabled && _loaded[BACKGROUND_DISABLED];
    const bool disabledCross = disabled && _loaded[CROSS_DISABLED];

    _pictures[BACKGROUND]->setVisible(_loaded[BACKGROUND] && !pressed && !disabledBackground);
    _pictures[BACKGROUND_SELECTED]->setVisible(pressed);
    _pictures[BACKGROUND_DISABLED]->setVisible(disabledBackground);
    // Both crosses need _selected, and disabledCross decides between them, so at most one is
    // shown.
    _pictures[CROSS]->setVisible(_selected && _loaded[CROSS] && !disabledCross);
    _pictures[CROSS_DISABLED]->setVisible(_selected && disabledCross);

    const Color3B tint = disabled ? Color3B::GRAY : Color3B::WHITE;
    // Grey is used only where no disabled picture takes over. A disabled, selected box with just
    // the two plain pictures shows both in grey; with a disabled background loaded, only the cross
    // is greyed.
    _pictures[BACKGROUND]->setColor(disabledBackground ? Color3B::WHITE : tint);
    _pictures[CROSS]->setColor(disabledCross ? Color3B::WHITE : tint);
}

}  // namespace engine::ui
