#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

// A picture that can be pressed, with an optional title. Its box is the normal picture's; a
// pressed or disabled picture is stretched to that box. Held down it shows the pressed picture,
// or without one the normal picture zoomed by 1 + zoom scale; not bright (disabled) it shows the
// disabled picture, or the normal one in grey. A missing picture is logged and leaves that look
// empty; the button itself is still made.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The sprites showing each look; the same sprite across picture changes, so children added to it stay.
    Sprite* getRendererNormal() const { return _normal; }
    Sprite* getRendererClicked() const { return _pressed; }
    Sprite* getRendererDisabled() const { return _disabled; }
    const std::string& getNormalPictureName() const { return _normal->getPictureName(); }

    // Enabling or disabling also makes the button bright or not.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    // With a pressed picture, also zoom it while held.
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale);
    float getZoomScale() const { return _zoomScale; }

    // The title is a Label child, made on first use and centred in the box; position it at will.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    // A name ending in .ttf or .otf is a font file, anything else a system font name.
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return _titleFontName; }
    Label* getTitleLabel() const { return _title.get(); }

    std::string getDescription() const override { return "Button"; }

    Button() = default;

protected:
    void onEnabledChanged() override { setBright(isEnabled()); }
    void onHighlightChanged() override { updateLook(); }

private:
    void updateLook();
    void fitToNormalPicture();
    void stretchToBox(Sprite& picture) const;
    Label* ensureTitle();
    void rebuildTitle();

    Sprite* _normal = nullptr;  // children of this node
    Sprite* _pressed = nullptr;
    Sprite* _disabled = nullptr;
    bool _hasNormal = false, _hasPressed = false, _hasDisabled = false;
    bool _bright = true;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;

    RefPtr<Label> _title;
    std::string _titleFontName = "Arial";
    float _titleFontSize = 14;
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace engine::ui
