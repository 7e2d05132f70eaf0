#include "engine/render/Renderer.h"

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

void Renderer::render() {
    _pixelsThisFrame = wantsPixels();
    _drawnTriangles = 0;
    if (_pixelsThisFrame) _backend->beginFrame();
    // Custom functions may queue more commands; walk by index over a list taken aside.
    std::vector<Command> commands;
    commands.swap(_commands);
    for (const Command& command : commands) {
        if (const auto* triangles = std::get_if<TrianglesCommand>(&command)) {
            drawTriangles(*triangles);
        } else {
            const auto& custom = std::get<CustomCommand>(command);
            if (custom.function) custom.function(*this, custom.nodeToWorld);
        }
    }
    if (_pixelsThisFrame) _backend->endFrame();
    _commands.clear();
}

}  // namespace engine
