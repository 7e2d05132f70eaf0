// A replay file as a verifier receives it from anyone.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/replay/ReplayFile.h"

namespace {

// What the player and the verifier rely on for every replay that was read.
void checkReplay(const replay::Replay& r) {
    const replay::ReplayHeader& h = r.header;
    fuzz::require(h.seed >= 0 && h.seed < (int64_t{1} << 31));
    fuzz::require(h.mode == 0 || h.mode == 1);
    fuzz::require(h.skill >= 1 && h.skill <= 3);
    fuzz::require(h.frames >= 0 && h.frames <= replay::kMaxFrames);
    fuzz::require(h.screenWidth >= 200 && h.screenWidth <= 8192 && h.screenHeight >= 200 &&
                  h.screenHeight <= 8192);
    fuzz::require(h.pack.size() == 64);
    fuzz::require(h.enter >= 0 && h.enter <= h.frames);
    int64_t frame = 0;
    for (const replay::ReplayInput& in : r.inputs) {
        // In frame order, all before the end.
        fuzz::require(in.frame >= frame && in.frame <= h.frames);
        frame = in.frame;
        fuzz::require(in.finger >= 0 && in.finger <= replay::kMaxFinger);
        fuzz::require(in.x >= -replay::kMaxCoordinate && in.x <= replay::kMaxCoordinate);
        fuzz::require(in.y >= -replay::kMaxCoordinate && in.y <= replay::kMaxCoordinate);
        fuzz::require(in.eventId >= 0 && in.eventId <= replay::kMaxEventId);
        if (in.payload) fuzz::require(in.payload->size() <= replay::kMaxPayloadBytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::textOf(data, size);
    const replay::ReadResult read = replay::readReplay(text);
    if (!read.replay) {
        // Refused with a reason, and nothing half read.
        fuzz::require(!read.error.empty());
        return 0;
    }
    fuzz::require(read.error.empty());
    checkReplay(*read.replay);
    // What was read writes back to a file that reads back the same.
    const std::string again = replay::writeReplay(*read.replay);
    const replay::ReadResult reread = replay::readReplay(again);
    fuzz::require(reread.replay.has_value());
    fuzz::require(replay::writeReplay(*reread.replay) == again);
    return 0;
}
