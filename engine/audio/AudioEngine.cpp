#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

constexpr int INITIAL_CHANNELS = 32;
// Enough for every effect of a busy play field at once; beyond it the oldest sounds win.
constexpr int MAX_CHANNELS = 256;

int mixerVolume(float fraction) { return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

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
    Mix_Init(MIX_INIT_MP3);  // without it MP3 files fail to load one by one, each with its log line
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int channels = Mix_AllocateChannels(INITIAL_CHANNELS);
    _channelIds.assign(static_cast<size_t>(channels), 0);
    _channelGains.assign(static_cast<size_t>(channels), 1.0f);
    _ready = true;
    return true;
}

void AudioEngine::end() {
    if (!_ready) return;
    Mix_HaltChannel(-1);
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _channelIds.clear();
    _channelGains.clear();
    _ready = false;
}

Mix_Chunk* AudioEngine::chunkFor(const std::string& file) {
    if (auto found = _chunks.find(file); found != _chunks.end()) return found->second.get();
    ChunkPtr chunk;
    if (std::optional<std::string> bytes = FileUtils::shared().readFile(file); !bytes) {
        log("audio: missing sound %s", file.c_str());
    } else if (SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())); !stream) {
        log("audio: cannot read sound %s: %s", file.c_str(), SDL_GetError());
    } else {
        chunk.reset(Mix_LoadWAV_RW(stream, 1));
        if (!chunk) log("audio: cannot decode sound %s: %s", file.c_str(), Mix_GetError());
    }
    Mix_Chunk* result = chunk.get();
    _chunks.emplace(file, std::move(chunk));
    return result;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (_ready) chunkFor(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto found = _chunks.find(file);
    if (found == _chunks.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t channel = 0; channel < _channelIds.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == found->second.get()) Mix_HaltChannel(static_cast<int>(channel));
    }
    _chunks.erase(found);
}

int AudioEngine::startOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    const int allocated = static_cast<int>(_channelIds.size());
    if (channel < 0 && allocated < MAX_CHANNELS) {
        const int grown = Mix_AllocateChannels(std::min(MAX_CHANNELS, allocated * 2));
        _channelIds.resize(static_cast<size_t>(grown), 0);
        _channelGains.resize(static_cast<size_t>(grown), 1.0f);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    if (_played.size() >= kMaxPlayedEffects)
        _played.erase(_played.begin(), _played.begin() + static_cast<std::ptrdiff_t>(kMaxPlayedEffects / 2));
    _played.push_back(file);
    if (!_ready) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    const int channel = startOnFreeChannel(chunk, loop);
    if (channel < 0 || static_cast<size_t>(channel) >= _channelIds.size()) {
        log("audio: no free channel for %s", file.c_str());
        return -1;
    }
    _channelGains[static_cast<size_t>(channel)] = std::clamp(gain, 0.0f, 1.0f);
    applyVolume(channel, _channelGains[static_cast<size_t>(channel)]);
    // The centre keeps both sides at full volume; panning only quietens the far side.
    const float side = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<uint8_t>(std::lround(255 * std::min(1.0f, 1 - side))),
                   static_cast<uint8_t>(std::lround(255 * std::min(1.0f, 1 + side))));
    const int id = _nextId++;
    _channelIds[static_cast<size_t>(channel)] = id;
    return id;
}

void AudioEngine::applyVolume(int channel, float gain) { Mix_Volume(channel, mixerVolume(gain * _volume)); }

int AudioEngine::channelOf(int id) const {
    if (id <= 0) return -1;
    const auto found = std::find(_channelIds.begin(), _channelIds.end(), id);
    return found == _channelIds.end() ? -1 : static_cast<int>(found - _channelIds.begin());
}

void AudioEngine::stopEffect(int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::stopAllEffects() {
    if (_ready) Mix_HaltChannel(-1);
}

bool AudioEngine::isEffectPlaying(int id) const {
    const int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void AudioEngine::setEffectsVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t channel = 0; channel < _channelGains.size(); ++channel) applyVolume(static_cast<int>(channel), _channelGains[channel]);
}

void AudioEngine::pauseAll() {
    if (_ready) Mix_Pause(-1);
}

void AudioEngine::resumeAll() {
    if (_ready) Mix_Resume(-1);
}

}  // namespace engine
