/*
 * Lays out and draws a block of text in two stages. A change of string, size or box wraps and
 * measures the lines at once in relayout and drops the texture, while a change of alignment only
 * drops the texture. draw then gets the picture from ensureTexture, which builds it from the
 * stored lines and widths and keeps it for later frames. Lines are measured and drawn in pixels,
 * the node's content size is in units, and contentScaleFactor converts between the two.
 */
#include "engine/label/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Frame.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/FontResolver.h"
#include "engine/label/TextLayout.h"
#include "engine/label/TextRasterizer.h"
#include "engine/render/Quad.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A failed init gives up the reference that new created. Otherwise autorelease takes it over, so a
// caller that keeps the label must retain it.
Label* makeLabel(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    if (!label->init(text, font, fontSize, dimensions, h, v)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

// Multiplies two channels as fractions of 255, rounded to the nearest value: 200 and 100 give
// 20127 / 255 = 78. When one factor is 255 the other comes back unchanged.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

// Both kinds resolve alike: a TTF file name and a system font name go through one table.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeLabel(text, fontFile, fontSize, dimensions, h, v);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeLabel(text, fontName, fontSize, dimensions, h, v);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment h, TextVAlignment v) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    _fontName = fontName;
    _fontPath = resolveFontFile(fontName);
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    // Comes last because it reads the text, font path, size and dimensions set above.
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }

void Label::setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    _texture.reset();  // same lines, new places
}

void Label::setDimensions(float width, float height) {
    _dimensions = {std::max(0.0f, width), std::max(0.0f, height)};
    relayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.0f, width);
    relayout();
}

void Label::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    relayout();
}

int Label::pixelFontSize() const { return static_cast<int>(std::lround(_fontSize * contentScaleFactor())); }

float Label::wrapWidthInPixels() const {
    const float units = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    return units * contentScaleFactor();
}

void Label::relayout() {
    _texture.reset();
    // Changed content may succeed where the last picture failed, so the next draw tries again.
    _textureFailed = false;
    const FontFace* font = FontLibrary::shared().font(_fontPath, pixelFontSize());
    // Rounding down keeps lines inside the box: a width of 100.7 pixels wraps at 100. Without a
    // font there are no lines, and draw then returns early.
    _lines = font ? wrapText(font, _text, static_cast<int>(std::floor(wrapWidthInPixels()))) : std::vector<std::string>{};
    _lineWidths.clear();
    int widest = 0;
    for (const std::string& line : _lines) {
        _lineWidths.push_back(measureLine(font, line));
        widest = std::max(widest, _lineWidths.back());
    }
    _lineSkip = font ? font->lineSkip() : 0;
    const float scale = contentScaleFactor();
    // From pixels back to units: at scale 2, a widest line of 121 and three lines with a skip of
    // 30 measure 60.5 by 45.
    const Size measured{static_cast<float>(widest) / scale, static_cast<float>(_lines.size() * static_cast<size_t>(_lineSkip)) / scale};
    setContentSize({_dimensions.width > 0 ? _dimensions.width : measured.width,
                    _dimensions.height > 0 ? _dimensions.height : measured.height});
}

bool Label::ensureTexture() {
    if (_texture) return true;
    if (_textureFailed) return false;
    const float scale = contentScaleFactor();
    TextPicture picture;
    // Rounded up so that a fractional box loses no column or row: 50.3 units at scale 2 give 101
    // pixels.
    picture.width = static_cast<int>(std::ceil(getContentSize().width * scale));
    picture.height = static_cast<int>(std::ceil(getContentSize().height * scale));
    picture.lineSkip = _lineSkip;
    picture.hAlign = _hAlign;
    picture.vAlign = _vAlign;
    Image* image = rasterizeText(FontLibrary::shared().font(_fontPath, pixelFontSize()), _lines, _lineWidths, picture);
    _texture = image ? Texture::createWithImage(image) : nullptr;
    if (_texture) _texture->setKey("label:" + _text);
    _textureFailed = !_texture;
    return !_textureFailed;
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_lines.empty() || getDisplayedOpacity() == 0 || _textColor.a == 0) return;
    // The renderer is asked first, so a run without pixels never rasterizes.
    if (!renderer.wantsPixels() || !ensureTexture()) return;
    const Color3B& tint = getDisplayedColor();
    const Color4B color{multiply(_textColor.r, tint.r), multiply(_textColor.g, tint.g), multiply(_textColor.b, tint.b),
                        multiply(_textColor.a, getDisplayedOpacity())};
    const float scale = contentScaleFactor();
    // Sized from the texture, not the content size, so that the rounding up does not squeeze the
    // glyphs: 101 pixels at scale 2 cover 50.5 units.
    const Rect box{0, 0, static_cast<float>(_texture->getPixelsWide()) / scale,
                   static_cast<float>(_texture->getPixelsHigh()) / scale};
    const QuadTexCoords whole{Vec2{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    renderer.addTriangles(makeQuad(_texture.get(), nodeToWorld, box, whole, color));
}

}  // namespace engine
