#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The sound output of the platform: it asks `fill` for interleaved 16-bit stereo frames at the
// rate it was opened with, on a thread of its own (or the browser's audio callback).
class AudioDevice {
public:
    using Fill = std::function<void(int16_t* out, size_t frames)>;

    virtual ~AudioDevice() = default;
    // Between lock and unlock no fill runs, so what fill reads may change.
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual void setPaused(bool paused) = 0;
};

// Opens the platform's device, playing at once; null (and one log line) when there is none.
std::unique_ptr<AudioDevice> openAudioDevice(int rate, size_t framesPerFill, AudioDevice::Fill fill);

// WAV or MP3 bytes as interleaved 16-bit stereo at `rate`; empty, with `error` saying why, when
// they are neither or cannot be converted.
std::vector<int16_t> decodeSound(const std::string& bytes, int rate, std::string& error);

}  // namespace engine
