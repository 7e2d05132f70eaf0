#include "engine/platform/ImageDecoder.h"

#include <png.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/ImageDecoderHeader.h"
#include "engine/platform/webp/WebpPicture.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// The decoder allocates the whole picture before it reads a pixel, so a few bytes that declare a
// huge one would cost gigabytes: the header's size is checked first.
bool withinLimits(unsigned width, unsigned height) {
    constexpr auto side = static_cast<unsigned>(MAX_DECODED_SIDE);
    return width > 0 && height > 0 && width <= side && height <= side &&
           uint64_t{width} * height <= static_cast<uint64_t>(MAX_DECODED_PIXELS);
}

bool decodePng(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_RGBA;
    if (!withinLimits(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// libjpeg reports a fatal error by calling back, never returning: the callback jumps out.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

[[noreturn]] void leaveJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1); }

void ignoreJpegMessage(j_common_ptr) {}

// Only plain data lives between the jump's setting and the jump, as longjmp requires.
bool decodeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveJpeg;
    errors.manager.output_message = ignoreJpegMessage;
    if (setjmp(errors.exit)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    if (!withinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
    rgba.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool decodePicture(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    // Only the formats the game and the browser edition's resources use, each by its own decoder,
    // told by its signature.
    const std::optional<PictureHeader> header = readPictureHeader(data, size);
    if (!header || !fitsDecodeLimits(*header)) return false;
    switch (header->format) {
        case PictureFormat::Png:
            return decodePng(data, size, width, height, rgba);
        case PictureFormat::Jpeg:
            return decodeJpeg(data, size, width, height, rgba);
        case PictureFormat::Webp:
            return webp::decodeRgba(data, size, *header, width, height, rgba);
    }
    return false;
}

void installImageDecoder() { Image::setDecoder(&decodePicture); }

}  // namespace engine
