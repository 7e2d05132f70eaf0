// A Range header as the service reads it for a file: whatever the client sends, each range read
// has a bound and its ends in order, and the span sent of one that lies inside the file stays in it.
//
// Input: the header's value, e.g. "bytes=0-9, -500".
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "service/ByteRanges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto ranges = service::parseByteRanges(fuzz::textOf(data, size));
    if (ranges.size() > 16) std::abort();
    const uint64_t fileSize = 1000 + size;
    for (const auto& [first, last] : ranges) {
        if (first < 0 && last < 0) std::abort();
        if (first >= 0 && last >= 0 && last < first) std::abort();
        // What StaticFiles serves on its own: a suffix of a file with bytes, or a start inside it.
        const bool inside = first < 0 ? last > 0
                                      : static_cast<uint64_t>(first) < fileSize &&
                                            (last < 0 || static_cast<uint64_t>(last) < fileSize);
        if (!inside) continue;
        const auto [from, to] = service::byteSpanOf({first, last}, fileSize);
        if (from > to || to >= fileSize) std::abort();
    }
    return 0;
}
