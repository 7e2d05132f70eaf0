// Labels: fonts, measurement without a window, wrapping, alignment and their pixels.

#include "MediaTestSupport.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/FontResolver.h"
#include "engine/label/Label.h"
#include "engine/label/TextLayout.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

// Its accented letters take several bytes in UTF-8 and its words are parted by single spaces; the
// tests below rely on both.
const char* const VIETNAMESE = "Hệ thống đang bảo trì. Xin bạn vui lòng hãy quay lại sau ít phút.";

// Measuring needs no display: plain EngineTest, nothing attached to the renderer.
class LabelMeasureTest : public EngineTest {
protected:
    // With two pixels to a unit, a label of size 20 uses a 40-pixel font. The scale is global, so
    // the old value is saved here and put back in TearDown.
    void SetUp() override {
        EngineTest::SetUp();
        _savedScale = contentScaleFactor();
        setContentScaleFactor(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        setContentScaleFactor(_savedScale);
    }
    float _savedScale = 1;
};

TEST_F(LabelMeasureTest, GameFontNamesResolveToInstalledFacesWithEveryVietnameseGlyph) {
    struct Case {
        const char* name;
        const char* fileContains;
    };
    // Each requested name is paired with part of the file name it must resolve to. The last one is
    // unknown and ends at the same face as Arial.
    const Case cases[] = {
        {"fonts/UVNBoQuen.ttf", "Quicksand-Bold"}, {"Dimbo.ttf", "Comfortaa-Bold"},
        {"Noteworthy.ttf", "Quicksand"},           {"Arial", "DejaVuSans.ttf"},
        {"sans-serif-black", "DejaVuSans-Bold"},   {"fonts/NoSuchFace.ttf", "DejaVuSans.ttf"},
    };
    const std::vector<uint32_t> codePoints = decodeUtf8(VIETNAMESE);
    // Pins the decoded length, so that a decoder returning nothing cannot turn the glyph loop
    // below into an empty check.
    ASSERT_EQ(codePoints.size(), 65u);
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF(VIETNAMESE, c.name, 20);
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->getFontFilePath().find(c.fileContains), std::string::npos)
            << c.name << " -> " << label->getFontFilePath();
        // 40 is the label's size 20 times the content scale of 2.
        const FontFace* font = FontLibrary::shared().font(label->getFontFilePath(), 40);
        ASSERT_NE(font, nullptr) << c.name;
        for (uint32_t code : codePoints) EXPECT_TRUE(font->hasGlyph(code)) << c.name << " U+" << std::hex << code;
    }
}

TEST_F(LabelMeasureTest, MissingFontFallsBackWithOneLogLineNamingIt) {
    LogLines log;
    Label* first = Label::createWithSystemFont("a", "Unheard Of Sans", 12);
    // Same missing name at another size: the message must come once for the name, not once for
    // each label.
    Label* second = Label::createWithSystemFont("b", "Unheard Of Sans", 14);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log.countContaining("Unheard Of Sans"), 1u);
    EXPECT_EQ(first->getFontFilePath(), resolveFontFile("Arial"));
    EXPECT_GT(second->getContentSize().width, 0);
}

TEST_F(LabelMeasureTest, ContentSizeIsTheMeasuredTextInUnitsOrTheBox) {
    Label* label = Label::createWithTTF("Score", "Arial", 20);
    const Size one = label->getContentSize();
    const FontFace* font = FontLibrary::shared().font(label->getFontFilePath(), 40);  // 20 units × scale 2
    ASSERT_NE(font, nullptr);
    // The font measures in pixels and the label in units, hence the division by the scale.
    EXPECT_FLOAT_EQ(one.width, font->measure("Score") / 2.0f);
    EXPECT_FLOAT_EQ(one.height, font->lineSkip() / 2.0f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    label->setString("Score\nScore");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * one.height);
    label->setFontSize(40);
    // Allows one unit, since glyph widths need not double exactly at twice the size.
    EXPECT_NEAR(label->getContentSize().width, 2 * one.width, 1);
    // With both dimensions set, the box is the content size, whatever the text measures.
    label->setDimensions(200, 100);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
}

TEST_F(LabelMeasureTest, TextWrapsAtTheBoxOrMaximumWidth) {
    // A height of 0 leaves the height free while the width of 150 units makes the text wrap.
    Label* label = Label::createWithTTF(VIETNAMESE, "fonts/UVNBoQuen.ttf", 16, {150, 0});
    ASSERT_GT(label->getLines().size(), 2u);
    const FontFace* font = FontLibrary::shared().font(label->getFontFilePath(), 32);
    std::string joined;
    for (const std::string& line : label->getLines()) {
        // Lines are measured in pixels, so the limit is 150 × 2 = 300.
        EXPECT_LE(measureLine(font, line), 300) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, VIETNAMESE);  // only spaces became breaks
    EXPECT_FLOAT_EQ(label->getContentSize().width, 150);

    // Zero dimensions remove the box, and the text goes back to a single line.
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getLines().size(), 1u);
    label->setMaxLineWidth(100);
    EXPECT_GT(label->getLines().size(), 3u);
    // A maximum width only limits the lines: the label may be narrower than 100, whereas the box
    // above gave exactly its own width.
    EXPECT_LE(label->getContentSize().width, 100);
}

TEST_F(LabelMeasureTest, WordWiderThanTheBoxIsCutBetweenCharacters) {
    // There is no space to break at, so the word itself has to be cut.
    Label* label = Label::createWithTTF("ĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐĐ", "Arial", 20, {60, 0});
    ASSERT_GT(label->getLines().size(), 1u);
    for (const std::string& line : label->getLines()) {
        // An empty line would mean that wrapping made a break without placing a character.
        EXPECT_FALSE(line.empty());
        // This letter takes two bytes in UTF-8, so a line of 3 characters must have 6 bytes; a cut
        // inside one would upset that ratio.
        EXPECT_EQ(decodeUtf8(line).size() * 2, line.size()) << "a character was split";
    }
}

TEST_F(LabelMeasureTest, EmptyAndOddTextMeasuresWithoutTrouble) {
    Label* empty = Label::createWithTTF("", "Arial", 20);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    // FF and FE never occur in valid UTF-8, and C3 at the end lacks its second byte. The narrow
    // box sends this text through wrapping too.
    Label* broken = Label::createWithTTF("\xff\xfe ok \xc3", "Arial", 20, {10, 0});
    EXPECT_GT(broken->getContentSize().height, 0);
    // The text is not empty here; the font size alone makes the label measure nothing.
    Label* zero = Label::createWithTTF("zero size", "Arial", 0);
    EXPECT_EQ(zero->getContentSize(), Size::ZERO);
}

class LabelRenderTest : public MediaTest {
protected:
    struct Ink {
        int count = 0;
        Rect bounds;  // in frame pixels, y down
    };
    // Pixels brighter than the black background, inside and outside a frame-pixel rectangle.
    static std::pair<Ink, int> inkIn(Image* frame, const Rect& box) {
        Ink inside;
        int outside = 0;
        // Starting values beyond any pixel, so the first one found sets all four edges. Without
        // ink they stay as they are and the bounds mean nothing, so callers check the count first.
        float minX = 1e9f, minY = 1e9f, maxX = -1, maxY = -1;
        for (int y = 0; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                const Color4B c = frame->pixelAt(x, y);
                // Faint pixels are ignored: (20, 20, 19) adds up to 59 and is skipped, while a sum
                // of 60 counts as ink.
                if (c.r + c.g + c.b < 60) continue;
                // Tests the middle of the pixel, so a pixel cut by the box's edge belongs to the
                // side its centre is on.
                if (box.containsPoint({x + 0.5f, y + 0.5f})) {
                    ++inside.count;
                    minX = std::min(minX, float(x)), maxX = std::max(maxX, float(x));
                    minY = std::min(minY, float(y)), maxY = std::max(maxY, float(y));
                } else {
                    ++outside;
                }
            }
        }
        // The edges are inclusive pixel indexes, so columns 10 to 14 make a width of 5.
        inside.bounds = {minX, minY, maxX - minX + 1, maxY - minY + 1};
        return {inside, outside};
    }
    // The label's box in frame pixels.
    static Rect frameBox(Label* label) {
        const Rect world = label->getBoundingBox();
        // Design y runs up and frame y down, so the top left corner takes the largest y. A 200 ×
        // 80 label at (160, 240) reaches up to y = 280 and starts at frame pixel (120, 400).
        const Vec2 topLeft = director().getView().convertDesignToFrame({world.getMinX(), world.getMaxY()});
        const float scale = director().getView().getScaleX();
        return {topLeft, world.size * scale};
    }
};

TEST_F(LabelRenderTest, LabelDrawsInsideItsBoxAndNowhereElse) {
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    Label* label = Label::createWithTTF(VIETNAMESE, "fonts/UVNBoQuen.ttf", 14, {200, 80}, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    label->setPosition(160, 240);
    label->setTextColor({255, 255, 0, 255});
    scene->addChild(label);
    Image* frame = renderFrame();
    // Every pixel outside the box must be background, which works because the label is all the
    // scene holds.
    auto [ink, outside] = inkIn(frame, frameBox(label));
    EXPECT_GT(ink.count, 2000);
    EXPECT_EQ(outside, 0);
    // Yellow text: no blue anywhere in the ink.
    const Vec2 centre = director().getView().convertDesignToFrame({160, 240});
    int yellow = 0;
    // Walks 300 pixels of the middle row. Yellow blended with black at a glyph's edge still has no
    // blue, so the small limit leaves room for rounding only.
    for (int dx = -150; dx < 150; ++dx) {
        const Color4B c = frame->pixelAt(int(centre.x) + dx, int(centre.y));
        EXPECT_LE(c.b, 8);
        yellow += c.r > 200 && c.g > 200;
    }
    EXPECT_GT(yellow, 0);
}

TEST_F(LabelRenderTest, AlignmentPlacesTheTextInsideTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float centreX, centreY;  // where the ink's middle lies, as fractions of the box (y down)
    };
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0.1f, 0.1f},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0.9f, 0.9f},
    };
    for (const Case& c : cases) {
        // Drops the previous case's scene, so its text cannot show up as ink outside the box.
        director().reset();
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        // The text is short and the box is 480 × 240 pixels in the frame, so the alignment decides
        // where the ink lies.
        Label* label = Label::createWithTTF("Ovi", "Arial", 16, {240, 120}, c.h, c.v);
        label->setPosition(160, 240);
        scene->addChild(label);
        const Rect box = frameBox(label);
        auto [ink, outside] = inkIn(renderFrame(), box);
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(outside, 0);
        // Turns the ink's middle into a fraction of the box: 48 pixels from the left edge of 480
        // gives 0.1.
        EXPECT_NEAR((ink.bounds.getMidX() - box.getMinX()) / box.size.width, c.centreX, 0.1f) << int(c.h);
        // Slightly looser than the horizontal check, because the letters do not fill the whole
        // height of their line.
        EXPECT_NEAR((ink.bounds.getMidY() - box.getMinY()) / box.size.height, c.centreY, 0.12f) << int(c.v);
    }
}

TEST_F(LabelRenderTest, NodeColourAndOpacityMultiplyTheTextColour) {
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    // A full block glyph gives solid ink to measure.
    Label* label = Label::createWithSystemFont("\u2588\u2588\u2588", "Arial", 30);
    label->setTextColor({255, 255, 255, 255});
    label->setColor({255, 0, 0});
    // White text under a red tint gives red, and 128 of 255 opacity over black leaves 255 × 128 /
    // 255 = 128.
    label->setOpacity(128);
    label->setPosition(160, 240);
    scene->addChild(label);
    Image* frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {160, 240}), {128, 0, 0, 255}));
    label->setTextColor({0, 255, 0, 255});  // green × red tint: nothing left
    // The label has already been drawn once, so this also shows that a later colour change reaches
    // the next frame.
    frame = renderFrame();
    EXPECT_TRUE(near(at(frame, {160, 240}), BLACK));
}

}  // namespace
}  // namespace engine::testing
