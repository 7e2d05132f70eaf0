#pragma once
// Packs frames into one texture and writes the sheet's XML property list.

#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct FrameSize {
    std::string name;
    int width = 0;
    int height = 0;
};

struct PlacedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels, top-left origin
};

struct SheetLayout {
    int width = 0, height = 0;
    std::vector<PlacedFrame> frames;  // in the order given to packFrames
};

// Every frame keeps at least `padding` clear pixels to its neighbours and to the edges, so texture
// filtering never bleeds one frame into another. Frames are neither rotated nor trimmed.
SheetLayout packFrames(const std::vector<FrameSize>& frames, int padding = 2);

std::string sheetPlist(const SheetLayout& layout, std::string_view textureFileName);

}  // namespace assetgen
