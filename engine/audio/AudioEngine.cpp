#include "engine/audio/AudioEngine.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr Uint16 kDeviceFrames = 1024;
// Enough for every effect of a busy play field at once; beyond it a new sound is not played.
constexpr size_t MAX_VOICES = 256;

// Samples of any rate, layout and SDL format, as 16-bit stereo at the device's rate; empty when
// SDL cannot convert them.
std::vector<int16_t> toDeviceFormat(const uint8_t* data, size_t bytes, SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, kChannels, kRate) < 0) return {};
    std::vector<uint8_t> buffer(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, bytes);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return {};
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
    std::vector<int16_t> samples(converted / sizeof(int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(int16_t));
    return samples;
}

std::vector<int16_t> decodeWav(const std::string& bytes, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec layout{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &layout, &data, &length)) {
        error = SDL_GetError();
        return {};
    }
    std::vector<int16_t> samples = toDeviceFormat(data, length, layout.format, layout.channels, layout.freq);
    SDL_FreeWAV(data);
    if (samples.empty()) error = "unsupported sample format";
    return samples;
}

std::vector<int16_t> decodeMp3(const std::string& bytes, std::string& error) {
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
    mpg123_format_none(handle);
    for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L}) {
        mpg123_format(handle, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open_feed(handle) == MPG123_OK &&
        mpg123_feed(handle, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK) {
        unsigned char chunk[16384];
        for (;;) {
            size_t done = 0;
            status = mpg123_read(handle, chunk, sizeof chunk, &done);
            pcm.insert(pcm.end(), chunk, chunk + done);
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
    std::vector<int16_t> samples = toDeviceFormat(pcm.data(), pcm.size(), AUDIO_S16SYS, channels, static_cast<int>(rate));
    if (samples.empty()) error = "unsupported sample format";
    return samples;
}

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kDeviceFrames;
    want.callback = &AudioEngine::mixInto;
    want.userdata = this;
    // SDL converts to whatever the device takes; the mixer always speaks 16-bit stereo.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (_device == 0) {
        log("audio: cannot open the audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    _ready = true;
    return true;
}

void AudioEngine::end() {
    if (!_ready) return;
    SDL_CloseAudioDevice(_device);  // the audio thread has stopped once this returns
    _device = 0;
    _voices.clear();
    _sounds.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ready = false;
}

std::shared_ptr<const AudioEngine::Sound> AudioEngine::soundFor(const std::string& file) {
    if (auto found = _sounds.find(file); found != _sounds.end()) return found->second;
    std::shared_ptr<Sound> sound;
    if (std::optional<std::string> bytes = FileUtils::shared().readFile(file); !bytes) {
        log("audio: missing sound %s", file.c_str());
    } else {
        std::string error;
        const bool wav = bytes->size() >= 4 && bytes->compare(0, 4, "RIFF") == 0;
        std::vector<int16_t> samples = wav ? decodeWav(*bytes, error) : decodeMp3(*bytes, error);
        if (samples.empty()) {
            log("audio: cannot decode sound %s: %s", file.c_str(), error.c_str());
        } else {
            sound = std::make_shared<Sound>();
            sound->samples = std::move(samples);
        }
    }
    _sounds.emplace(file, sound);
    return sound;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (_ready) soundFor(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto found = _sounds.find(file);
    if (found == _sounds.end()) return;
    // What is playing it stops with it, as the sound is gone.
    SDL_LockAudioDevice(_device);
    std::erase_if(_voices, [&](const Voice& v) { return v.sound == found->second; });
    SDL_UnlockAudioDevice(_device);
    _sounds.erase(found);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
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
    voice.left = std::min(1.0f, 1 - side);
    voice.right = std::min(1.0f, 1 + side);
    voice.id = _nextId++;
    SDL_LockAudioDevice(_device);
    const bool room = _voices.size() < MAX_VOICES;
    if (room) _voices.push_back(std::move(voice));
    SDL_UnlockAudioDevice(_device);
    if (!room) {
        log("audio: no free channel for %s", file.c_str());
        return -1;
    }
    return _nextId - 1;
}

void AudioEngine::mixInto(void* engine, Uint8* stream, int length) {
    static_cast<AudioEngine*>(engine)->mix(reinterpret_cast<int16_t*>(stream),
                                           static_cast<size_t>(length) / (sizeof(int16_t) * kChannels));
}

// On the audio thread, with the device locked.
void AudioEngine::mix(int16_t* out, size_t frames) {
    std::vector<float>& sum = _mixBuffer;
    sum.assign(frames * kChannels, 0.0f);
    for (Voice& voice : _voices) {
        const std::vector<int16_t>& samples = voice.sound->samples;
        const size_t total = voice.sound->frames();
        const float left = voice.gain * voice.left * _volume, right = voice.gain * voice.right * _volume;
        for (size_t f = 0; f < frames && total > 0; ++f) {
            if (voice.frame >= total) {
                if (!voice.loop) break;
                voice.frame = 0;
            }
            sum[f * 2] += samples[voice.frame * 2] * left;
            sum[f * 2 + 1] += samples[voice.frame * 2 + 1] * right;
            ++voice.frame;
        }
    }
    for (size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768.0f, 32767.0f));
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.frame >= v.sound->frames(); });
}

void AudioEngine::stopEffect(int id) {
    if (!_ready || id <= 0) return;
    SDL_LockAudioDevice(_device);
    std::erase_if(_voices, [id](const Voice& v) { return v.id == id; });
    SDL_UnlockAudioDevice(_device);
}

void AudioEngine::stopAllEffects() {
    if (!_ready) return;
    SDL_LockAudioDevice(_device);
    _voices.clear();
    SDL_UnlockAudioDevice(_device);
}

bool AudioEngine::isEffectPlaying(int id) const {
    if (!_ready || id <= 0) return false;
    SDL_LockAudioDevice(_device);
    const bool playing = std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
    SDL_UnlockAudioDevice(_device);
    return playing;
}

void AudioEngine::setEffectsVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    if (_ready) SDL_LockAudioDevice(_device);
    _volume = clamped;
    if (_ready) SDL_UnlockAudioDevice(_device);
}

void AudioEngine::pauseAll() {
    if (_ready) SDL_PauseAudioDevice(_device, 1);
}

void AudioEngine::resumeAll() {
    if (_ready) SDL_PauseAudioDevice(_device, 0);
}

}  // namespace engine
