#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

// A sized container placed by its lower-left corner, with an optional plain background and
// optional clipping of its children to its box. Touch-enabled, it takes (and swallows) the
// touches that start in its box.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _backgroundType = type; }
    BackGroundColorType getBackGroundColorType() const { return _backgroundType; }
    void setBackGroundColor(const Color3B& color) { _backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    std::optional<Rect> getChildClipRectInWorld() const override;

    std::string getDescription() const override { return "Layout"; }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Layout() = default;

private:
    BackGroundColorType _backgroundType = BackGroundColorType::NONE;
    Color3B _backgroundColor = Color3B::WHITE;
    uint8_t _backgroundOpacity = 255;
    bool _clippingEnabled = false;
};

}  // namespace engine::ui
