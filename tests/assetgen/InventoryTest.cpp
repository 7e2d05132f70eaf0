// Every picture of the inventory, and every name the game uses, is there after a build.

#include "Inventory.h"
#include "ResourceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen_test;

namespace {

// Tries the name under each resource folder in turn, so the caller learns that it exists but not
// where.
bool existsAsFile(const std::string& name) {
    for (const std::string& folder : assetgen::RESOURCE_FOLDERS)
        if (fs::is_regular_file(fs::path(resourcesDir()) / folder / name)) return true;
    return false;
}

// Looks through the frame names of the sheets that loadAllSheets could read; the sheet's own file
// name plays no part.
bool existsAsFrame(const std::map<std::string, Sheet>& sheets, const std::string& name) {
    for (const auto& [file, sheet] : sheets)
        if (sheet.frames.count(name)) return true;
    return false;
}

}  // namespace

TEST(Inventory, PlainPicturesExistWithTheirTableSize) {
    for (const assetgen::PictureItem& item : assetgen::pictureInventory()) {
        if (item.isFrame()) continue;
        const std::string path = (fs::path(resourcesDir()) / item.folder / item.name).string();
        auto size = pngSize(path);
        // Stops the test at the first missing picture, since the size is dereferenced below; wrong
        // sizes are only noted, so one run lists them together.
        ASSERT_TRUE(size) << path << " is missing or not a PNG";
        EXPECT_EQ(size->width, item.width) << item.name;
        EXPECT_EQ(size->height, item.height) << item.name;
    }
}

TEST(Inventory, FramesExistInTheirSheetWithTheirTableSize) {
    const auto sheets = loadAllSheets();
    for (const assetgen::PictureItem& item : assetgen::pictureInventory()) {
        if (!item.isFrame()) continue;
        // The map's keys are file names with their extension, hence the ".plist". A sheet that
        // failed to parse is absent from the map and is reported as missing too.
        auto sheet = sheets.find(item.sheet + ".plist");
        ASSERT_NE(sheet, sheets.end()) << item.sheet << ".plist is missing";
        auto frame = sheet->second.frames.find(item.name);
        ASSERT_NE(frame, sheet->second.frames.end()) << item.name << " is not in " << item.sheet;
        EXPECT_EQ(frame->second.width, item.width) << item.name;
        EXPECT_EQ(frame->second.height, item.height) << item.name;
    }
}

TEST(Inventory, NamesAreUniqueWithinTheirPlace) {
    std::set<std::string> seen;
    for (const assetgen::PictureItem& item : assetgen::pictureInventory()) {
        // The prefix keeps sheets and folders apart: a frame "a.png" in sheet "s" and a plain
        // "a.png" in folder "s" give different keys and may both exist.
        std::string place = item.isFrame() ? "sheet:" + item.sheet : "folder:" + item.folder;
        // insert reports false in its second member when the key is already there, which marks the
        // later of two equal entries.
        EXPECT_TRUE(seen.insert(place + "/" + item.name).second) << item.name << " twice in " << place;
    }
}

TEST(Inventory, SheetsTheGameLoadsExistNextToTheirTexture) {
    for (const std::string& sheet : assetgen::sheetInventory()) {
        const fs::path dir = fs::path(resourcesDir()) / assetgen::SHEET_FOLDER;
        EXPECT_TRUE(fs::is_regular_file(dir / (sheet + ".plist"))) << sheet;
        EXPECT_TRUE(fs::is_regular_file(dir / (sheet + ".png"))) << sheet;
    }
}

// The game's own checklist: a picture may be a plain file or a frame of any sheet; fonts are mapped
// by the engine and are not files here.
TEST(Inventory, EveryNameTheGameUsesIsAFileOrAFrame) {
    const auto names = readNameList(fixturePath("resources.txt"));
    // readNameList gives an empty list for a file it cannot open, and the loop below would then
    // pass without checking a name.
    ASSERT_GT(names.size(), 150u) << "the checklist fixture did not load";
    const auto sheets = loadAllSheets();
    for (const std::string& name : names) {
        // The length test comes first because size() - 4 would wrap around for a name shorter than
        // four characters.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".ttf") continue;
        EXPECT_TRUE(existsAsFile(name) || existsAsFrame(sheets, name)) << name << " is neither a file nor a frame";
    }
}

TEST(Inventory, FontFolderHoldsNoFontFiles) {
    const fs::path fonts = fs::path(resourcesDir()) / "fonts";
    // Must hold before the loop, as directory_iterator throws on a folder that does not exist.
    ASSERT_TRUE(fs::is_directory(fonts));
    for (const auto& entry : fs::directory_iterator(fonts))
        EXPECT_NE(entry.path().extension(), ".ttf") << entry.path();
}

// The desktop's icon theme and the browser page take the icon at these sizes; each must show a
// solid picture, not a transparent square.
TEST(Inventory, ProgramIconIsDrawnOpaqueAtEverySize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 192, 256, 512}) {
        const std::string name = "ovivolley-" + std::to_string(size) + ".png";
        auto icon = loadPng((fs::path(resourcesDir()) / "icons" / name).string());
        ASSERT_TRUE(icon) << name << " is missing or not a PNG";
        EXPECT_EQ(icon->width, size) << name;
        EXPECT_EQ(icon->height, size) << name;
        // Counts only pixels with full alpha, so half-transparent edges do not help an icon to
        // pass.
        int opaque = 0;
        for (int y = 0; y < icon->height; ++y)
            for (int x = 0; x < icon->width; ++x) opaque += icon->at(x, y)[3] == 255;
        // More than three quarters must be opaque: at size 16 the bound is 16 * 16 * 3 / 4 = 192,
        // so at least 193 of the 256 pixels.
        EXPECT_GT(opaque, size * size * 3 / 4) << name << " is mostly transparent";
        EXPECT_EQ(icon->at(size / 2, size / 2)[3], 255) << name << " has a hole in the middle";
    }
}

// A launcher may crop the maskable icon to any shape holding the middle circle of 80 % of its
// side: outside that circle there is only the sky, which runs to every edge and corner (a
// vertical gradient, so each row outside the circle is one colour); the eggs are inside it.
TEST(Inventory, MaskableIconKeepsItsArtInsideTheSafeCircle) {
    auto icon = loadPng((fs::path(resourcesDir()) / "icons" / "ovivolley-maskable-512.png").string());
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 512);
    ASSERT_EQ(icon->height, 512);
    const double middle = 255.5, safe = 512 * 0.4;
    int artInside = 0;
    for (int y = 0; y < 512; ++y) {
        const auto edge = icon->at(0, y);
        for (int x = 0; x < 512; ++x) {
            const auto pixel = icon->at(x, y);
            ASSERT_EQ(pixel[3], 255) << x << "," << y << " is not opaque";
            int apart = 0;
            for (int channel = 0; channel < 3; ++channel)
                apart = std::max(apart, std::abs(pixel[channel] - edge[channel]));
            if (std::hypot(x - middle, y - middle) > safe)
                ASSERT_LE(apart, 2) << x << "," << y << " outside the safe circle is not the sky";
            else
                artInside += apart > 16;
        }
    }
    EXPECT_GT(artInside, 512 * 512 / 8) << "the eggs are missing";
}

TEST(Inventory, ContactSheetIsWritten) {
    auto size = pngSize((fs::path(resourcesDir()) / "contact_sheet.png").string());
    // An absent or unreadable PNG gives no size, and the lines below dereference it.
    ASSERT_TRUE(size);
    EXPECT_GT(size->width, 0);
    EXPECT_GT(size->height, 0);
}
