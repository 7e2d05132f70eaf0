// A replay's header line as the service reads it before any verifier sees the file: every field
// of its kind and in its range, or a refusal with one of two reasons; what follows the first
// line never changes the reading.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "service/ReplayHeader.h"

namespace {

constexpr int64_t kMaxFrames = 100000;

bool sameReading(const service::ReplayHeaderRead& a, const service::ReplayHeaderRead& b) {
    if (a.header.has_value() != b.header.has_value() || a.reason != b.reason) return false;
    if (!a.header) return true;
    const service::ReplayHeader &x = *a.header, &y = *b.header;
    return x.rules == y.rules && x.ticket == y.ticket && x.seed == y.seed && x.mode == y.mode &&
           x.skill == y.skill && x.claimed == y.claimed && x.frames == y.frames && x.name == y.name &&
           x.device == y.device && x.client == y.client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::textOf(data, size);
    const service::ReplayHeaderRead read = service::readReplayHeader(text, kMaxFrames);
    if (read.header) {
        const service::ReplayHeader& h = *read.header;
        fuzz::require(read.reason.empty());
        fuzz::require(h.mode >= 0 && h.mode <= 1 && h.skill >= 1 && h.skill <= 3);
        fuzz::require(h.seed >= 0 && h.seed <= INT32_MAX && h.rules >= 1 && h.claimed >= 0);
        fuzz::require(h.frames >= 1 && h.frames <= kMaxFrames);
    } else {
        fuzz::require(read.reason == "malformed" || read.reason == "too many frames");
    }
    const size_t end = text.find('\n');
    if (end != std::string::npos) {
        // The inputs are the verifier's to read: other lines after the header read the same.
        fuzz::require(
            sameReading(read, service::readReplayHeader(text.substr(0, end + 1) + "x 1\n", kMaxFrames)));
    }
    return 0;
}
