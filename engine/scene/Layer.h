#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A screen-sized container placed by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }
};

// A layer filled with one colour and opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B{0, 0, 0, 0}); }
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    std::string getDescription() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
