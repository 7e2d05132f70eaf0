// Sounds decoded once into the mixer's format: WAV by SDL, MP3 by libmpg123, converted by SDL.
#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include <SDL2/SDL.h>

#include "engine/platform/AudioDevice.h"

namespace engine {
namespace {

// Samples of any rate, layout and SDL format, as 16-bit stereo at `targetRate`; empty when SDL
// cannot convert them.
std::vector<int16_t> toStereo16(const uint8_t* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
                                int targetRate) {
    // SDL_BuildAudioCVT returns a negative number for a conversion it cannot do, 0 when source and
    // target formats already match and 1 when there is work. Only the first is a failure here.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 2, targetRate) < 0) return {};
    // SDL converts in place, so the buffer must hold the largest intermediate size, which is
    // len_mult times the input. The floor of 1 keeps room for the plain copy.
    std::vector<uint8_t> buffer(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    // Without a conversion len_cvt is not filled in, and the copied input already is the result,
    // so its own length counts.
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
    std::vector<int16_t> samples(converted / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    return samples;
}

std::vector<int16_t> decodeWav(const std::string& bytes, int rate, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec layout{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 hands the stream to SDL, which closes it whether loading succeeds or fails.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &layout, &data, &length)) {
        error = SDL_GetError();
        return {};
    }
    std::vector<int16_t> samples = toStereo16(data, length, layout.format, layout.channels, layout.freq, rate);
    // The samples are a copy by now, so SDL's buffer can go even when the conversion returned
    // nothing.
    SDL_FreeWAV(data);
    if (samples.empty()) error = "unsupported sample format";
    return samples;
}

std::vector<int16_t> decodeMp3(const std::string& bytes, int targetRate, std::string& error) {
    // Initialised once per process. A failure is remembered too, and then each later call ends
    // with "no MP3 decoder".
    static const bool initialised = mpg123_init() == MPG123_OK;
    int status = MPG123_OK;
    mpg123_handle* handle = initialised ? mpg123_new(nullptr, &status) : nullptr;
    if (!handle) {
        error = "no MP3 decoder";
        return {};
    }
    std::vector<uint8_t> pcm;
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_param(handle, MPG123_FLAGS, MPG123_QUIET, 0);
    // All output formats are cleared first, then 16-bit alone is allowed at each listed rate, so
    // the decoded bytes match the AUDIO_S16SYS passed to toStereo16 below.
    mpg123_format_none(handle);
    for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
        mpg123_format(handle, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    // The whole file is fed in one go. A later request for more data therefore means the end of
    // the input, and it leaves the loop like any other status but OK.
    if (mpg123_open_feed(handle) == MPG123_OK &&
        mpg123_feed(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK) {
        unsigned char chunk[16384];
        for (;;) {
            size_t done = 0;
            status = mpg123_read(handle, chunk, sizeof chunk, &done);
            // Appended before the status is looked at, since a read can deliver its last bytes
            // together with a status that ends the loop.
            pcm.insert(pcm.end(), chunk, chunk + done);
            // The format is announced through this status, not with the samples. If it never
            // comes, rate stays 0 and the input is refused below.
            if (status == MPG123_NEW_FORMAT) {
                mpg123_getformat(handle, &rate, &channels, &encoding);
                continue;
            }
            if (status != MPG123_OK) break;
        }
    }
    mpg123_delete(handle);
    if (pcm.empty() || rate <= 0 || channels <= 0) {
        error = "not an MP3 sound";
        return {};
    }
    std::vector<int16_t> samples = toStereo16(pcm.data(), pcm.size(), AUDIO_S16SYS, channels, static_cast<int>(rate), targetRate);
    if (samples.empty()) error = "unsupported sample format";
    return samples;
}

}  // namespace

std::vector<int16_t> decodeSound(const std::string& bytes, int rate, std::string& error) {
    // Whatever does not begin with RIFF, input shorter than four bytes included, is left to the
    // MP3 decoder to accept or refuse.
    const bool wav = bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0;
    return wav ? decodeWav(bytes, rate, error) : decodeMp3(bytes, rate, error);
}

}  // namespace engine
