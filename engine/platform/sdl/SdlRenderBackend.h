#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/RefPtr.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Image.h"
#include "engine/render/PictureScales.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SoftBlit.h"
#include "engine/render/SoftPicture.h"

namespace engine {

class Texture;
class View;

// How a drawn frame reaches the player.
enum class PresentMode {
    NONE,            // an offscreen target: frames are only read back
    RENDERER,        // SDL_RenderPresent (a GPU window: the back buffer is lost at each present)
    WINDOW_SURFACE,  // the software renderer on the window's own buffer: changed rectangles are shown
};

// Draws the renderer's triangles with an SDL_Renderer. A frame's commands are first mapped to
// device pixels (world units through the View) into a draw list; the list is compared with the
// one on screen and only the rectangles that changed are drawn again, clipped, and shown. A
// frame that changes nothing is neither drawn nor shown. Bands the design area leaves in the
// frame continue its edges (see addBands). Consecutive triangles of one texture
// and clip go out as one SDL_RenderGeometry call. Pictures are uploaded on first use into the
// Texture's backend slot.
//
// Pixels must outlive a frame for partial redraws: a software target keeps them; a GPU window
// draws into a texture that is copied to the screen, since its back buffer does not keep them.
//
// The backend must be destroyed before its SDL_Renderer (textures it uploaded then let go of
// their SDL copies without touching the dead renderer).
class SdlRenderBackend : public RenderBackend {
public:
    // What the last frames cost, for tests and benchmarks.
    struct Stats {
        uint64_t presentedFrames = 0;  // drawn (some or all of it) and shown or read back
        uint64_t unchangedFrames = 0;  // asked for pixels, changed nothing: neither drawn nor shown
        Damage lastDamage;             // of the last presented frame
        int64_t lastDrawnPixels = 0;   // the area it drew again
        uint64_t settlingFrames = 0;   // drawn only because pictures on screen were settling
    };

    // `window`: the window whose buffer a software renderer draws on (WINDOW_SURFACE); `surface`:
    // the offscreen surface a software renderer draws on. Pictures drawn upright and untilted on
    // a software target are drawn by our own blitter, prepared at the size they are shown at;
    // everything else goes to SDL.
    SdlRenderBackend(SDL_Renderer* renderer, const View& view, PresentMode present, SDL_Window* window = nullptr,
                     SDL_Surface* surface = nullptr);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Ordinary frames are drawn only while this is on (a shown window); a capture is drawn anyway.
    void setDrawing(bool drawing) { _drawing = drawing; }
    bool isDrawing() const { return _drawing; }
    // Off: a drawn frame is kept (and can be read back) but not shown.
    void setPresenting(bool presenting) { _presenting = presenting; }
    // The next drawn frame is drawn and shown whole, changed or not: what the screen shows is
    // unknown (exposed, resized, back from the background).
    void forceFullFrame() { _fullFrameForced = true; }

    // The next drawn frame is read back whole; with a path it is also written there as PNG.
    void requestCapture(std::string pngPath = {});
    bool hasPendingCapture() const { return _captureRequested; }
    // The last captured frame (RGBA, top-left origin), null before the first.
    Image* getLastCapture() const { return _lastCapture.get(); }
    // The frame on screen as it was last drawn, read back without drawing anything, and written
    // to `pngPath`; false when it cannot be read (a GPU window that does not keep its frames) or
    // written.
    bool saveShownFrame(const std::string& pngPath);
    // Whether the last capture's PNG was written (true when none was asked for).
    bool wasLastCaptureSaved() const { return _lastCaptureSaved; }

    // SDL_RenderGeometry calls of the last drawn frame.
    size_t getGeometryCallCount() const { return _geometryCalls; }
    const Stats& getStats() const { return _stats; }
    // The list of the frame on screen.
    const DrawList& getShownList() const { return _shown; }

    bool wantsPixels() const override { return _drawing || _captureRequested; }
    void beginFrame() override;
    void drawTriangles(const TrianglesCommand& command) override;
    void endFrame() override;
    void setClipRect(const Rect* worldRect) override;

private:
    struct Mapping {
        float sx = 1, sy = 1, tx = 0, ty = 0;  // frame pixel = (tx + x·sx, ty − y·sy)
        bool operator==(const Mapping&) const = default;
        std::pair<float, float> apply(const Vec2& p) const { return {tx + p.x * sx, ty - p.y * sy}; }
    };

    struct Uploaded;

    void updateMapping();
    Uploaded* uploaded(Texture* texture);
    SDL_Texture* uploadedTexture(Texture* texture);
    const SoftPicture* softPicture(Texture* texture);
    std::unique_ptr<SoftPicture> preparedPicture(Texture* texture, float scale);
    void dropSdlTexture(Uploaded& slot);
    const SoftPicture* pictureFor(Texture* texture, const PictureScales::Drawn& drawn,
                                  const PixelRect& where);
    Damage damageOf(bool full);
    SDL_Surface* softwareSurface() const;
    bool beginSoftTarget();
    bool blitQuads(const DrawItem& item, const PixelRect& clip);
    void runQueuedSdlDrawing();
    bool keepsPixels();
    void rasterise(const Damage& damage);
    void drawRegion(const PixelRect& region);
    void addToBatch(const DrawItem& item, SDL_Texture* texture, const PixelRect& clip);
    void flush();
    void present(const Damage& damage);
    void settleForCapture();
    void finishCapture();
    RefPtr<Image> readTarget();

    SDL_Renderer* _renderer;
    const View& _view;
    PresentMode _presentMode;
    SDL_Window* _window;    // whose surface is drawn on, for WINDOW_SURFACE
    SDL_Surface* _surface;  // the offscreen software target, if that is what is drawn on
    bool _softwareRenderer = false;
    PixelTarget _softTarget;  // while a frame is drawn on a software target we can blit to
    float _pictureScale = 1;  // device pixels per texture pixel of an unscaled sprite
    bool _sdlQueued = false;  // SDL drawing issued and not yet run
    // Where the frame on screen shows pictures interpolated while their own copies settle: drawn
    // again, unchanged, until they have (a still screen then ends as a full redraw draws it).
    std::vector<PixelRect> _settling, _settlingNext;
    int _settlingFrames = 0;    // frames in a row drawn only for that
    uint64_t _frameNumber = 1;  // of drawn frames
    // Textures this backend uploaded hold a weak reference, so they know whether it still lives.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);

    bool _drawing = true;
    bool _presenting = false;
    bool _fullFrameForced = true;
    bool _captureRequested = false;
    std::string _capturePath;
    RefPtr<Image> _lastCapture;
    bool _lastCaptureSaved = true;

    Mapping _mapping;
    PixelRect _output;        // the whole target
    PixelRect _viewportClip;  // the design area's pixels: the scene draws nowhere else
    PixelRect _clip;          // where the commands now queued may draw
    std::vector<PixelVertex> _mapped;

    DrawList _shown;  // on screen
    DrawList _next;   // being built
    // A GPU window's frames are drawn here and copied to the screen.
    sdl::TexturePtr _canvas;
    PixelRect _canvasSize;
    bool _canvasFailed = false;

    SDL_Texture* _batchTexture = nullptr;
    PixelRect _batchClip;
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    size_t _geometryCalls = 0;
    Stats _stats;
};

}  // namespace engine
