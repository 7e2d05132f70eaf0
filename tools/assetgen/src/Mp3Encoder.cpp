/*
 * Runs the synthesiser's samples through LAME and leaves a mono MP3 of 96 kbit/s in the caller's
 * vector. The encoder is set up under a shared lock, while the encoding itself runs outside it, so
 * threads wait for each other just during set-up. On failure the result is false, error gets the
 * reason if it isn't null, and out must not be used.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <mutex>

namespace assetgen {

namespace {
// The encoder's table set-up in lame_init_params is not safe to run on two threads at once.
std::mutex& lameInitMutex() {
    static std::mutex m;
    return m;
}

struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
}  // namespace

bool encodeMp3(const Samples& samples, std::vector<std::uint8_t>& out, std::string* error) {
    std::unique_ptr<lame_global_flags, LameDeleter> lame;
    {
        std::lock_guard<std::mutex> lock(lameInitMutex());
        lame.reset(lame_init());
        if (!lame) {
            if (error) *error = "lame_init failed";
            return false;
        }
        lame_set_in_samplerate(lame.get(), SAMPLE_RATE);
        lame_set_out_samplerate(lame.get(), SAMPLE_RATE);
        lame_set_num_channels(lame.get(), 1);
        lame_set_mode(lame.get(), MONO);
        lame_set_brate(lame.get(), 96);
        lame_set_quality(lame.get(), 2);
        lame_set_bWriteVbrTag(lame.get(), 0);
        if (lame_init_params(lame.get()) < 0) {
            if (error) *error = "lame_init_params failed";
            return false;
        }
    }
    const int count = static_cast<int>(samples.size());
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush. 48000 samples give 74400 bytes.
    out.assign(static_cast<size_t>(count) * 5 / 4 + 7200 * 2, 0);
    int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(), count, out.data(),
                                                static_cast<int>(out.size()));
    if (written < 0) {
        if (error) *error = "lame_encode_buffer failed with " + std::to_string(written);
        return false;
    }
    // The encoder still holds back samples, which go right behind the bytes already written.
    int tail = lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (tail < 0) {
        if (error) *error = "lame_encode_flush failed with " + std::to_string(tail);
        return false;
    }
    out.resize(static_cast<size_t>(written + tail));
    return true;
}

}  // namespace assetgen
