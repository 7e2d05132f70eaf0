#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/FontFace.h"

namespace engine {

// Open TrueType faces by file and pixel size, shared by all labels.
class FontLibrary {
public:
    static FontLibrary& shared();

    // Null (one log line per file and size) when the file is no usable font.
    const FontFace* font(const std::string& path, int pixelSize);
    void clear() { _fonts.clear(); }

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary() = default;

    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> _fonts;  // null: failed before
};

}  // namespace engine
