/*
 * Turns world-space triangles into SDL_RenderGeometry calls. beginFrame recomputes the mapping and
 * viewport clip, then drawTriangles appends mapped vertices to a batch that flush sends when the
 * SDL texture or the clip changes, or the frame ends. endFrame flushes, reads back a requested
 * capture and only then presents. Uploaded textures live in each Texture's backend slot, tied by a
 * weak reference to the backend that made them.
 */
#include "engine/platform/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/View.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// What a Texture's backend slot holds: the SDL copy of its pixels, freed only while the backend
// that made it (and so its renderer) is alive. SDL frees every texture of a renderer with it.
struct UploadedTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> owner;
    ~UploadedTexture() {
        if (!owner.expired()) SDL_DestroyTexture(texture);
    }
};

// owner_before compares control blocks, so when neither orders before the other both pointers stem
// from one shared_ptr. A handle left by another backend fails this and its picture is uploaded
// again.
bool sameOwner(const std::weak_ptr<int>& a, const std::shared_ptr<int>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// SDL_IntersectRect returns false for no overlap; the explicit zero rect gives applyClip a plain
// empty size to test.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const View& view) : _renderer(renderer), _view(view) {}

// Dropping _lifetime expires the weak owner in each handle this backend uploaded, so handles that
// outlive it skip SDL_DestroyTexture.
SdlRenderBackend::~SdlRenderBackend() = default;

// A second request before the frame ends replaces the first one's path; one frame answers both.
void SdlRenderBackend::requestCapture(std::string pngPath) {
    _captureRequested = true;
    _capturePath = std::move(pngPath);
}

void SdlRenderBackend::updateMapping() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    const Size frame = _view.getFrameSize();
    // The view speaks frame pixels; should the target differ in size, stretch to it.
    const float fx = frame.width > 0 ? outW / frame.width : 1;
    const float fy = frame.height > 0 ? outH / frame.height : 1;
    const Rect& viewport = _view.getViewportRect();
    const float designHeight = _view.getDesignResolutionSize().height;
    _mapping.sx = _view.getScaleX() * fx;
    _mapping.sy = _view.getScaleY() * fy;
    _mapping.tx = viewport.origin.x * fx;
    // World y grows upward and pixel y downward, so ty is the pixel row of world y = 0, the design
    // area's bottom edge. With viewport y 40, design height 960, scale 0.5 and fy 1, ty is 520:
    // world y 960 lands on row 520 - 480 = 40, the top.
    _mapping.ty = (viewport.origin.y + designHeight * _view.getScaleY()) * fy;

    // Letterbox bars stay black: nothing is drawn outside the design area's viewport.
    const SDL_Rect output{0, 0, outW, outH};
    const SDL_Rect port{static_cast<int>(std::lround(viewport.origin.x * fx)),
                        static_cast<int>(std::lround(viewport.origin.y * fy)),
                        static_cast<int>(std::lround(viewport.size.width * fx)),
                        static_cast<int>(std::lround(viewport.size.height * fy))};
    // A viewport may reach past the target: x -20 with width 400 on an output 360 wide is cut to
    // 0..360.
    _viewportClip = intersect(output, port);
}

void SdlRenderBackend::beginFrame() {
    _geometryCalls = 0;
    updateMapping();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Must follow updateMapping, which sets the _viewportClip used here; it also clears a
    // _clippedAway left over from the previous frame.
    applyClip(nullptr);
}

// Returns the SDL copy from the texture's slot, or makes it on first use. While a handle of this
// backend sits in the slot, the image's pixels are not read again. A failed creation leaves the
// slot as it was, so the next draw tries again.
SDL_Texture* SdlRenderBackend::uploadedTexture(Texture* texture) {
    if (auto* uploaded = static_cast<UploadedTexture*>(texture->getBackendHandle());
        uploaded && sameOwner(uploaded->owner, _lifetime)) {
        return uploaded->texture;
    }
    const Image* image = texture->getImage();
    if (!image || image->width() <= 0) return nullptr;
    SDL_Texture* sdlTexture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                image->width(), image->height());
    if (!sdlTexture) {
        log("render: cannot upload texture %s (%d x %d): %s", texture->getKey().c_str(), image->width(),
            image->height(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(sdlTexture, nullptr, image->data(), image->width() * 4);
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    auto handle = std::make_shared<UploadedTexture>();
    handle->texture = sdlTexture;
    handle->owner = _lifetime;
    texture->setBackendHandle(std::move(handle));
    return sdlTexture;
}

void SdlRenderBackend::drawTriangles(const TrianglesCommand& command) {
    if (_clippedAway || command.indices.empty()) return;
    SDL_Texture* sdlTexture = nullptr;
    if (command.texture) {
        sdlTexture = uploadedTexture(command.texture.get());
        if (!sdlTexture) return;  // already logged; drawing it untextured would be a lie
    }
    // Untextured triangles have a null SDL texture and so batch together too. The new texture is
    // set after flush, because flush resets both batch texture fields.
    if (sdlTexture != _batchSdlTexture) {
        flush();
        // Holding the Texture keeps its backend slot, and with it the raw SDL pointer below, alive
        // until the batch is sent.
        _batchTexture = command.texture;
        _batchSdlTexture = sdlTexture;
    }
    // Indices count from the command's own first vertex and are shifted to its place in the batch:
    // with 4 vertices already waiting, 0, 1, 2 become 4, 5, 6. They are widened to int, so a batch
    // may outgrow the 16-bit range.
    const int base = static_cast<int>(_batchVertices.size());
    for (const Vertex& v : command.vertices) {
        _batchVertices.push_back({_mapping.apply(v.position), {v.color.r, v.color.g, v.color.b, v.color.a},
                                  {v.texCoord.x, v.texCoord.y}});
    }
    for (uint16_t index : command.indices) _batchIndices.push_back(base + index);
}

void SdlRenderBackend::flush() {
    if (!_batchIndices.empty()) {
        SDL_RenderGeometry(_renderer, _batchSdlTexture, _batchVertices.data(), static_cast<int>(_batchVertices.size()),
                           _batchIndices.data(), static_cast<int>(_batchIndices.size()));
        ++_geometryCalls;
    }
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture.reset();
    _batchSdlTexture = nullptr;
}

void SdlRenderBackend::setClipRect(const Rect* worldRect) {
    // Triangles already batched belong to the old clip, so they must go out before it changes.
    flush();
    if (!worldRect) {
        applyClip(nullptr);
        return;
    }
    const SDL_FPoint a = _mapping.apply(worldRect->origin);
    const SDL_FPoint b = _mapping.apply({worldRect->getMaxX(), worldRect->getMaxY()});
    // The y flip makes the rect's origin its lower edge in pixels, hence min and max. With scale
    // 1, tx 0 and ty 100, world (10, 20)..(110, 70) becomes x 10..110 and y 30..80. Edges are
    // rounded rather than sizes, so rects sharing a world edge share a pixel edge.
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    applyClip(&rect);
}

// Expects an empty batch, as it does not flush. For an empty clip SDL keeps its previous one, and
// drawTriangles drops commands by _clippedAway instead.
void SdlRenderBackend::applyClip(const SDL_Rect* rect) {
    const SDL_Rect clip = rect ? intersect(*rect, _viewportClip) : _viewportClip;
    // An empty scissor means "draw nothing", which not every SDL renderer honours the same way.
    _clippedAway = clip.w <= 0 || clip.h <= 0;
    if (!_clippedAway) SDL_RenderSetClipRect(_renderer, &clip);
}

void SdlRenderBackend::endFrame() {
    flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Reading back comes before presenting, since the back buffer's contents are undefined after
    // SDL_RenderPresent.
    if (_captureRequested) finishCapture();
    if (_presenting) SDL_RenderPresent(_renderer);
}

void SdlRenderBackend::finishCapture() {
    // Cleared before anything can fail, so a failed read-back is not repeated on every following
    // frame.
    _captureRequested = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (w <= 0 || h <= 0 || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log("render: cannot read the frame back: %s", SDL_GetError());
        _lastCapture.reset();
        _lastCaptureSaved = false;
        return;
    }
    // Some targets have no alpha channel and read back 0; the frame is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    _lastCapture = Image::createWithRawData(w, h, std::move(pixels));
    _lastCaptureSaved = _capturePath.empty() || (_lastCapture && savePng(*_lastCapture, _capturePath));
    _capturePath.clear();
}

}  // namespace engine
