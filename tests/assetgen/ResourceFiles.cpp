/*
 * Reads the built resources back for the tests: PNG files through cairo, and sprite sheets through
 * the engine's own parser, so a sheet is judged as the engine reads it. A sheet's text goes from
 * loadSheet to parseSheet, which copies the parsed data into the tests' plain integer fields.
 * loadAllSheets does this for each resource folder and keys the results by file name. The
 * functions hold no state between calls, and failures come back as an empty optional, false or a
 * shorter result.
 */
#include "ResourceFiles.h"

#include "Inventory.h"
#include "engine/resource/SpriteSheet.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen_test {

namespace fs = std::filesystem;

std::string resourcesDir() { return ASSETGEN_RESOURCES_DIR; }
std::string fixturePath(const std::string& name) { return std::string(ASSETGEN_FIXTURE_DIR) + "/" + name; }

std::optional<ImageSize> pngSize(const std::string& path) {
    // On failure cairo returns an error surface rather than null, so the status has to be asked
    // and the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::optional<ImageSize> size;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        size = ImageSize{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

std::optional<Pixels> loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::nullopt;
    }
    Pixels p;
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    // The result is packed without padding, while cairo's rows are a stride apart that may exceed
    // width * 4; the two offsets below differ for that reason.
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t v;
            // Copied as a whole word because cairo stores a pixel in native byte order, with alpha
            // in the top byte; the shifts then work on either endianness.
            std::memcpy(&v, data + static_cast<size_t>(y) * stride + x * 4, 4);
            unsigned a = v >> 24, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            unsigned char* out = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            // Cairo's colours are premultiplied by alpha, and this undoes it: 0x80400000 has a =
            // 128 and r = 64, giving 64 * 255 / 128 = 127. A fully transparent pixel becomes black
            // instead of dividing by zero.
            out[0] = static_cast<unsigned char>(a ? r * 255 / a : 0);
            out[1] = static_cast<unsigned char>(a ? g * 255 / a : 0);
            out[2] = static_cast<unsigned char>(a ? b * 255 / a : 0);
            out[3] = static_cast<unsigned char>(a);
        }
    cairo_surface_destroy(s);
    return p;
}

// Leaves `out` untouched when parsing fails. On success the frames are added to those already in
// `out`, so callers pass a fresh Sheet.
bool parseSheet(const std::string& xml, Sheet& out, std::string* error) {
    engine::SpriteSheetData data;
    if (!engine::parseSpriteSheet(xml, data, error)) return false;
    out.format = data.format;
    out.textureFileName = data.textureFileName;
    out.width = static_cast<int>(data.textureSize.width);
    out.height = static_cast<int>(data.textureSize.height);
    for (const engine::SpriteSheetFrame& f : data.frames) {
        SheetFrame frame;
        frame.x = static_cast<int>(f.rectInPixels.origin.x);
        frame.y = static_cast<int>(f.rectInPixels.origin.y);
        frame.width = static_cast<int>(f.rectInPixels.size.width);
        frame.height = static_cast<int>(f.rectInPixels.size.height);
        frame.rotated = f.rotated;
        frame.offsetX = f.offsetInPixels.x;
        frame.offsetY = f.offsetInPixels.y;
        frame.sourceWidth = static_cast<int>(f.sourceSizeInPixels.width);
        frame.sourceHeight = static_cast<int>(f.sourceSizeInPixels.height);
        frame.colorX = static_cast<int>(f.sourceColorRect.origin.x);
        frame.colorY = static_cast<int>(f.sourceColorRect.origin.y);
        frame.colorWidth = static_cast<int>(f.sourceColorRect.size.width);
        frame.colorHeight = static_cast<int>(f.sourceColorRect.size.height);
        // A name given twice appears twice in `order`, while `frames` keeps only the last one;
        // comparing their sizes would reveal it.
        out.order.push_back(f.name);
        out.frames[f.name] = frame;
    }
    return true;
}

bool loadSheet(const std::string& path, Sheet& out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        // `error` may be null for callers that only need the result.
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseSheet(text.str(), out, error);
}

std::map<std::string, Sheet> loadAllSheets() {
    std::map<std::string, Sheet> sheets;
    for (const std::string& folder : assetgen::RESOURCE_FOLDERS) {
        fs::path dir = fs::path(resourcesDir()) / folder;
        // A folder that is not there is skipped, since directory_iterator would throw on it.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".plist") continue;
            Sheet sheet;
            // A sheet that does not parse is left out without a message, so tests notice it by its
            // missing key. Of two sheets with the same file name, the one read later wins.
            if (loadSheet(entry.path().string(), sheet, nullptr)) sheets[entry.path().filename().string()] = sheet;
        }
    }
    return sheets;
}

// A file that cannot be opened gives an empty list, so callers check the count.
std::vector<std::string> readNameList(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Tested after the trimming, so a line of spaces counts as empty. Only a "#" in the first
        // column starts a comment; after a leading space it is part of a name.
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line);
    }
    return names;
}

}  // namespace assetgen_test
