#pragma once

#include <variant>
#include <vector>

#include "engine/render/MatrixStack.h"
#include "engine/render/PixelGrid.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class RenderBackend;

// The frame's draw list. Visiting the scene queues commands in drawing order; `render` runs
// them: custom functions always, triangles only when the backend wants pixels.
class Renderer {
public:
    void addTriangles(TrianglesCommand command);
    void addCustom(CustomCommand command);
    // Clipping to a world rectangle for the commands queued in between.
    void pushClip(const Rect& worldRect) { _commands.emplace_back(ClipCommand{true, worldRect}); }
    void popClip() { _commands.emplace_back(ClipCommand{false, {}}); }
    // Draws at once; for custom functions that draw during `render`.
    void drawTriangles(const TrianglesCommand& command);

    // The device's pixels, for nodes that move their drawing onto whole pixels.
    void setPixelGrid(const PixelGrid& grid) { _pixelGrid = grid; }
    const PixelGrid& getPixelGrid() const { return _pixelGrid; }

    // The model-view matrix of immediate drawing; a custom function finds its transform on top.
    MatrixStack& getMatrixStack() { return _matrixStack; }

    void setBackend(RenderBackend* backend) { _backend = backend; }
    RenderBackend* getBackend() const { return _backend; }
    bool wantsPixels() const;

    void render();
    void clear() { _commands.clear(); }
    size_t getQueuedCommandCount() const { return _commands.size(); }
    size_t getDrawnTriangleCount() const { return _drawnTriangles; }

private:
    using Command = std::variant<TrianglesCommand, CustomCommand, ClipCommand>;
    void applyClip(const ClipCommand& clip);
    std::vector<Command> _commands;
    std::vector<Command> _running;  // the list render() walks, kept for its room
    RenderBackend* _backend = nullptr;
    bool _pixelsThisFrame = false;
    size_t _drawnTriangles = 0;
    std::vector<Rect> _clipStack;
    MatrixStack _matrixStack;
    PixelGrid _pixelGrid;
};

}  // namespace engine
