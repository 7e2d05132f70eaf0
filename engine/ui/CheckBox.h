#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A box that toggles its check mark when a touch ends inside it. Its box is the background
// picture's. Pressed it shows the "background selected" picture when there is one; disabled it
// shows the disabled pictures, or the normal ones in grey.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
              const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type);

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    Sprite* getRendererBackground() const { return _background; }
    Sprite* getRendererFrontCross() const { return _cross; }

    // Changing the state from code raises no event.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    std::string getDescription() const override { return "CheckBox"; }

    CheckBox() = default;

protected:
    void onReleasedInside(Touch* touch) override;
    void onEnabledChanged() override { updateLook(); }
    void onHighlightChanged() override { updateLook(); }

private:
    enum Picture {
        BACKGROUND,
        BACKGROUND_SELECTED,
        CROSS,
        BACKGROUND_DISABLED,
        CROSS_DISABLED,
        PICTURE_COUNT
    };
    void load(Picture picture, const std::string& name, TextureResType type);
    void updateLook();

    Sprite* _background = nullptr;  // children of this node, indexed by Picture in _pictures
    Sprite* _cross = nullptr;
    Sprite* _pictures[PICTURE_COUNT] = {};
    bool _loaded[PICTURE_COUNT] = {};
    bool _selected = false;
    EventCallback _eventCallback;
};

}  // namespace engine::ui
