/*
 * Stores a frame's draw commands so that two frames can be compared cheaply. add() appends a
 * command's vertices and indices to shared arrays, snaps upright quads to whole pixels, works out
 * the clipped bounds and hashes the result. sameDrawing() then compares an item of one list with
 * an item of another, by hash first and by bytes last. Items refer to their data by offset, so the
 * item, vertex and index arrays have to be cleared and swapped together.
 */
#include "engine/render/DrawList.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

static_assert(sizeof(PixelVertex) == 20, "PixelVertex is hashed and compared as bytes: no padding");

// A fast 64-bit hash of bytes (multiply and fold); collisions are checked by comparing bytes.
uint64_t mixBytes(uint64_t hash, const void* data, size_t size) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, since the bytes need not be aligned for
        // a 64-bit word.
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * kMul;
        hash ^= hash >> 29;
    }
    // The bytes left over go in singly: one 20-byte vertex is two words and then four bytes.
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * kMul;
    return hash ^ (hash >> 32);
}

// Hashes the value's raw bytes, so T must have no padding; stray bytes there would give equal
// values different hashes.
template <class T>
uint64_t mixValue(uint64_t hash, const T& value) {
    return mixBytes(hash, &value, sizeof(value));
}

PixelRect boundsOf(std::span<const PixelVertex> vertices, const PixelRect& clip) {
    if (vertices.empty()) return {};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const PixelVertex& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return clip;  // nothing sane to bound: all of it
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Clamped before converting: a vertex far off screen must not overflow an int.
    auto whole = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    // One pixel of margin: rasterisers differ in how they round edges.
    const int left = whole(std::floor(minX)) - 1, top = whole(std::floor(minY)) - 1;
    // For example, x from 10.2 to 20.0 gives left 9 and right 21, a width of 12 before clipping.
    const int right = whole(std::ceil(maxX)) + 1, bottom = whole(std::ceil(maxY)) + 1;
    return PixelRect{left, top, right - left, bottom - top}.intersection(clip);
}

}  // namespace

// Expects corners in rows: 0 and 1 share one horizontal edge, 2 and 3 the other, with 0 above or
// below 2. Equality is exact, so the slightest tilt fails.
bool isUprightQuad(const PixelVertex* q) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
}

// The same test on texture coordinates. Only equality is checked, so a mirrored picture passes
// too.
bool hasUprightPicture(const PixelVertex* q) {
    return q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u;
}

// Takes each four vertices as one quad. A count that is not a multiple of four is left untouched,
// as are tilted quads.
void snapAxisAlignedQuads(std::span<PixelVertex> vertices) {
    if (vertices.size() % 4 != 0) return;
    for (size_t i = 0; i < vertices.size(); i += 4) {
        PixelVertex* quad = vertices.data() + i;
        if (!isUprightQuad(quad)) continue;
        for (int k = 0; k < 4; ++k) {
            // Equal coordinates round alike, so the quad stays upright and neighbours sharing an
            // edge still meet. In the default rounding mode halves go to the even number: 10.5
            // becomes 10 and 11.5 becomes 12.
            quad[k].x = std::nearbyint(quad[k].x);
            quad[k].y = std::nearbyint(quad[k].y);
        }
    }
}

void DrawList::add(Texture* texture, const PixelRect& clip, std::span<const PixelVertex> vertices,
                   std::span<const uint16_t> indices) {
    if (indices.empty() || vertices.empty() || clip.isEmpty()) return;
    DrawItem item;
    item.texture = texture;
    item.textureGeneration = texture ? texture->getGeneration() : 0;
    item.clip = clip;
    // Offsets are noted before the data is appended. The indices are stored as given, so they
    // count from the item's own first vertex, not from the start of the shared array.
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    item.vertexCount = static_cast<uint32_t>(vertices.size());
    item.firstIndex = static_cast<uint32_t>(_indices.size());
    item.indexCount = static_cast<uint32_t>(indices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _indices.insert(_indices.end(), indices.begin(), indices.end());
    // Taken after the insert, which may move the array's storage.
    const std::span<PixelVertex> own{_vertices.data() + item.firstVertex, item.vertexCount};
    // Snapping comes before bounds and hash, so both describe the stored positions. A quad whose
    // left edge moves from 10.1 to 10.3 is stored at 10 both times, and the frames can compare
    // equal.
    snapAxisAlignedQuads(own);
    item.bounds = boundsOf(own, clip);
    if (item.bounds.isEmpty()) {  // wholly clipped away: it draws nothing
        _vertices.resize(item.firstVertex);
        _indices.resize(item.firstIndex);
        return;
    }
    // Covers the texture pointer, its generation, the clip, the vertices and the indices, which
    // sameDrawing() compares too. A field added to one belongs in the other, or a change could go
    // unnoticed.
    uint64_t hash = mixValue(0, texture);
    hash = mixValue(hash, item.textureGeneration);
    hash = mixValue(hash, clip);
    hash = mixBytes(hash, own.data(), own.size_bytes());
    item.hash = mixBytes(hash, indices.data(), indices.size_bytes());
    _items.push_back(std::move(item));
}

void DrawList::clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
}

// Exchanges the storage without copying. The offsets in the items stay right because all three
// arrays change hands.
void DrawList::swap(DrawList& other) noexcept {
    _items.swap(other._items);
    _vertices.swap(other._vertices);
    _indices.swap(other._indices);
}

// The item must belong to this list and the other to the list passed in, since each one's offsets
// are looked up in its own list.
bool DrawList::sameDrawing(const DrawItem& item, const DrawList& list, const DrawItem& other) const {
    if (item.hash != other.hash || item.texture.get() != other.texture.get() ||
        item.textureGeneration != other.textureGeneration || !(item.clip == other.clip) ||
        item.vertexCount != other.vertexCount || item.indexCount != other.indexCount) {
        return false;
    }
    // Reached only when hash and counts agree, so both sides have the same byte sizes. Comparing
    // the bytes rules out a hash collision, which would leave an outdated picture on screen.
    const auto vertices = verticesOf(item), otherVertices = list.verticesOf(other);
    const auto indices = indicesOf(item), otherIndices = list.indicesOf(other);
    return std::memcmp(vertices.data(), otherVertices.data(), vertices.size_bytes()) == 0 &&
           std::memcmp(indices.data(), otherIndices.data(), indices.size_bytes()) == 0;
}

}  // namespace engine
