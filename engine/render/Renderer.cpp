/*
 * Plays back a frame's queued commands in order, with one decision about pixels for the whole
 * pass. Clip commands keep a stack of world rectangles, each already cut by the one outside it,
 * and the top one goes to the backend. Custom functions run in either case and may draw at once
 * through drawTriangles.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderBackend.h"

namespace engine {

void Renderer::addTriangles(TrianglesCommand command) { _commands.emplace_back(std::move(command)); }

void Renderer::addCustom(CustomCommand command) { _commands.emplace_back(std::move(command)); }

bool Renderer::wantsPixels() const { return _backend && _backend->wantsPixels(); }

void Renderer::drawTriangles(const TrianglesCommand& command) {
    if (!_pixelsThisFrame) return;
    _drawnTriangles += command.indices.size() / 3;
    _backend->drawTriangles(command);
}

void Renderer::applyClip(const ClipCommand& clip) {
    if (clip.push) {
        Rect rect = clip.worldRect;
        if (!_clipStack.empty()) {
            const Rect& outer = _clipStack.back();
            const float minX = std::max(rect.getMinX(), outer.getMinX()), minY = std::max(rect.getMinY(), outer.getMinY());
            const float maxX = std::min(rect.getMaxX(), outer.getMaxX()), maxY = std::min(rect.getMaxY(), outer.getMaxY());
            // Outer x 0..100 and inner 80..150 leave 80..100, a width of 20. Rectangles that do
            // not meet get size 0 instead of a negative one, which clips everything away.
            rect = {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
        }
        _clipStack.push_back(rect);
    } else if (!_clipStack.empty()) {
        _clipStack.pop_back();
    }
    if (!_pixelsThisFrame) return;
    // The pointer leads into the stack, and a later push may move the elements.
    _backend->setClipRect(_clipStack.empty() ? nullptr : &_clipStack.back());
}

void Renderer::render() {
    // Asked once, so that beginFrame and endFrame stay paired.
    _pixelsThisFrame = wantsPixels();
    _drawnTriangles = 0;
    if (_pixelsThisFrame) _backend->beginFrame();
    // Custom functions may queue more commands; walk by index over a list taken aside.
    std::vector<Command> commands;
    commands.swap(_running);  // the lists swap, each keeping its room for the next frame
    commands.swap(_commands);
    for (const Command& command : commands) {
        if (const auto* triangles = std::get_if<TrianglesCommand>(&command)) {
            drawTriangles(*triangles);
        } else if (const auto* clip = std::get_if<ClipCommand>(&command)) {
            applyClip(*clip);
        } else {
            const auto& custom = std::get<CustomCommand>(command);
            if (!custom.function) continue;
            // Each function starts from a fresh stack, whatever the one before it left there.
            _matrixStack.reset();
            _matrixStack.load(custom.nodeToWorld);
            custom.function(*this, custom.nodeToWorld);
        }
    }
    // Clips still open at the end must not leak into the next frame.
    if (!_clipStack.empty()) {
        _clipStack.clear();
        if (_pixelsThisFrame) _backend->setClipRect(nullptr);
    }
    if (_pixelsThisFrame) _backend->endFrame();
    // Drops whatever custom functions queued during the walk; it is not carried into the next
    // frame.
    _commands.clear();
    commands.clear();
    _running.swap(commands);
}

}  // namespace engine
