// The audio device on SDL: its audio thread pulls the mixer's frames.
#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/AudioDevice.h"

namespace engine {
namespace {

void fillFromSdl(void* fill, Uint8* stream, int length) {
    (*static_cast<AudioDevice::Fill*>(fill))(reinterpret_cast<int16_t*>(stream),
                                             static_cast<size_t>(length) / (sizeof(int16_t) * 2));
}

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID device, std::unique_ptr<Fill> fill) : _device(device), _fill(std::move(fill)) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(_device);  // the audio thread has stopped once this returns
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void lock() override { SDL_LockAudioDevice(_device); }
    void unlock() override { SDL_UnlockAudioDevice(_device); }
    void setPaused(bool paused) override { SDL_PauseAudioDevice(_device, paused ? 1 : 0); }

private:
    SDL_AudioDeviceID _device;
    std::unique_ptr<Fill> _fill;  // SDL's callback holds its address
};

}  // namespace

std::unique_ptr<AudioDevice> openAudioDevice(int rate, size_t framesPerFill, AudioDevice::Fill fill) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio: %s", SDL_GetError());
        return nullptr;
    }
    auto heldFill = std::make_unique<AudioDevice::Fill>(std::move(fill));
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(framesPerFill);
    want.callback = &fillFromSdl;
    want.userdata = heldFill.get();
    // SDL converts to whatever the device takes; the mixer always speaks 16-bit stereo.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id == 0) {
        log("audio: cannot open the audio device: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>(id, std::move(heldFill));
    device->setPaused(false);
    return device;
}

}  // namespace engine
