/*
 * Feeds hand-written property-list text to parseSpriteSheet and compares the resulting frames,
 * sizes and error text. Format 2 documents are put together by frameEntry, which writes one frame,
 * and sheet, which wraps the frames with metadata; the other formats are spelled out as literals.
 * The tests share nothing that changes: each one makes its own SpriteSheetData and error string.
 * Accepted input is checked field by field, refused input by a fragment of its message and by a
 * marker in the output that must survive.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/resource/SpriteSheet.h"

namespace engine {
namespace {

// Strings are pasted in as they are, with no escaping, so a name must not contain XML markup,
// while a malformed rectangle or offset reaches the parser unchanged, which the refusal cases
// depend on. No sourceColorRect is written, so the parser has to derive it for these frames.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated,
                       const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + sourceSize +
           "</string></dict>";
}

// The frames argument is raw XML, so several entries can simply be joined. The format is fixed at
// 2, and the default size of 128 by 64 is the texture that the out-of-bounds cases below are
// measured against; changing it would change what those cases prove.
std::string sheet(const std::string& frames, const std::string& size = "{128,64}") {
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>eggs.png</string><key>size</key><string>" +
           size + "</string></dict></dict></plist>";
}

// The first frame is written out by hand because it carries a sourceColorRect, which frameEntry
// cannot emit. The constant is built at start-up from functions that use no other globals, so
// initialisation order does not matter.
const std::string THREE_FRAMES = sheet(
    "<key>egg1.png</key><dict>"
    "<key>frame</key><string>{{2,4},{30,32}}</string><key>offset</key><string>{0,0}</string>"
    "<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{30,32}}</string>"
    "<key>sourceSize</key><string>{30,32}</string></dict>" +
    frameEntry("egg2.png", "{{40,0},{20,60}}", true, "{1,-2}", "{24,66}") +
    frameEntry("dir/egg3.png", "{{100,0},{28,64}}", false, "{0,0}", "{28,64}"));

TEST(SpriteSheetTest, ReadsFramesInOrderIncludingARotatedOne) {
    SpriteSheetData data;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(THREE_FRAMES, data, &error)) << error;
    EXPECT_EQ(data.format, 2);
    EXPECT_EQ(data.textureFileName, "eggs.png");
    EXPECT_EQ(data.textureSize, Size(128, 64));
    // This must stop the test on failure, since the indexing below would otherwise read past the
    // end of the vector.
    ASSERT_EQ(data.frames.size(), 3u);

    const SpriteSheetFrame& upright = data.frames[0];
    EXPECT_EQ(upright.name, "egg1.png");
    EXPECT_EQ(upright.rectInPixels, Rect(2, 4, 30, 32));
    EXPECT_FALSE(upright.rotated);
    EXPECT_EQ(upright.sourceColorRect, Rect(0, 0, 30, 32));

    // Sprite size 20x60 stored turned: 60 wide, 20 high in the texture, inside 128x64.
    const SpriteSheetFrame& rotated = data.frames[1];
    EXPECT_EQ(rotated.name, "egg2.png");
    EXPECT_TRUE(rotated.rotated);
    // The parsed rectangle keeps the sprite's upright size as written, 20 by 60. The swap to 60 by
    // 20 is made by occupiedRectInTexture, which leaves the origin at (40,0).
    EXPECT_EQ(rotated.rectInPixels, Rect(40, 0, 20, 60));
    EXPECT_EQ(occupiedRectInTexture(rotated), Rect(40, 0, 60, 20));
    EXPECT_EQ(rotated.offsetInPixels, Vec2(1, -2));
    EXPECT_EQ(rotated.sourceSizeInPixels, Size(24, 66));
    // Without a sourceColorRect it follows from the y-up offset: x = 2 + 1, y = 3 + 2.
    EXPECT_EQ(rotated.sourceColorRect, Rect(3, 5, 20, 60));

    EXPECT_EQ(data.frames[2].name, "dir/egg3.png");
}

TEST(SpriteSheetTest, ReadsTheOtherFormats) {
    // Format 0 has no format key and keeps the texture size in its own dictionary instead of in
    // metadata. The frame is a set of separate numbers, and integer and real elements may be mixed
    // within it.
    const std::string format0 =
        "<plist><dict><key>texture</key><dict><key>width</key><integer>64</integer><key>height</key>"
        "<integer>64</integer></dict><key>frames</key><dict><key>a</key><dict>"
        "<key>x</key><integer>4</integer><key>y</key><integer>8</integer><key>width</key><integer>16</"
        "integer>"
        "<key>height</key><real>10</real><key>offsetX</key><real>1</real><key>offsetY</key><real>0</real>"
        "<key>originalWidth</key><integer>20</integer><key>originalHeight</key><integer>10</integer>"
        "</dict></dict></dict></plist>";
    // Format 3 uses different key names for the same facts. Turned, the 10 by 20 sprite at (5,6)
    // takes up x 5..25 and y 6..16, so it fits the 32 by 32 texture and passes the bounds check.
    const std::string format3 =
        "<plist><dict><key>frames</key><dict><key>b</key><dict>"
        "<key>aliases</key><array/><key>spriteOffset</key><string>{0,1}</string>"
        "<key>spriteSize</key><string>{10,20}</string><key>spriteSourceSize</key><string>{12,22}</string>"
        "<key>textureRect</key><string>{{5,6},{10,20}}</string><key>textureRotated</key><true/>"
        "</dict></dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
        "<key>size</key><string>{32,32}</string></dict></dict></plist>";

    SpriteSheetData data;
    std::string error;
    ASSERT_TRUE(parseSpriteSheet(format0, data, &error)) << error;
    ASSERT_EQ(data.frames.size(), 1u);
    EXPECT_EQ(data.format, 0);
    EXPECT_EQ(data.textureSize, Size(64, 64));
    EXPECT_EQ(data.frames[0].rectInPixels, Rect(4, 8, 16, 10));
    EXPECT_EQ(data.frames[0].offsetInPixels, Vec2(1, 0));
    EXPECT_EQ(data.frames[0].sourceSizeInPixels, Size(20, 10));

    ASSERT_TRUE(parseSpriteSheet(format3, data, &error)) << error;
    // The same object still held the format 0 frame, so a count of one also shows that a
    // successful parse replaces the old frames and does not append to them.
    ASSERT_EQ(data.frames.size(), 1u);
    EXPECT_EQ(data.format, 3);
    EXPECT_EQ(data.textureFileName, "");
    EXPECT_EQ(data.frames[0].rectInPixels, Rect(5, 6, 10, 20));
    EXPECT_TRUE(data.frames[0].rotated);
    EXPECT_EQ(data.frames[0].offsetInPixels, Vec2(0, 1));
    EXPECT_EQ(data.frames[0].sourceSizeInPixels, Size(12, 22));
}

TEST(SpriteSheetTest, MalformedSheetsAreRefusedAndLeaveTheOutputAlone) {
    // Placed ahead of the broken entry in several cases, so that the sheet has a readable frame
    // before the failure and the output must still stay as it was.
    const std::string good = frameEntry("ok.png", "{{0,0},{10,10}}", false, "{0,0}", "{10,10}");
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;  // part of the message
    };
    // The cases run from the document's outer shape through single frames and their strings to
    // ranges and the format number. For the bounds, x 120 plus width 10 ends at 130, past 128. The
    // turned frame ends at 100 + 60 = 160, though upright it would end at 110.
    const Case cases[] = {
        {"not xml", "PNG\x89 garbage", "property list"},
        {"not a plist", "<root><dict/></root>", "property list"},
        {"array at the top", "<plist><array/></plist>", "dictionary"},
        {"missing frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no frames"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>", "no frames"},
        {"frame not a dict", sheet(good + "<key>bad.png</key><string>x</string>"), "bad.png"},
        {"missing rect",
         sheet(good + "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>"), "bad.png"},
        {"bad rect string", sheet(good + frameEntry("bad.png", "{{0,0},{10}}", false, "{0,0}", "{10,10}")),
         "bad.png"},
        {"rect is a number",
         sheet(good + "<key>bad.png</key><dict><key>frame</key><integer>3</integer></dict>"), "bad.png"},
        {"bad offset", sheet(good + frameEntry("bad.png", "{{0,0},{4,4}}", false, "{0;0}", "{4,4}")),
         "offset"},
        {"negative size", sheet(frameEntry("bad.png", "{{0,0},{-4,4}}", false, "{0,0}", "{4,4}")),
         "negative"},
        {"negative source size", sheet(frameEntry("bad.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,-4}")),
         "negative"},
        {"outside the texture", sheet(frameEntry("bad.png", "{{120,0},{10,10}}", false, "{0,0}", "{10,10}")),
         "outside"},
        {"negative origin", sheet(frameEntry("bad.png", "{{-1,0},{10,10}}", false, "{0,0}", "{10,10}")),
         "outside"},
        // Upright it would fit; turned it is 60 wide at x=100 in a 128 wide texture.
        {"rotated outside", sheet(frameEntry("bad.png", "{{100,0},{10,60}}", true, "{0,0}", "{10,60}")),
         "outside"},
        {"unknown format",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key>"
         "<integer>7</integer></dict></dict></plist>",
         "format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Output and message are new for each case, so neither the marker nor an earlier error
        // text can carry over and hide a failure.
        SpriteSheetData data;
        data.textureFileName = "untouched";
        std::string error;
        EXPECT_FALSE(parseSpriteSheet(c.xml, data, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(data.textureFileName, "untouched");
    }
}

// Format 0 spells its numbers as <real>, which reads nan and inf too; a NaN rectangle passed
// every range check (its comparisons are all false) and reached the cache.
TEST(SpriteSheetTest, Format0NumbersThatAreNotFiniteAreRefused) {
    // A good frame, with one of its numbers replaced.
    const auto format0 = [](const std::string& key, const std::string& value) {
        // The same frame values as in the format 0 sheet of the test above, here all written as
        // real elements.
        const std::pair<std::string, std::string> numbers[] = {
            {"x", "4"},       {"y", "8"},       {"width", "16"},         {"height", "10"},
            {"offsetX", "1"}, {"offsetY", "0"}, {"originalWidth", "20"}, {"originalHeight", "10"}};
        std::string frame;
        // A key that matches none of the names replaces nothing and yields the good frame, so the
        // keys passed in must be spelled as in the table.
        for (const auto& [name, number] : numbers)
            frame += "<key>" + name + "</key><real>" + (name == key ? value : number) + "</real>";
        return "<plist><dict><key>texture</key><dict><key>width</key><integer>64</integer><key>height</key>"
               "<integer>64</integer></dict><key>frames</key><dict><key>a</key><dict>" +
               frame + "</dict></dict></dict></plist>";
    };
    SpriteSheetData data;
    std::string error;
    // Height is replaced by its own value, so this is the unmodified frame. It shows that the
    // refusals below come from the replaced number alone.
    ASSERT_TRUE(parseSpriteSheet(format0("height", "10"), data, &error)) << error;  // the fixture is good
    // One key each from the position, the size, the offset and the source size.
    for (const char* key : {"x", "width", "offsetY", "originalHeight"}) {
        // 1e300 is finite as a double but far above the largest float, about 3.4e38, and has to be
        // refused with the same message as the true infinities.
        for (const char* value : {"nan", "-inf", "1e300"}) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            EXPECT_FALSE(parseSpriteSheet(format0(key, value), data, &error));
            EXPECT_NE(error.find("not finite"), std::string::npos) << error;
        }
    }
    // A texture size that is not finite says nothing, as a negative one does.
    const std::string infiniteTexture = "<plist><dict><key>texture</key><dict><key>width</key><real>inf</real>"
                                        "<key>height</key><integer>64</integer></dict><key>frames</key><dict>"
                                        "</dict></dict></plist>";
    ASSERT_TRUE(parseSpriteSheet(infiniteTexture, data, &error)) << error;
    // The earlier good parse left 64 by 64 here, so the zero was written by this one. One bad
    // dimension discards both, although the height of 64 is valid by itself.
    EXPECT_EQ(data.textureSize, Size::ZERO);
}

TEST(SpriteSheetTest, WithoutATextureSizeOnlyTheOriginIsChecked) {
    SpriteSheetData data;
    std::string error;
    // There is no metadata here, so neither a format nor a size, yet the frame uses a rectangle
    // string and not separate numbers. The parser has to accept that mix.
    const std::string noSize = "<plist><dict><key>frames</key><dict>" +
                               frameEntry("far.png", "{{5000,5000},{10,10}}", false, "{0,0}", "{10,10}") +
                               "</dict></dict></plist>";
    EXPECT_TRUE(parseSpriteSheet(noSize, data, &error)) << error;
    // Zero stands for an unknown size, not an empty texture: the frame reaches to 5010 and is
    // still accepted, because there is no edge to compare it with.
    EXPECT_EQ(data.textureSize, Size::ZERO);
}

}  // namespace
}  // namespace engine
