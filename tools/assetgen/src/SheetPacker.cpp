/*
 * Arranges named frames on one texture and writes the matching plist. packFrames sorts frame
 * indices by height, has packInWidth lay them out at several widths and keeps the smallest result;
 * sheetPlist then turns that layout into text. Positions count from the top left and exclude the
 * padding.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace assetgen {

namespace {

// Shelf packing in a fixed width: tallest frames first, left to right, then a new shelf.
SheetLayout packInWidth(const std::vector<FrameSize>& frames, const std::vector<size_t>& order, int width,
                        int padding) {
    SheetLayout layout;
    layout.width = width;
    layout.frames.resize(frames.size());
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        const FrameSize& f = frames[i];
        // A frame needs its own width plus padding on its right. At width 64 and padding 2, a
        // second 30-wide frame at x = 34 would need 66, so it starts a new shelf. The x > padding
        // test stops a too-wide frame from opening an empty shelf.
        if (x + f.width + padding > width && x > padding) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        // Stored under the original index, so the result keeps the caller's order although packing
        // follows height.
        layout.frames[i] = {f.name, x, y, f.width, f.height};
        x += f.width + padding;
        shelf = std::max(shelf, f.height);
    }
    layout.height = y + shelf + padding;
    return layout;
}

}  // namespace

SheetLayout packFrames(const std::vector<FrameSize>& frames, int padding) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The stable sort keeps equal heights in input order, so the same input gives the same sheet.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].height > frames[b].height; });
    int widest = 0;
    for (const FrameSize& f : frames) widest = std::max(widest, f.width);
    // Try power-of-two widths and keep the smallest texture; squarer wins a tie.
    SheetLayout best;
    long bestArea = -1;
    for (int width = 64; width <= 4096; width *= 2) {
        if (width < widest + 2 * padding) continue;
        SheetLayout layout = packInWidth(frames, order, width, padding);
        long area = long(layout.width) * layout.height;
        // For equal areas, 128 x 128 replaces 64 x 256, but 128 x 64 does not replace 64 x 128, as
        // neither is squarer.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::abs(layout.width - layout.height) < std::abs(best.width - best.height))) {
            best = std::move(layout);
            bestArea = area;
        }
    }
    // Reached only if the widest frame plus padding exceeds 4096; the sheet is then exactly wide
    // enough for it, and not a power of two.
    if (bestArea < 0) best = packInWidth(frames, order, widest + 2 * padding, padding);
    return best;
}

std::string sheetPlist(const SheetLayout& layout, std::string_view textureFileName) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const PlacedFrame& f : layout.frames) {
        // Frames are placed whole and unturned, hence the zero offset, the false rotation flag and
        // a source size equal to the frame size.
        out << "    <key>" << f.name << "</key>\n    <dict>\n"
            << "      <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.width << "," << f.height
            << "}}</string>\n"
            << "      <key>offset</key><string>{0,0}</string>\n"
            << "      <key>rotated</key><false/>\n"
            << "      <key>sourceColorRect</key><string>{{0,0},{" << f.width << "," << f.height << "}}</string>\n"
            << "      <key>sourceSize</key><string>{" << f.width << "," << f.height << "}</string>\n"
            << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>textureFileName</key><string>" << textureFileName << "</string>\n"
        << "    <key>size</key><string>{" << layout.width << "," << layout.height << "}</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace assetgen
