#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text in a TrueType font. Font sizes are in units; glyphs are drawn at units × content scale
// pixels so they stay sharp. The content size is the box (dimensions) when one is given, else
// the measured text; measuring needs no window. The picture of the text is made only when a
// frame is drawn with pixels, and kept until the string, font or size changes. The node's colour
// and opacity multiply the text colour.
class Label : public Node {
public:
    // Null only when allocation fails; an unknown font falls back (one log line) and still draws.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                                TextVAlignment v = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO, TextHAlignment h = TextHAlignment::LEFT,
                                       TextVAlignment v = TextVAlignment::TOP);

    using Node::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
              TextHAlignment h, TextVAlignment v);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // A box in units: text wraps at its width (when > 0) and is aligned inside it.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Wraps without a box; 0 turns it off. The box width wins when both are set.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }

    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);
    // The name as the game gave it, and the file it resolved to.
    const std::string& getFontName() const { return _fontName; }
    const std::string& getFontFilePath() const { return _fontPath; }

    // The text as laid out, one entry per line (wrapped and split at '\n').
    const std::vector<std::string>& getLines() const { return _lines; }

    std::string getDescription() const override { return "Label"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Label() = default;

private:
    void relayout();
    int pixelFontSize() const;
    float wrapWidthInPixels() const;
    bool ensureTexture();

    std::string _text;
    std::string _fontName;
    std::string _fontPath;
    float _fontSize = 12;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;

    std::vector<std::string> _lines;
    std::vector<int> _lineWidths;  // pixels
    int _lineSkip = 0;             // pixels
    RefPtr<Texture> _texture;      // white glyphs; null until drawn with pixels or when stale
    bool _textureFailed = false;   // logged once per change, not every frame
};

}  // namespace engine
