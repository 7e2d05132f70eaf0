#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Texture.h"

namespace engine {

// A triangle corner in device pixels (top-left origin), laid out as the platform's vertex type
// so a backend hands the list over without copying.
struct PixelVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// One drawing command of a frame in device pixels: its texture, its triangles, the clip it is
// drawn under and the pixels it can touch.
struct DrawItem {
    RefPtr<Texture> texture;  // held, so that the next frame compares against a live texture
    uint64_t textureGeneration = 0;
    PixelRect clip;
    PixelRect bounds;  // the triangles' box, rounded outwards, inside the clip
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices count from the item's first vertex
    uint64_t hash = 0;
};

// What a frame draws, in drawing order, as a backend rasterises it. Two lists can be compared
// item by item: equal items draw equal pixels.
class DrawList {
public:
    // Adds one command. Axis-aligned quads (four corners of which two share each x and each y)
    // are moved to whole pixels first: a picture that drifts by a fraction of a pixel then
    // changes the screen once a pixel, and one drawn 1:1 lands on the pixel grid.
    void add(Texture* texture, const PixelRect& clip, std::span<const PixelVertex> vertices,
             std::span<const uint16_t> indices);
    void clear();
    void swap(DrawList& other) noexcept;

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const DrawItem& operator[](size_t i) const { return _items[i]; }
    const std::vector<DrawItem>& items() const { return _items; }
    std::span<const PixelVertex> verticesOf(const DrawItem& item) const {
        return {_vertices.data() + item.firstVertex, item.vertexCount};
    }
    std::span<const uint16_t> indicesOf(const DrawItem& item) const {
        return {_indices.data() + item.firstIndex, item.indexCount};
    }
    // Same texture, clip and triangles: `item` of this list draws what `other` of `list` draws.
    bool sameDrawing(const DrawItem& item, const DrawList& list, const DrawItem& other) const;

private:
    std::vector<DrawItem> _items;
    std::vector<PixelVertex> _vertices;
    std::vector<uint16_t> _indices;
};

// Quads come with their corners bottom-left, bottom-right, top-left, top-right.
// Upright: the sides run along the pixel rows and columns.
bool isUprightQuad(const PixelVertex* quad);
// Its picture upright too (perhaps mirrored): u changes along x only and v along y only.
bool hasUprightPicture(const PixelVertex* quad);

// Rounds the corners of every axis-aligned quad (corners bottom-left, bottom-right, top-left,
// top-right, as quads are made) to whole pixels; other shapes stay as they are.
void snapAxisAlignedQuads(std::span<PixelVertex> vertices);

}  // namespace engine
