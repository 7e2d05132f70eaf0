#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Vec2.h"

namespace engine {

// One picture of a sheet, in the sheet's own terms (pixels).
struct SpriteSheetFrame {
    std::string name;
    // x,y: top-left corner in the texture (top-left origin); w,h: the sprite's size. A rotated
    // frame is stored turned 90° and so occupies h x w pixels of the texture.
    Rect rectInPixels;
    bool rotated = false;
    // Centre of the trimmed pixels relative to the centre of the untrimmed picture, y up.
    Vec2 offsetInPixels;
    Size sourceSizeInPixels;
    // Where the trimmed pixels sit inside the untrimmed picture, top-left origin.
    Rect sourceColorRect;
};

struct SpriteSheetData {
    std::vector<SpriteSheetFrame> frames;  // in the sheet's order
    std::string textureFileName;           // "" when the sheet names none
    Size textureSize;                      // zero when the sheet does not say
    int format = 0;
};

// Reads an XML plist sheet (formats 0 to 3). False with a message in `error` (when given) for a
// sheet that is no plist, has no frames, or has a frame whose rectangle is missing, garbled,
// negative or outside the texture.
[[nodiscard]] bool parseSpriteSheet(std::string_view xml, SpriteSheetData& out, std::string* error);

// The pixels a frame occupies in its texture: its rect, turned when it is rotated.
Rect occupiedRectInTexture(const SpriteSheetFrame& frame);

}  // namespace engine
