#include "engine/render/BandFill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace {

// Quad corners and the design area's edges are rounded to pixels each on its own: a backdrop a
// pixel short of an edge still spans it.
constexpr float kSlack = 1;
// How far inside the edge the picture is read, in device pixels: a picture's outermost texels are
// often its outline, and a band in the colour of a line would be a slab of it.
constexpr float kInset = 3;
// Stretches the edge is smoothed in: a stripe of a stretch's width at most shows, softly.
constexpr int kStretches = 8;

// One side of the design area with a band beyond it. "Along" is the axis across the band (y for
// the top and bottom bands, x for the sides), "across" the one along the edge.
struct Band {
    bool sideways;           // a left or right band
    float edgePixel;         // the centre of the design area's outermost row (or column) on that side
    float inner, outer;      // where the band meets the design area and where the frame ends, along
    PixelRect rect;          // the band
    float spanFrom, spanTo;  // the design area's extent across
};

float along(const PixelVertex& v, bool sideways) {
    return sideways ? v.x : v.y;
}
float across(const PixelVertex& v, bool sideways) {
    return sideways ? v.y : v.x;
}
float texAlong(const PixelVertex& v, bool sideways) {
    return sideways ? v.u : v.v;
}
float texAcross(const PixelVertex& v, bool sideways) {
    return sideways ? v.v : v.u;
}

std::vector<Band> bandsOf(const PixelRect& area, const PixelRect& frame) {
    std::vector<Band> bands;
    if (area.isEmpty()) return bands;
    auto add = [&](bool sideways, int inner, int outer) {
        const int from = std::min(inner, outer), to = std::max(inner, outer);
        const PixelRect rect = (sideways ? PixelRect{from, area.y, to - from, area.h}
                                         : PixelRect{area.x, from, area.w, to - from})
                                   .intersection(frame);
        if (rect.isEmpty()) return;
        const float edge = static_cast<float>(inner) + (outer < inner ? 0.5f : -0.5f);
        bands.push_back({sideways, edge, static_cast<float>(inner), static_cast<float>(outer), rect,
                         static_cast<float>(sideways ? area.y : area.x),
                         static_cast<float>(sideways ? area.bottom() : area.right())});
    };
    add(false, area.y, frame.y);
    add(false, area.bottom(), frame.bottom());
    add(true, area.x, frame.x);
    add(true, area.right(), frame.right());
    return bands;
}

// An upright quad seen from a band: corners 0 and `next` (1 or 2) lie across the band's axis
// from each other, corners 0 and `side` along the edge.
struct QuadView {
    const PixelVertex* q;
    bool s;
    int next() const { return s ? 1 : 2; }
    int side() const { return s ? 2 : 1; }
    float alongFrom() const { return std::min(along(q[0], s), along(q[next()], s)); }
    float alongTo() const { return std::max(along(q[0], s), along(q[next()], s)); }
    float acrossFrom() const { return std::min(across(q[0], s), across(q[side()], s)); }
    float acrossTo() const { return std::max(across(q[0], s), across(q[side()], s)); }
};

// Whether the quad, as its item's clip leaves it, covers the band's edge all along.
bool spansEdge(const QuadView& quad, const PixelRect& clip, const Band& band) {
    const bool s = band.sideways;
    const auto clipAlongFrom = static_cast<float>(s ? clip.x : clip.y);
    const auto clipAlongTo = static_cast<float>(s ? clip.right() : clip.bottom());
    const auto clipAcrossFrom = static_cast<float>(s ? clip.y : clip.x);
    const auto clipAcrossTo = static_cast<float>(s ? clip.bottom() : clip.right());
    const float a0 = std::max(quad.alongFrom(), clipAlongFrom), a1 = std::min(quad.alongTo(), clipAlongTo);
    const float c0 = std::max(quad.acrossFrom(), clipAcrossFrom),
                c1 = std::min(quad.acrossTo(), clipAcrossTo);
    return a0 <= band.edgePixel + kSlack && a1 >= band.edgePixel - kSlack && c0 <= band.spanFrom + kSlack &&
           c1 >= band.spanTo - kSlack;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where a pixel position falls between two corners, 0 to 1.
float fraction(float from, float to, float at) {
    return to == from ? 0 : std::clamp((at - from) / (to - from), 0.f, 1.f);
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

bool hasPixels(const Image* image) {
    return image && image->width() > 0 && image->height() > 0;
}

// The quad's picture along its edge: the texel row (or column) it shows nearest the edge,
// averaged over the texels shown between two positions across.
class EdgeTexels {
public:
    EdgeTexels(const QuadView& quad, const Band& band, const Image* image) : _quad(quad), _image(image) {
        if (!hasPixels(image)) return;
        const bool s = band.sideways;
        const PixelVertex& a = quad.q[0];
        const PixelVertex& b = quad.q[quad.next()];
        const float inward = band.outer < band.inner ? kInset : -kInset;
        const float at = std::clamp(band.edgePixel + inward, quad.alongFrom() + 0.5f, quad.alongTo() - 0.5f);
        const float t = lerp(texAlong(a, s), texAlong(b, s), fraction(along(a, s), along(b, s), at));
        const int texels = s ? image->width() : image->height();
        // Inside the quad's own texels: a sprite sheet's neighbour is never read.
        const float low = std::min(texAlong(a, s), texAlong(b, s)) * static_cast<float>(texels);
        const float high = std::max(texAlong(a, s), texAlong(b, s)) * static_cast<float>(texels);
        const int first = static_cast<int>(std::floor(low)),
                  last = std::max(first, static_cast<int>(std::ceil(high)) - 1);
        _line = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(texels))), first, last);
        _line = std::clamp(_line, 0, texels - 1);
    }

    Rgba average(float from, float to) const {
        if (!_image) return {255, 255, 255, 255};
        const bool s = _quad.s;
        const PixelVertex& a = _quad.q[0];
        const PixelVertex& b = _quad.q[_quad.side()];
        const int texels = s ? _image->height() : _image->width();
        auto texel = [&](float pixel) {
            const float t =
                lerp(texAcross(a, s), texAcross(b, s), fraction(across(a, s), across(b, s), pixel));
            return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(texels))), 0, texels - 1);
        };
        const int t0 = texel(from), t1 = texel(to);
        // Premultiplied while summed: a clear texel adds no colour.
        double r = 0, g = 0, bl = 0, al = 0;
        int count = 0;
        for (int i = std::min(t0, t1); i <= std::max(t0, t1); ++i, ++count) {
            const Color4B p = s ? _image->pixelAt(_line, i) : _image->pixelAt(i, _line);
            r += p.r * p.a, g += p.g * p.a, bl += p.b * p.a, al += p.a;
        }
        if (al <= 0) return {};
        return {static_cast<float>(r / al), static_cast<float>(g / al), static_cast<float>(bl / al),
                static_cast<float>(al / count)};
    }

private:
    QuadView _quad;
    const Image* _image;
    int _line = 0;
};

// The quad's tint at a position across, from the corners nearer the edge.
Rgba tintAt(const QuadView& quad, const Band& band, float pixel) {
    const bool s = band.sideways;
    const bool firstNear = std::abs(along(quad.q[0], s) - band.edgePixel) <=
                           std::abs(along(quad.q[quad.next()], s) - band.edgePixel);
    const PixelVertex& a = quad.q[firstNear ? 0 : quad.next()];
    const PixelVertex& b = quad.q[(firstNear ? 0 : quad.next()) + quad.side()];
    const float t = fraction(across(a, s), across(b, s), pixel);
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

uint8_t byte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// A band corner at `alongAt`, `acrossAt` in the given colour.
PixelVertex corner(const Band& band, float alongAt, float acrossAt, const Rgba& c) {
    PixelVertex v{};
    (band.sideways ? v.x : v.y) = alongAt;
    (band.sideways ? v.y : v.x) = acrossAt;
    v.r = byte(c.r), v.g = byte(c.g), v.b = byte(c.b), v.a = byte(c.a);
    return v;
}

// The quad's continuation over the band, as plain-coloured stretches side by side.
void addStretched(const QuadView& quad, const Band& band, const Texture* texture,
                  std::vector<PixelVertex>& vertices, std::vector<uint16_t>& indices) {
    static constexpr uint16_t kQuadOrder[6] = {0, 1, 2, 2, 1, 3};
    const EdgeTexels edge(quad, band, texture ? texture->getImage() : nullptr);
    const float from = std::max(quad.acrossFrom(), band.spanFrom),
                to = std::min(quad.acrossTo(), band.spanTo);
    const int stretches = texture ? kStretches : 1;
    const float step = (to - from) / static_cast<float>(stretches);
    std::array<Rgba, kStretches + 1> colours{};
    for (int j = 0; j <= stretches; ++j) {
        const float at = from + step * static_cast<float>(j);
        // Overlapping windows two stretches wide: colours change smoothly from one to the next.
        const Rgba picture = edge.average(std::max(from, at - step), std::min(to - 0.5f, at + step));
        const Rgba tint = tintAt(quad, band, at);
        colours[static_cast<size_t>(j)] = {picture.r * tint.r / 255, picture.g * tint.g / 255,
                                           picture.b * tint.b / 255, picture.a * tint.a / 255};
    }
    for (int j = 0; j < stretches; ++j) {
        const float a0 = from + step * static_cast<float>(j), a1 = j + 1 == stretches ? to : a0 + step;
        const Rgba& c0 = colours[static_cast<size_t>(j)];
        const Rgba& c1 = colours[static_cast<size_t>(j + 1)];
        // Corners 0, 1 share a row and 0, 2 a column, as the renderer's quads do.
        const std::array<PixelVertex, 4> out =
            band.sideways ? std::array{corner(band, band.inner, a0, c0), corner(band, band.outer, a0, c0),
                                       corner(band, band.inner, a1, c1), corner(band, band.outer, a1, c1)}
                          : std::array{corner(band, band.inner, a0, c0), corner(band, band.inner, a1, c1),
                                       corner(band, band.outer, a0, c0), corner(band, band.outer, a1, c1)};
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), out.begin(), out.end());
        for (uint16_t k : kQuadOrder) indices.push_back(static_cast<uint16_t>(base + k));
    }
}

}  // namespace

void addBands(DrawList& list, const PixelRect& designArea, const PixelRect& frame) {
    const std::vector<Band> bands = bandsOf(designArea, frame);
    if (bands.empty()) return;
    const size_t drawn = list.size();
    std::vector<PixelVertex> vertices;
    std::vector<uint16_t> indices;
    for (const Band& band : bands) {
        for (size_t i = 0; i < drawn; ++i) {
            // Copied: adding to the list may move what its items point into.
            const DrawItem item = list[i];
            const auto source = list.verticesOf(item);
            const auto sourceIndices = list.indicesOf(item);
            if (source.size() % 4 != 0 || sourceIndices.size() != source.size() / 4 * 6) continue;
            vertices.clear();
            indices.clear();
            for (size_t q = 0; q < source.size(); q += 4) {
                const QuadView quad{source.data() + q, band.sideways};
                if (!isUprightQuad(quad.q) || (item.texture && !hasUprightPicture(quad.q))) continue;
                if (!spansEdge(quad, item.clip, band)) continue;
                // A picture whose pixels are not at hand cannot be continued.
                if (item.texture && !hasPixels(item.texture->getImage())) continue;
                addStretched(quad, band, item.texture.get(), vertices, indices);
            }
            if (!indices.empty()) list.add(nullptr, band.rect, vertices, indices);
        }
    }
}

}  // namespace engine
