#pragma once

#include "engine/render/RenderCommand.h"

namespace engine {

// Where the renderer's triangles end up: a window, an offscreen surface, or nowhere.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // False for a headless frame without a screenshot: triangles are then dropped unseen.
    virtual bool wantsPixels() const = 0;
    virtual void beginFrame() = 0;
    virtual void drawTriangles(const TrianglesCommand& command) = 0;
    virtual void endFrame() = 0;
    // Drawing outside `worldRect` is dropped until the next call; null draws everywhere again.
    virtual void setClipRect(const Rect* /*worldRect*/) {}
};

}  // namespace engine
