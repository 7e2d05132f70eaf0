// A plist sprite sheet, read into frames of a texture as the game's sheets are.
#include <cmath>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/resource/Plist.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/SpriteSheet.h"
#include "engine/scene/Sprite.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Sides of the blank sheet picture: 256 × 256 pixels of 4 bytes make a buffer of 262,144 bytes.
constexpr int kTextureSide = 256;

// Built on the first call and held by the static reference, so every input shares one texture and
// callers get a pointer they do not own.
engine::Texture* sheetTexture() {
    static engine::RefPtr<engine::Texture> texture = [] {
        const engine::RefPtr<engine::Image> image = engine::make<engine::Image>();
        const std::vector<uint8_t> pixels(static_cast<size_t>(kTextureSide) * kTextureSide * 4, 0xff);
        fuzz::require(image->initWithRawData(kTextureSide, kTextureSide, pixels));
        const engine::RefPtr<engine::Texture> made = engine::make<engine::Texture>();
        fuzz::require(made->initWithImage(image.get()));
        return made;
    }();
    return texture.get();
}

bool isFinite(const engine::Rect& rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

// What the cache and the sprites rely on for every frame a sheet was accepted with.
void checkFrames(const engine::SpriteSheetData& sheet) {
    for (const engine::SpriteSheetFrame& frame : sheet.frames) {
        const engine::Rect occupied = engine::occupiedRectInTexture(frame);
        fuzz::require(isFinite(frame.rectInPixels));
        fuzz::require(std::isfinite(frame.offsetInPixels.x) && std::isfinite(frame.offsetInPixels.y));
        fuzz::require(std::isfinite(frame.sourceSizeInPixels.width) && std::isfinite(frame.sourceSizeInPixels.height));
        // NaN compares false with everything, so a corner or size that comes out as NaN fails here
        // as well as a negative one.
        fuzz::require(occupied.getMinX() >= 0 && occupied.getMinY() >= 0);
        fuzz::require(occupied.size.width >= 0 && occupied.size.height >= 0);
    }
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml = fuzz::textOf(data, size);

    std::string error;
    (void)engine::parsePlist(xml, &error);
    // The geometry strings are short: the input itself stands for one.
    (void)engine::parsePlistRect(xml);
    (void)engine::parsePlistPoint(xml);

    engine::SpriteSheetData sheet;
    // A refused sheet ends the input here: the frame checks bind only what the parser accepted.
    if (!engine::parseSpriteSheet(xml, sheet, &error)) return 0;
    checkFrames(sheet);

    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    // The cache gets the raw text, not the sheet parsed above; that sheet only supplies the names
    // to look up.
    if (cache.addSpriteFramesWithData(xml, sheetTexture(), "fuzz.plist")) {
        for (const engine::SpriteSheetFrame& frame : sheet.frames) {
            if (engine::SpriteFrame* cached = cache.getSpriteFrameByName(frame.name)) {
                (void)engine::Sprite::createWithSpriteFrame(cached);
            }
        }
    }
    // The cache outlives the input, so it is emptied even when adding failed; otherwise frames of
    // one input could answer lookups of the next and a failure would not repeat from its input
    // alone.
    cache.removeAllSpriteFrames();
    fuzz::endOfFrame();
    return 0;
}
