#pragma once
// Reading back what the generator wrote: PNG sizes and pixels, sprite sheets, the list of names.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen_test {

std::string resourcesDir();
std::string fixturePath(const std::string& name);

struct ImageSize {
    int width = 0, height = 0;
};
std::optional<ImageSize> pngSize(const std::string& path);

// Unpremultiplied RGBA pixels, row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
std::optional<Pixels> loadPng(const std::string& path);

// A frame as the engine's sheet reader understands it, in texture pixels (top-left origin).
struct SheetFrame {
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    int sourceWidth = 0, sourceHeight = 0;
    int colorX = 0, colorY = 0, colorWidth = 0, colorHeight = 0;
};

struct Sheet {
    int format = 0;
    std::string textureFileName;
    int width = 0, height = 0;
    std::vector<std::string> order;
    std::map<std::string, SheetFrame> frames;
};

// Reads a sheet with the engine's own reader, so the tests accept exactly what the game accepts.
bool parseSheet(const std::string& xml, Sheet& out, std::string* error);
bool loadSheet(const std::string& path, Sheet& out, std::string* error);

// Every .plist under the game's resource folders, by file name.
std::map<std::string, Sheet> loadAllSheets();

// Non-comment, non-empty lines of a text file.
std::vector<std::string> readNameList(const std::string& path);

}  // namespace assetgen_test
