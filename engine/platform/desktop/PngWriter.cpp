/*
 * Writes an image's RGBA pixels to a PNG file through libpng's simplified API, logging the reason
 * and returning false on failure.
 */
#include "engine/platform/PngWriter.h"

#include <png.h>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

bool savePng(const Image& image, const std::string& path) {
    // Checked before the casts below, which would turn a negative side into a huge unsigned one.
    if (image.width() <= 0 || image.height() <= 0) {
        log("png: nothing to write to %s", path.c_str());
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.data(), 0, nullptr)) {
        log("png: cannot write %s: %s", path.c_str(), png.message);
        return false;
    }
    return true;
}

}  // namespace engine
