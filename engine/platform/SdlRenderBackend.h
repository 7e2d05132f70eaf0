#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Texture;
class View;

// Draws the renderer's triangles with an SDL_Renderer: world units go to frame pixels through
// the View, every primitive is a textured or plain-coloured triangle with per-vertex colour, and
// consecutive triangles of one texture go out as one SDL_RenderGeometry call. Pictures are
// uploaded on first use into the Texture's backend slot.
//
// The backend must be destroyed before its SDL_Renderer (textures it uploaded then let go of
// their SDL copies without touching the dead renderer).
class SdlRenderBackend : public RenderBackend {
public:
    SdlRenderBackend(SDL_Renderer* renderer, const View& view);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Ordinary frames are drawn only while this is on (a shown window); a capture is drawn anyway.
    void setDrawing(bool drawing) { _drawing = drawing; }
    bool isDrawing() const { return _drawing; }
    // A window shows each drawn frame; an offscreen target has nothing to show.
    void setPresenting(bool presenting) { _presenting = presenting; }

    // The next drawn frame is read back whole; with a path it is also written there as PNG.
    void requestCapture(std::string pngPath = {});
    bool hasPendingCapture() const { return _captureRequested; }
    // The last captured frame (RGBA, top-left origin), null before the first.
    Image* getLastCapture() const { return _lastCapture.get(); }
    // Whether the last capture's PNG was written (true when none was asked for).
    bool wasLastCaptureSaved() const { return _lastCaptureSaved; }

    // SDL_RenderGeometry calls of the last drawn frame.
    size_t getGeometryCallCount() const { return _geometryCalls; }

    bool wantsPixels() const override { return _drawing || _captureRequested; }
    void beginFrame() override;
    void drawTriangles(const TrianglesCommand& command) override;
    void endFrame() override;
    void setClipRect(const Rect* worldRect) override;

private:
    struct Mapping {
        float sx = 1, sy = 1, tx = 0, ty = 0;  // frame pixel = (tx + x·sx, ty − y·sy)
        SDL_FPoint apply(const Vec2& p) const { return {tx + p.x * sx, ty - p.y * sy}; }
    };

    void updateMapping();
    SDL_Texture* uploadedTexture(Texture* texture);
    void flush();
    void applyClip(const SDL_Rect* rect);
    void finishCapture();

    SDL_Renderer* _renderer;
    const View& _view;
    // Textures this backend uploaded hold a weak reference, so they know whether it still lives.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);

    bool _drawing = true;
    bool _presenting = false;
    bool _captureRequested = false;
    std::string _capturePath;
    RefPtr<Image> _lastCapture;
    bool _lastCaptureSaved = true;

    Mapping _mapping;
    SDL_Rect _viewportClip{};
    bool _clippedAway = false;

    RefPtr<Texture> _batchTexture;
    SDL_Texture* _batchSdlTexture = nullptr;
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    size_t _geometryCalls = 0;
};

}  // namespace engine
