/*
 * Turns a property list into a texture name, a texture size and a list of checked frames. The
 * metadata is read first, because the format decides which keys a frame is read with and the
 * texture size bounds its rectangle. Each frame then goes through the reader for its format, gets
 * defaults for what it leaves out, and is checked before it joins the list. The first failure
 * stops the reading, and the caller's output is written only after complete success.
 */
#include "engine/resource/SpriteSheet.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/resource/Plist.h"

namespace engine {
namespace {

// Per-format names of the frame keys; format 0 spells numbers out and is read separately.
struct FrameKeys {
    const char* rect;
    const char* rotated;
    const char* offset;
    const char* sourceSize;
    // Null where the format has no such key; it must be tested before a lookup.
    const char* sourceColorRect;
};
constexpr FrameKeys KEYS_1_2{"frame", "rotated", "offset", "sourceSize", "sourceColorRect"};
constexpr FrameKeys KEYS_3{"textureRect", "textureRotated", "spriteOffset", "spriteSourceSize", nullptr};

// Serves one read: the format and texture size found in the metadata stay in the output and steer
// every frame after it.
class SheetReader {
  public:
    SheetReader(SpriteSheetData& out, std::string* error) : _out(out), _error(error) {}

    bool read(std::string_view xml) {
        std::string plistError;
        std::optional<PlistValue> root = parsePlist(xml, &plistError);
        if (!root) return fail("not a property list: " + plistError);
        const PlistDict* top = root->asDict();
        if (!top) return fail("the property list is no dictionary");
        // Has to precede the frames: keysFor needs the format and checkFrame the texture size.
        if (!readMetadata(*top)) return false;
        const PlistValue* frames = top->find("frames");
        if (!frames || !frames->asDict()) return fail("no frames");
        const PlistDict& frameDict = *frames->asDict();
        // Walks by index to keep the sheet's order. An empty dictionary is accepted and gives a
        // sheet without frames.
        for (size_t i = 0; i < frameDict.size(); ++i) {
            if (!readFrame(frameDict.keyAt(i), frameDict.valueAt(i))) return false;
        }
        return true;
    }

  private:
    // Returns false so that a caller can report and leave in one statement. The message is dropped
    // when no error string was given.
    bool fail(std::string message) {
        if (_error) *_error = std::move(message);
        return false;
    }

    bool readMetadata(const PlistDict& top) {
        const PlistValue* metadataValue = top.find("metadata");
        const PlistDict* metadata = metadataValue ? metadataValue->asDict() : nullptr;
        if (!metadata) return readFormat0Texture(top);
        if (const PlistValue* format = metadata->find("format")) {
            const int64_t* number = format->asInteger();
            // A format that is present must be an integer from 0 to 3. One that is absent is no
            // error; the frames' keys then decide.
            if (!number || *number < 0 || *number > 3) return fail("unsupported format");
            _out.format = static_cast<int>(*number);
            _formatGiven = true;
        }
        // The first name that is not empty wins, so realTextureFileName counts only when
        // textureFileName is missing, empty or no string.
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            const PlistValue* name = metadata->find(key);
            if (name && name->asString() && _out.textureFileName.empty())
                _out.textureFileName = *name->asString();
        }
        if (const PlistValue* size = metadata->find("size")) {
            std::optional<Size> parsed = size->asString() ? parsePlistSize(*size->asString()) : std::nullopt;
            // Unlike a missing size, a garbled or negative one refuses the sheet.
            if (!parsed || parsed->width < 0 || parsed->height < 0)
                return fail("bad texture size in metadata");
            _out.textureSize = *parsed;
        }
        return true;
    }

    // Format 0 keeps the texture's size in a "texture" dictionary of numbers.
    bool readFormat0Texture(const PlistDict& top) {
        const PlistValue* texture = top.find("texture");
        // Without this dictionary the size stays zero, which checkFrame takes as unknown.
        if (!texture || !texture->asDict()) return true;
        std::optional<double> width = numberIn(*texture->asDict(), "width");
        std::optional<double> height = numberIn(*texture->asDict(), "height");
        // Unusable numbers are passed over, not reported, and the size stays unknown.
        if (width && height && *width >= 0 && *height >= 0 && isFiniteFloat(*width) && isFiniteFloat(*height)) {
            _out.textureSize = {static_cast<float>(*width), static_cast<float>(*height)};
        }
        return true;
    }

    // Empty both for a missing key and for a value that is no number.
    static std::optional<double> numberIn(const PlistDict& dict, const char* key) {
        const PlistValue* value = dict.find(key);
        return value ? value->asNumber() : std::nullopt;
    }

    // <real> also spells nan and inf, and a double may not fit a float.
    static bool isFiniteFloat(double number) { return std::isfinite(static_cast<float>(number)); }

    bool readFrame(const std::string& name, const PlistValue& value) {
        const PlistDict* dict = value.asDict();
        if (!dict) return fail("frame " + name + " is no dictionary");
        SpriteSheetFrame frame;
        frame.name = name;
        const FrameKeys* keys = keysFor(*dict);
        // Either reader fills in the whole frame, so the checks that follow are the same for all
        // formats.
        const bool parsed = keys ? readStringFrame(*dict, *keys, frame) : readFormat0Frame(*dict, frame);
        if (!parsed) return false;
        if (!checkFrame(frame)) return false;
        _out.frames.push_back(std::move(frame));
        return true;
    }

    // Null for format 0. Sheets without metadata say nothing of their format: the keys tell.
    const FrameKeys* keysFor(const PlistDict& frame) const {
        // A stated format wins over the keys. Otherwise a frame with "textureRect" is read as 3,
        // one with "frame" as 2, and one with neither as 0, where it still needs x, y, width and
        // height. The choice is made per frame.
        const int format = _formatGiven                ? _out.format
                           : frame.find(KEYS_3.rect)   ? 3
                           : frame.find(KEYS_1_2.rect) ? 2
                                                       : 0;
        if (format == 0) return nullptr;
        return format == 3 ? &KEYS_3 : &KEYS_1_2;
    }

    static constexpr const char* FORMAT_0_NUMBERS[] = {"x",       "y",       "width",         "height",
                                                       "offsetX", "offsetY", "originalWidth", "originalHeight"};

    bool readFormat0Frame(const PlistDict& dict, SpriteSheetFrame& frame) {
        // A NaN would pass every range check that follows: its comparisons are all false.
        for (const char* key : FORMAT_0_NUMBERS) {
            // Absent numbers pass here; which of them are required is decided below.
            std::optional<double> number = numberIn(dict, key);
            if (number && !isFiniteFloat(*number)) return fail("frame " + frame.name + ": " + key + " is not finite");
        }
        std::optional<double> x = numberIn(dict, "x"), y = numberIn(dict, "y");
        std::optional<double> w = numberIn(dict, "width"), h = numberIn(dict, "height");
        if (!x || !y || !w || !h) return fail("frame " + frame.name + " has no rectangle");
        frame.rectInPixels = {static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*w),
                              static_cast<float>(*h)};
        frame.offsetInPixels = {static_cast<float>(numberIn(dict, "offsetX").value_or(0)),
                                static_cast<float>(numberIn(dict, "offsetY").value_or(0))};
        std::optional<double> sourceW = numberIn(dict, "originalWidth"),
                              sourceH = numberIn(dict, "originalHeight");
        // Both numbers are needed. With only one, the picture counts as untrimmed and takes the
        // rectangle's size.
        frame.sourceSizeInPixels = sourceW && sourceH
                                       ? Size{static_cast<float>(*sourceW), static_cast<float>(*sourceH)}
                                       : frame.rectInPixels.size;
        frame.sourceColorRect = colorRectFromOffset(frame);
        return true;
    }

    // The order matters: the colour rectangle is derived from the size, offset and source size, so
    // those are settled first.
    bool readStringFrame(const PlistDict& dict, const FrameKeys& keys, SpriteSheetFrame& frame) {
        const std::optional<Rect> rect = rectIn(dict, keys.rect);
        if (!rect) return fail("frame " + frame.name + " has a missing or garbled rectangle");
        frame.rectInPixels = *rect;
        if (const PlistValue* rotated = dict.find(keys.rotated)) {
            // asBool() gives a pointer, so this tests for the type; a stored false passes and is
            // read below.
            if (!rotated->asBool()) return fail("frame " + frame.name + ": rotation is no boolean");
            frame.rotated = *rotated->asBool();
        }
        if (!readOptionalPoint(dict, keys.offset, frame.offsetInPixels, frame.name)) return false;
        // Stands when the sheet gives no source size: the picture is then taken as untrimmed.
        frame.sourceSizeInPixels = frame.rectInPixels.size;
        if (const PlistValue* source = dict.find(keys.sourceSize)) {
            std::optional<Size> size =
                source->asString() ? parsePlistSize(*source->asString()) : std::nullopt;
            if (!size) return fail("frame " + frame.name + " has a garbled source size");
            frame.sourceSizeInPixels = *size;
        }
        frame.sourceColorRect = colorRectFromOffset(frame);
        // The lookup comes first because rectIn returns nothing for a missing key and for a
        // garbled value alike. Missing keeps the derived rectangle; garbled refuses the frame.
        if (keys.sourceColorRect && dict.find(keys.sourceColorRect)) {
            std::optional<Rect> colorRect = rectIn(dict, keys.sourceColorRect);
            if (!colorRect) return fail("frame " + frame.name + " has a garbled source colour rectangle");
            frame.sourceColorRect = *colorRect;
        }
        return true;
    }

    static std::optional<Rect> rectIn(const PlistDict& dict, const char* key) {
        const PlistValue* value = dict.find(key);
        if (!value || !value->asString()) return std::nullopt;
        return parsePlistRect(*value->asString());
    }

    // A missing key is success and leaves the point as it was; only a value that is there and
    // cannot be parsed fails.
    bool readOptionalPoint(const PlistDict& dict, const char* key, Vec2& point,
                           const std::string& frameName) {
        const PlistValue* value = dict.find(key);
        if (!value) return true;
        std::optional<Vec2> parsed = value->asString() ? parsePlistPoint(*value->asString()) : std::nullopt;
        if (!parsed) return fail("frame " + frameName + " has a garbled offset");
        point = *parsed;
        return true;
    }

    // The offset is y-up from the centre; the colour rect is top-left based.
    static Rect colorRectFromOffset(const SpriteSheetFrame& frame) {
        const Size& size = frame.rectInPixels.size;
        const Size& source = frame.sourceSizeInPixels;
        // A 60 x 40 frame in a 100 x 80 picture with offset (10, 5) starts at x (100 - 60) / 2 +
        // 10 = 30 and y (80 - 40) / 2 - 5 = 15. The y offset is subtracted because the axis flips.
        return {(source.width - size.width) / 2 + frame.offsetInPixels.x,
                (source.height - size.height) / 2 - frame.offsetInPixels.y, size.width, size.height};
    }

    bool checkFrame(const SpriteSheetFrame& frame) {
        const Size& size = frame.rectInPixels.size;
        const Size& source = frame.sourceSizeInPixels;
        // Comes before the bounds, since a negative width would pull the right edge inward and let
        // the frame pass them.
        if (size.width < 0 || size.height < 0 || source.width < 0 || source.height < 0) {
            return fail("frame " + frame.name + " has a negative size");
        }
        const Rect occupied = occupiedRectInTexture(frame);
        // The right and bottom limits apply only when both dimensions are known; the left and top
        // ones always do. Touching the edge is allowed: a frame ending at 128 fits a texture 128
        // wide.
        const bool knownTexture = _out.textureSize.width > 0 && _out.textureSize.height > 0;
        const bool outside = occupied.getMinX() < 0 || occupied.getMinY() < 0 ||
                             (knownTexture && (occupied.getMaxX() > _out.textureSize.width ||
                                               occupied.getMaxY() > _out.textureSize.height));
        if (outside) return fail("frame " + frame.name + " lies outside the texture");
        return true;
    }

    SpriteSheetData& _out;
    std::string* _error;
    // Tells a stated format 0 from the default 0 of a sheet that names none.
    bool _formatGiven = false;
};

}  // namespace

Rect occupiedRectInTexture(const SpriteSheetFrame& frame) {
    const Rect& rect = frame.rectInPixels;
    if (!frame.rotated) return rect;
    // The corner stays and only the sides swap: 30 x 50 at (10, 20), rotated, covers 50 x 30 from
    // the same point.
    return {rect.origin.x, rect.origin.y, rect.size.height, rect.size.width};
}

bool parseSpriteSheet(std::string_view xml, SpriteSheetData& out, std::string* error) {
    // Parsed into a local, so a failure partway leaves `out` untouched.
    SpriteSheetData data;
    if (!SheetReader(data, error).read(xml)) return false;
    out = std::move(data);
    return true;
}

}  // namespace engine
