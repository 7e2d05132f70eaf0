#include "engine/platform/sdl/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/director/View.h"
#include "engine/platform/PngWriter.h"
#include "engine/render/BandFill.h"
#include "engine/render/PictureScales.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Draw-list vertices go to SDL as they are.
static_assert(sizeof(PixelVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(PixelVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(PixelVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(PixelVertex, u) == offsetof(SDL_Vertex, tex_coord));

bool sameOwner(const std::weak_ptr<int>& a, const std::shared_ptr<int>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

bool isBlittableFormat(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

}  // namespace

// What a Texture's backend slot holds: the SDL copy of its pixels, freed only while the backend
// that made it (and so its renderer) is alive (SDL frees every texture of a renderer with it);
// on a software target also the pictures prepared for the blitter (the SDL copy is made from the
// main one).
struct SdlRenderBackend::Uploaded {
    SDL_Texture* texture = nullptr;
    PictureScales pictures;
    float viewScale = 0;  // the view's scale the pictures were prepared under
    std::weak_ptr<int> owner;
    ~Uploaded() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const View& view, PresentMode present, SDL_Window* window,
                                   SDL_Surface* surface)
    : _renderer(renderer), _view(view), _presentMode(present), _window(window), _surface(surface) {
    SDL_RendererInfo info{};
    _softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::requestCapture(std::string pngPath) {
    _captureRequested = true;
    _capturePath = std::move(pngPath);
}

void SdlRenderBackend::updateMapping() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    const Size frame = _view.getFrameSize();
    // The view speaks frame pixels; should the target differ in size, stretch to it.
    const float fx = frame.width > 0 ? static_cast<float>(outW) / frame.width : 1;
    const float fy = frame.height > 0 ? static_cast<float>(outH) / frame.height : 1;
    const Rect& viewport = _view.getViewportRect();
    const float designHeight = _view.getDesignResolutionSize().height;
    Mapping mapping;
    mapping.sx = _view.getScaleX() * fx;
    mapping.sy = _view.getScaleY() * fy;
    mapping.tx = viewport.origin.x * fx;
    mapping.ty = (viewport.origin.y + designHeight * _view.getScaleY()) * fy;

    const PixelRect output{0, 0, outW, outH};
    // Each edge rounded as the draw list rounds quad corners: a backdrop's edge is the area's.
    auto whole = [](float pixels) { return static_cast<int>(std::nearbyint(pixels)); };
    const int left = whole(viewport.origin.x * fx), top = whole(viewport.origin.y * fy);
    const PixelRect port{left, top, whole((viewport.origin.x + viewport.size.width) * fx) - left,
                         whole((viewport.origin.y + viewport.size.height) * fy) - top};
    // Another size or scale: what is on screen no longer matches any list.
    if (!(mapping == _mapping) || !(output == _output)) _fullFrameForced = true;
    _mapping = mapping;
    _output = output;
    _pictureScale = mapping.sx / contentScaleFactor();
    // The scene draws only inside the design area's viewport; the bands beyond it continue its edges.
    _viewportClip = output.intersection(port);
}

void SdlRenderBackend::beginFrame() {
    updateMapping();
    _next.clear();
    _clip = _viewportClip;
}

SdlRenderBackend::Uploaded* SdlRenderBackend::uploaded(Texture* texture) {
    auto* slot = static_cast<Uploaded*>(texture->getBackendHandle());
    if (slot && sameOwner(slot->owner, _lifetime)) return slot;
    auto handle = std::make_shared<Uploaded>();
    handle->owner = _lifetime;
    slot = handle.get();
    texture->setBackendHandle(std::move(handle));
    return slot;
}

// Prepared at the size the picture is shown at, again when that changes (a resized window).
const SoftPicture* SdlRenderBackend::softPicture(Texture* texture) {
    Uploaded* slot = uploaded(texture);
    if (slot->pictures.main() && slot->viewScale == _pictureScale) return slot->pictures.main();
    std::unique_ptr<SoftPicture> picture = preparedPicture(texture, _pictureScale);
    if (!picture) return nullptr;
    slot->pictures.setMain(std::move(picture));
    slot->viewScale = _pictureScale;
    dropSdlTexture(*slot);
    return slot->pictures.main();
}

std::unique_ptr<SoftPicture> SdlRenderBackend::preparedPicture(Texture* texture, float scale) {
    const Image* image = texture->getImage();
    if (!image || image->width() <= 0) return nullptr;
    return std::make_unique<SoftPicture>(SoftPicture::fromImage(*image, scale));
}

void SdlRenderBackend::dropSdlTexture(Uploaded& slot) {
    if (!slot.texture) return;  // made from the old main picture
    SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
}

const SoftPicture* SdlRenderBackend::pictureFor(Texture* texture, const PictureScales::Drawn& drawn,
                                                const PixelRect& where) {
    if (!softPicture(texture)) return nullptr;
    Uploaded* slot = uploaded(texture);
    const PictureScales::Choice choice = slot->pictures.forDrawn(
        drawn, _frameNumber, [&](float scale) { return preparedPicture(texture, scale); });
    if (choice.mainReplaced) dropSdlTexture(*slot);
    // Parts drawn from another copy would not quite match this one.
    if (choice.prepared && !choice.firstDrawing) _fullFrameForced = true;
    if (choice.settling && !where.isEmpty()) _settlingNext.push_back(where);
    return choice.picture;
}

SDL_Texture* SdlRenderBackend::uploadedTexture(Texture* texture) {
    // Software triangles sample without filtering: they read the picture prepared at its shown size.
    const SoftPicture* picture = _softwareRenderer ? softPicture(texture) : nullptr;
    Uploaded* slot = uploaded(texture);
    if (picture) slot->pictures.markMainUsed(_frameNumber);
    if (slot->texture) return slot->texture;
    const Image* image = texture->getImage();
    if (!image || image->width() <= 0) return nullptr;
    const int w = picture ? picture->width() : image->width(), h = picture ? picture->height() : image->height();
    const Uint32 format = picture ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* sdlTexture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!sdlTexture) {
        log("render: cannot upload texture %s (%d x %d): %s", texture->getKey().c_str(), w, h, SDL_GetError());
        return nullptr;
    }
    if (picture) {
        const std::vector<uint32_t> straight = picture->straightPixels();  // SDL blends straight alpha
        SDL_UpdateTexture(sdlTexture, nullptr, straight.data(), w * 4);
    } else {
        SDL_UpdateTexture(sdlTexture, nullptr, image->data(), w * 4);
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    slot->texture = sdlTexture;
    return sdlTexture;
}

void SdlRenderBackend::drawTriangles(const TrianglesCommand& command) {
    if (_clip.isEmpty() || command.indices.empty()) return;
    _mapped.clear();
    _mapped.reserve(command.vertices.size());
    for (const Vertex& v : command.vertices) {
        const auto [x, y] = _mapping.apply(v.position);
        _mapped.push_back({x, y,
                           v.color.r, v.color.g, v.color.b, v.color.a, v.texCoord.x, v.texCoord.y});
    }
    _next.add(command.texture.get(), _clip, _mapped, command.indices);
}

void SdlRenderBackend::setClipRect(const Rect* worldRect) {
    if (!worldRect) {
        _clip = _viewportClip;
        return;
    }
    const auto [ax, ay] = _mapping.apply(worldRect->origin);
    const auto [bx, by] = _mapping.apply({worldRect->getMaxX(), worldRect->getMaxY()});
    const int x0 = static_cast<int>(std::lround(std::min(ax, bx))), x1 = static_cast<int>(std::lround(std::max(ax, bx)));
    const int y0 = static_cast<int>(std::lround(std::min(ay, by))), y1 = static_cast<int>(std::lround(std::max(ay, by)));
    _clip = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersection(_viewportClip);
}

// A few frames in a row may be drawn only for settling pictures; past that a picture drawn at
// more scales than it keeps copies of would never settle, and the still screen stays as it is.
constexpr int kMaxSettlingFrames = 4 * PictureScales::FRAMES_TO_SETTLE;

Damage SdlRenderBackend::damageOf(bool full) {
    Damage damage;
    damage.full = full;
    if (!full) damage = findDamage(_shown, _next, _output);
    const bool changed = !damage.isNone();
    _settlingFrames = changed ? 0 : _settlingFrames + 1;
    if (!changed && (_settling.empty() || _settlingFrames > kMaxSettlingFrames)) return damage;
    if (!changed) ++_stats.settlingFrames;
    return withRects(std::move(damage), _settling, _output);
}

void SdlRenderBackend::endFrame() {
    addBands(_next, _viewportClip, _output);
    const bool capture = _captureRequested;
    // Cleared before drawing: what drawing finds (a picture prepared anew) forces the next frame.
    const bool forced = std::exchange(_fullFrameForced, false);
    Damage damage = damageOf(forced || capture);
    if (damage.isNone()) {
        // The screen already shows this frame.
        ++_stats.unchangedFrames;
        _next.clear();
        return;
    }
    if (!keepsPixels()) damage = Damage{true, {}};
    _settlingNext.clear();
    rasterise(damage);
    if (capture) settleForCapture();
    // What was settling outside this frame's damage was not drawn, and settles still.
    if (!damage.full) {
        for (const PixelRect& r : _settling) {
            if (!std::any_of(damage.rects.begin(), damage.rects.end(),
                             [&r](const PixelRect& d) { return d.contains(r); }))
                _settlingNext.push_back(r);
        }
    }
    _settling.swap(_settlingNext);
    _settlingNext.clear();
    if (capture) finishCapture();
    present(damage);
    _shown.swap(_next);
    _next.clear();
    ++_stats.presentedFrames;
    ++_frameNumber;
    _stats.lastDrawnPixels = damage.area(_output);
    _stats.lastDamage = std::move(damage);
}

// A capture is what a still screen ends as: drawn again while pictures in it settle (each pass
// is a frame to their votes), and once more after a copy was prepared, which other parts of the
// frame may not have been drawn from yet.
void SdlRenderBackend::settleForCapture() {
    for (int pass = 0; pass < kMaxSettlingFrames && (!_settlingNext.empty() || _fullFrameForced); ++pass) {
        _fullFrameForced = false;
        _settlingNext.clear();
        ++_frameNumber;
        rasterise(Damage{true, {}});
    }
}

// A GPU window loses its back buffer at every present, so its frames are kept in a texture.
bool SdlRenderBackend::keepsPixels() {
    if (_presentMode != PresentMode::RENDERER || !_presenting) return true;
    if (_canvas && _canvasSize == _output) return true;
    _canvas.reset();
    if (_canvasFailed || _output.isEmpty()) return false;
    _canvas.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _output.w, _output.h));
    if (!_canvas) {
        // Every frame is then drawn whole.
        log("render: no texture to keep frames in (%s); frames are drawn whole", SDL_GetError());
        _canvasFailed = true;
        return false;
    }
    SDL_SetTextureBlendMode(_canvas.get(), SDL_BLENDMODE_NONE);
    _canvasSize = _output;
    _fullFrameForced = true;
    return true;
}

void SdlRenderBackend::rasterise(const Damage& damage) {
    _geometryCalls = 0;
    if (_canvas) SDL_SetRenderTarget(_renderer, _canvas.get());
    // Plain-coloured triangles blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    const bool soft = beginSoftTarget();
    if (damage.full) {
        drawRegion(_output);
    } else {
        for (const PixelRect& region : damage.rects) drawRegion(region);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (soft) {
        SDL_Surface* surface = softwareSurface();
        if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    _softTarget = {};
}

// What a software renderer draws on: the window's buffer (new after a resize) or the offscreen surface.
SDL_Surface* SdlRenderBackend::softwareSurface() const {
    return _presentMode == PresentMode::WINDOW_SURFACE ? SDL_GetWindowSurface(_window) : _surface;
}

// The frame's pixels, when a software renderer draws into memory we can write to as well.
bool SdlRenderBackend::beginSoftTarget() {
    _softTarget = {};
    if (!_softwareRenderer) return false;
    SDL_Surface* surface = softwareSurface();
    if (!surface || !isBlittableFormat(surface->format->format) || surface->w != _output.w || surface->h != _output.h) {
        return false;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    _softTarget = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
    return true;
}

void SdlRenderBackend::drawRegion(const PixelRect& region) {
    const SDL_Rect rect = toSdl(region);
    SDL_RenderSetClipRect(_renderer, &rect);
    if (_softTarget.pixels) {
        fillRect(_softTarget, region, region, {0, 0, 0, 255});
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(_renderer, &rect);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
    for (const DrawItem& item : _next.items()) {
        if (!item.bounds.intersects(region)) continue;
        const PixelRect clip = item.clip.intersection(region);
        if (_softTarget.pixels && blitQuads(item, clip)) continue;
        SDL_Texture* texture = nullptr;
        if (item.texture) {
            texture = uploadedTexture(item.texture.get());
            if (!texture) continue;  // already logged; drawing it untextured would be a lie
        }
        addToBatch(item, texture, clip);
    }
    flush();
    runQueuedSdlDrawing();
}

// Our pixels and SDL's must land in drawing order: SDL's queued drawing runs first.
void SdlRenderBackend::runQueuedSdlDrawing() {
    if (!_sdlQueued) return;
    SDL_RenderFlush(_renderer);
    _sdlQueued = false;
}

// Draws an item made of upright quads of one colour each (sprites, colour layers, text) with the
// blitter; false, drawing nothing, for any other shape.
bool SdlRenderBackend::blitQuads(const DrawItem& item, const PixelRect& clip) {
    const auto vertices = _next.verticesOf(item);
    const auto indices = _next.indicesOf(item);
    if (vertices.size() % 4 != 0 || indices.size() != vertices.size() / 4 * 6) return false;
    static constexpr uint16_t kQuadOrder[6] = {0, 1, 2, 2, 1, 3};
    for (size_t q = 0; q < vertices.size(); q += 4) {
        const PixelVertex* c = vertices.data() + q;  // bottom-left, bottom-right, top-left, top-right
        for (size_t k = 0; k < 6; ++k) {
            if (indices[q / 4 * 6 + k] != q + kQuadOrder[k]) return false;
        }
        if (!isUprightQuad(c)) return false;
        for (int k = 1; k < 4; ++k) {
            if (c[k].r != c[0].r || c[k].g != c[0].g || c[k].b != c[0].b || c[k].a != c[0].a) return false;
        }
        if (item.texture && !hasUprightPicture(c)) return false;
    }
    const SoftPicture* picture = item.texture ? softPicture(item.texture.get()) : nullptr;
    if (item.texture && !picture) return false;
    if (picture) {
        // The scale the first quad is drawn at, in frame pixels a pixel of the texture.
        const float across = std::abs(vertices[1].u - vertices[0].u) * static_cast<float>(item.texture->getPixelsWide());
        const float wide = std::abs(vertices[1].x - vertices[0].x);
        const float down = std::abs(vertices[2].v - vertices[0].v) * static_cast<float>(item.texture->getPixelsHigh());
        const float high = std::abs(vertices[2].y - vertices[0].y);
        if (across > 0 && down > 0)
            picture = pictureFor(item.texture.get(), {across, down, wide, high},
                                 item.bounds.intersection(item.clip));
    }
    flush();
    runQueuedSdlDrawing();
    for (size_t q = 0; q < vertices.size(); q += 4) {
        const PixelVertex* c = vertices.data() + q;
        const PixelVertex& left = c[0].x <= c[1].x ? c[0] : c[1];
        const PixelVertex& right = c[0].x <= c[1].x ? c[1] : c[0];
        const PixelVertex& top = c[0].y <= c[2].y ? c[0] : c[2];
        const PixelVertex& bottom = c[0].y <= c[2].y ? c[2] : c[0];
        const int x0 = static_cast<int>(std::lround(left.x)), x1 = static_cast<int>(std::lround(right.x));
        const int y0 = static_cast<int>(std::lround(top.y)), y1 = static_cast<int>(std::lround(bottom.y));
        const PixelRect rect{x0, y0, x1 - x0, y1 - y0};
        const Color4B color{c[0].r, c[0].g, c[0].b, c[0].a};
        if (!picture) {
            fillRect(_softTarget, clip, rect, color);
            continue;
        }
        const auto w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
        blitPicture(_softTarget, clip, rect, *picture, {left.u * w, top.v * h, right.u * w, bottom.v * h}, color);
    }
    return true;
}

void SdlRenderBackend::addToBatch(const DrawItem& item, SDL_Texture* texture, const PixelRect& clip) {
    if (texture != _batchTexture || !(clip == _batchClip)) {
        flush();
        _batchTexture = texture;
        _batchClip = clip;
    }
    const auto vertices = _next.verticesOf(item);
    const auto indices = _next.indicesOf(item);
    const int base = static_cast<int>(_batchVertices.size());
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    _batchVertices.insert(_batchVertices.end(), sdlVertices, sdlVertices + vertices.size());
    const bool quads = vertices.size() % 4 == 0 && indices.size() == vertices.size() / 4 * 6;
    if (!texture || !quads) {
        for (uint16_t index : indices) _batchIndices.push_back(base + index);
        return;
    }
    // SDL's software renderer draws a pair of triangles forming an upright rectangle as a picture
    // copy, reading only two corners' texture places: a picture stored turned in its sheet would
    // come out unturned. Such a quad goes as four triangles about its centre, which it leaves alone.
    for (size_t q = 0, i = 0; q < vertices.size(); q += 4, i += 6) {
        if (hasUprightPicture(vertices.data() + q)) {
            for (size_t k = i; k < i + 6; ++k) _batchIndices.push_back(base + indices[k]);
            continue;
        }
        const PixelVertex* c = vertices.data() + q;
        PixelVertex centre = c[0];
        centre.x = (c[0].x + c[3].x) / 2, centre.y = (c[0].y + c[3].y) / 2;
        centre.u = (c[0].u + c[3].u) / 2, centre.v = (c[0].v + c[3].v) / 2;
        const int middle = static_cast<int>(_batchVertices.size());
        _batchVertices.push_back(*reinterpret_cast<const SDL_Vertex*>(&centre));
        const int first = base + static_cast<int>(q);
        const int ring[4] = {first, first + 1, first + 3, first + 2};  // around the quad
        for (int k = 0; k < 4; ++k) _batchIndices.insert(_batchIndices.end(), {ring[k], ring[(k + 1) % 4], middle});
    }
}

void SdlRenderBackend::flush() {
    if (!_batchIndices.empty()) {
        const SDL_Rect clip = toSdl(_batchClip);
        SDL_RenderSetClipRect(_renderer, &clip);
        SDL_RenderGeometry(_renderer, _batchTexture, _batchVertices.data(), static_cast<int>(_batchVertices.size()),
                           _batchIndices.data(), static_cast<int>(_batchIndices.size()));
        ++_geometryCalls;
        _sdlQueued = true;
    }
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture = nullptr;
}

void SdlRenderBackend::present(const Damage& damage) {
    if (_canvas) SDL_SetRenderTarget(_renderer, nullptr);
    if (!_presenting) return;
    switch (_presentMode) {
        case PresentMode::NONE: return;
        case PresentMode::RENDERER:
            if (_canvas) {
                SDL_RenderSetClipRect(_renderer, nullptr);
                SDL_RenderCopy(_renderer, _canvas.get(), nullptr, nullptr);
            }
            SDL_RenderPresent(_renderer);
            return;
        case PresentMode::WINDOW_SURFACE: {
            SDL_RenderFlush(_renderer);
            if (damage.full) {
                SDL_UpdateWindowSurface(_window);
                return;
            }
            std::vector<SDL_Rect> rects;
            rects.reserve(damage.rects.size());
            for (const PixelRect& r : damage.rects) rects.push_back(toSdl(r));
            SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
            return;
        }
    }
}

void SdlRenderBackend::finishCapture() {
    _captureRequested = false;
    _lastCapture = readTarget();
    _lastCaptureSaved = _lastCapture && (_capturePath.empty() || savePng(*_lastCapture, _capturePath));
    _capturePath.clear();
}

bool SdlRenderBackend::saveShownFrame(const std::string& pngPath) {
    if (_presentMode == PresentMode::RENDERER && _presenting && !_canvas)
        return false;  // lost at each present
    if (_canvas) SDL_SetRenderTarget(_renderer, _canvas.get());
    const RefPtr<Image> shown = readTarget();
    if (_canvas) SDL_SetRenderTarget(_renderer, nullptr);
    return shown && savePng(*shown, pngPath);
}

// The pixels of the current render target, RGBA from the top left; null (logged) when unreadable.
RefPtr<Image> SdlRenderBackend::readTarget() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) *
                                4);
    if (w <= 0 || h <= 0 || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log("render: cannot read the frame back: %s", SDL_GetError());
        return nullptr;
    }
    // Some targets have no alpha channel and read back 0; the frame is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return Image::createWithRawData(w, h, std::move(pixels));
}

}  // namespace engine
