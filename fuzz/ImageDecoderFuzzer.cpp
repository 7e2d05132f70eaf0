// Picture bytes from the network or the resource pack, decoded as CompleteDownloadImage and the
// texture cache do: Image from memory through the platform's decoders (PNG, JPEG, WebP).
#include "engine/core/RefPtr.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/platform/ImageDecoderHeader.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    engine::installImageDecoder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::RefPtr<engine::Image> image = engine::make<engine::Image>();
    const std::optional<engine::PictureHeader> header = engine::readPictureHeader(data, size);
    if (!image->initWithImageData(data, size)) return 0;
    // Only a PNG, JPEG or WebP within the limits decodes, at the size its header declared (the
    // limits are checked on that size, so no bitstream of another size gets past them).
    fuzz::require(header && image->width() == static_cast<int>(header->width) &&
                  image->height() == static_cast<int>(header->height));
    fuzz::require(static_cast<long>(image->width()) * image->height() <= engine::MAX_DECODED_PIXELS);
    // A decoded picture is whole: every pixel the size promises is there.
    fuzz::require(image->dataSize() == static_cast<size_t>(image->width()) * image->height() * 4);
    (void)image->pixelAt(image->width() - 1, image->height() - 1);
    return 0;
}
