#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

// Sound effects by file name (found through FileUtils; WAV and MP3), several at once, decoded
// once into the device's format and mixed on the platform's audio thread (headless runs play
// into a silent one). Every effect the game asks for is listed in `playedEffects`, device or
// not, so runs can be checked without listening.
//
// A missing or undecodable sound logs one line naming the file and plays nothing (-1).
class AudioEngine {
public:
    static AudioEngine& shared();

    // Opens the audio device; false (and a log line) when there is none. Effects are still listed.
    bool init();
    bool isReady() const { return _ready; }
    // Closes the device and frees every loaded sound.
    void end();

    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // An id for stopEffect, or -1. Pitch is ignored: on desktop the game sounds the same without
    // it. Pan is −1 (left) .. 1 (right).
    int playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id) const;
    // 0..1, for every effect, also those already playing.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _volume; }
    void pauseAll();
    void resumeAll();

    // Every effect asked for since the last clear, oldest first. A long run nobody dumps must not
    // grow without bound: once kMaxPlayedEffects are listed the older half is dropped.
    const std::vector<std::string>& playedEffects() const { return _played; }
    void clearPlayedEffects() { _played.clear(); }
    static constexpr size_t kMaxPlayedEffects = 10000;

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine() = default;
    ~AudioEngine();

    struct Sound;  // 16-bit stereo samples at the device's rate
    // A sound playing: where it is, and how loud on each side.
    struct Voice {
        std::shared_ptr<const Sound> sound;
        size_t frame = 0;
        bool loop = false;
        float gain = 1, left = 1, right = 1;
        int id = 0;
    };

    std::shared_ptr<const Sound> soundFor(const std::string& file);
    void mix(int16_t* out, size_t frames);

    bool _ready = false;
    float _volume = 1;
    std::unique_ptr<AudioDevice> _device;
    std::map<std::string, std::shared_ptr<const Sound>> _sounds;  // null: failed, not tried again
    std::vector<Voice> _voices;  // shared with the audio thread: changed under the device's lock
    std::vector<float> _mixBuffer;  // the audio thread's own
    int _nextId = 1;
    std::vector<std::string> _played;
};

}  // namespace engine
