#pragma once
// The inventory: every picture, sheet frame and sound the game names, with where it goes, its size
// and what makes it. The generator, the contact sheet and the tests all read it from here.

#include "Canvas.h"
#include "Synth.h"

#include <string>
#include <vector>

namespace assetgen {

using DrawFn = void (*)(Canvas&, int);
using SynthFn = Samples (*)();

// The game's resource search folders, then the program's icons (the desktop and browser shells load them).
inline const std::vector<std::string> RESOURCE_FOLDERS = {"allImages", "background", "texture", "common", "sound", "fonts",
                                                          "icons"};
// Sprite sheets (their .plist and .png) live in this folder.
inline const std::string SHEET_FOLDER = "texture";

struct PictureItem {
    std::string name;    // file or frame name, e.g. "egg1.png"
    std::string folder;  // folder of a plain file; empty for a frame
    std::string sheet;   // sheet of a frame without extension, e.g. "eggs"; empty for a plain file
    int width = 0;       // pixels
    int height = 0;
    DrawFn draw = nullptr;
    int argument = 0;    // passed to draw: the colour, frame, level or variant

    bool isFrame() const { return !sheet.empty(); }
};

struct SoundItem {
    std::string name;
    SynthFn synth = nullptr;
    double maxSeconds = 1.5;
};

// Expanded, in table order: a frame's position within its sheet follows this order.
const std::vector<PictureItem>& pictureInventory();
// Sheet names in the order the game loads them.
const std::vector<std::string>& sheetInventory();
const std::vector<SoundItem>& soundInventory();
// Font names the game asks for; the engine maps them to installed fonts, so none are written.
const std::vector<std::string>& fontInventory();

}  // namespace assetgen
