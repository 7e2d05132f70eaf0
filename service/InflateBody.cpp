/*
 * Inflates through a fixed 16 KiB buffer and gives bytes only for one complete gzip stream with
 * nothing after it.
 */
#include "service/InflateBody.h"

#include <zlib.h>

namespace service {

Inflated inflateGzip(const std::string& body, size_t cap) {
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib take the gzip wrapper only.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    std::string out;
    char chunk[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - stream.avail_out);
        // Checked after each chunk, so the text never outgrows the cap by more than 16384 bytes.
        if (out.size() > cap) {
            inflateEnd(&stream);
            return {std::nullopt, true};
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
    }
    // Bytes left after the stream's end make the body not whole.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) return {};
    return {std::move(out), false};
}

}  // namespace service
