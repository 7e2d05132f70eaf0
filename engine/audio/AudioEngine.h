#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_mixer.h>

namespace engine {

// Sound effects by file name (found through FileUtils; WAV and MP3) with SDL_mixer, several at
// once. Headless runs use SDL's dummy audio driver. Every effect the game asks for is listed in
// `playedEffects`, device or not, so runs can be checked without listening.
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
    // An id for stopEffect, or -1. Pitch is ignored: SDL_mixer cannot resample a playing
    // channel, and on desktop the game sounds the same without it. Pan is −1 (left) .. 1 (right).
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

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    Mix_Chunk* chunkFor(const std::string& file);
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop);
    int channelOf(int id) const;
    void applyVolume(int channel, float gain);

    bool _ready = false;
    float _volume = 1;
    std::map<std::string, ChunkPtr> _chunks;  // null: failed, not tried again
    std::vector<int> _channelIds;             // the effect id on each channel
    std::vector<float> _channelGains;
    int _nextId = 1;
    std::vector<std::string> _played;
};

}  // namespace engine
