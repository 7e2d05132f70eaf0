/*
 * Decodes effect files into cached stereo samples and mixes the playing voices into the device's
 * buffer. The game's calls load sounds through soundFor and add or remove voices, while the device
 * calls mix on its audio thread. Both sides use _voices and _volume, so while the device is open
 * they are changed under its lock. Until init succeeds, play requests are listed but not played.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/AudioDevice.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr size_t kDeviceFrames = 1024;
// Enough for every effect of a busy play field at once; beyond it a new sound is not played.
constexpr size_t MAX_VOICES = 256;

}  // namespace

struct AudioEngine::Sound {
    std::vector<int16_t> samples;  // interleaved left, right
    size_t frames() const { return samples.size() / kChannels; }
};

AudioEngine& AudioEngine::shared() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() { end(); }

bool AudioEngine::init() {
    if (_ready) return true;
    _device = openAudioDevice(kRate, kDeviceFrames, [this](int16_t* out, size_t frames) { mix(out, frames); });
    _ready = _device != nullptr;
    return _ready;
}

void AudioEngine::end() {
    if (!_ready) return;
    // The device goes first: its callback reads the voices and their sounds, so clearing those
    // while it could still call mix would race with the audio thread.
    _device.reset();
    _voices.clear();
    _sounds.clear();
    _ready = false;
}

std::shared_ptr<const AudioEngine::Sound> AudioEngine::soundFor(const std::string& file) {
    if (auto found = _sounds.find(file); found != _sounds.end()) return found->second;
    std::shared_ptr<Sound> sound;
    if (std::optional<std::string> bytes = FileUtils::shared().readFile(file); !bytes) {
        log("audio: missing sound %s", file.c_str());
    } else {
        std::string error;
        std::vector<int16_t> samples = decodeSound(*bytes, kRate, error);
        if (samples.empty()) {
            log("audio: cannot decode sound %s: %s", file.c_str(), error.c_str());
        } else {
            sound = std::make_shared<Sound>();
            sound->samples = std::move(samples);
        }
    }
    // A failure is stored too, as null, so a bad file is read and logged once until unloadEffect
    // or end removes its entry.
    _sounds.emplace(file, sound);
    return sound;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (_ready) soundFor(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Sounds are loaded only while the device is open and end empties the map, so an entry found
    // here means there is a device to lock.
    auto found = _sounds.find(file);
    if (found == _sounds.end()) return;
    // What is playing it stops with it, as the sound is gone.
    _device->lock();
    std::erase_if(_voices, [&](const Voice& v) { return v.sound == found->second; });
    _device->unlock();
    _sounds.erase(found);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    // At 10000 names the oldest 5000 go in one erase, so the cost of shifting the rest is paid
    // once per 5000 plays and not on each.
    if (_played.size() >= kMaxPlayedEffects)
        _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(kMaxPlayedEffects / 2));
    _played.push_back(file);
    if (!_ready) return -1;
    std::shared_ptr<const Sound> sound = soundFor(file);
    if (!sound) return -1;
    Voice voice;
    voice.sound = std::move(sound);
    voice.loop = loop;
    voice.gain = std::clamp(gain, 0.0f, 1.0f);
    // The centre keeps both sides at full volume; panning only quietens the far side.
    const float side = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 0.5 and right 1; a pan of -1 gives left 1 and right 0.
    voice.left = std::min(1.0f, 1 - side);
    voice.right = std::min(1.0f, 1 + side);
    // Ids start at 1, which lets stopEffect and isEffectPlaying turn away -1 and 0 without
    // locking.
    voice.id = _nextId++;
    _device->lock();
    const bool room = _voices.size() < MAX_VOICES;
    if (room) _voices.push_back(std::move(voice));
    _device->unlock();
    if (!room) {
        log("audio: no free channel for %s", file.c_str());
        return -1;
    }
    return _nextId - 1;
}

// On the audio thread, with the device locked.
void AudioEngine::mix(int16_t* out, size_t frames) {
    std::vector<float>& sum = _mixBuffer;
    // The buffer is a member so that its memory is reused from one callback to the next. Summing
    // in float leaves room for totals beyond 16 bits.
    sum.assign(frames * kChannels, 0.0f);
    for (Voice& voice : _voices) {
        const std::vector<int16_t>& samples = voice.sound->samples;
        const size_t total = voice.sound->frames();
        const float left = voice.gain * voice.left * _volume, right = voice.gain * voice.right * _volume;
        // The test of total keeps a sound shorter than one whole frame from being read.
        for (size_t f = 0; f < frames && total > 0; ++f) {
            // Checked before reading, so a loop that ends exactly with the buffer wraps at the
            // start of the next one.
            if (voice.frame >= total) {
                if (!voice.loop) break;
                voice.frame = 0;
            }
            sum[f * 2] += samples[voice.frame * 2] * left;
            sum[f * 2 + 1] += samples[voice.frame * 2 + 1] * right;
            ++voice.frame;
        }
    }
    // Two voices at 30000 sum to 60000, which is limited to 32767 because the cast could not hold
    // it.
    for (size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768.0f, 32767.0f));
    // Finished voices leave here, and from then on isEffectPlaying answers false for their ids.
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.frame >= v.sound->frames(); });
}

void AudioEngine::stopEffect(int id) {
    if (!_ready || id <= 0) return;
    _device->lock();
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
    _device->unlock();
}

void AudioEngine::stopAllEffects() {
    if (!_ready) return;
    _device->lock();
    _voices.clear();
    _device->unlock();
}

bool AudioEngine::isEffectPlaying(int id) const {
    if (!_ready || id <= 0) return false;
    _device->lock();
    const bool playing = std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    _device->unlock();
    return playing;
}

void AudioEngine::setEffectsVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    // With no device open there is no audio thread to guard against, and the volume is kept for
    // when one is opened.
    if (_ready) _device->lock();
    _volume = clamped;
    if (_ready) _device->unlock();
}

void AudioEngine::pauseAll() {
    if (_ready) _device->setPaused(true);
}

void AudioEngine::resumeAll() {
    if (_ready) _device->setPaused(false);
}

}  // namespace engine
