#include "engine/audio/SdlCaptureDriver.h"

#include <SDL.h>

#include "engine/app/Debug.h"

SdlCaptureDriver::SdlCaptureDriver() {
    // SDL counts subsystem starts, so this lives happily beside the window's own SDL use.
    audioUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioUp_) Debug::LogWarningF("no audio capture: ", SDL_GetError());
}

SdlCaptureDriver::~SdlCaptureDriver() {
    Close();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlCaptureDriver::Devices() {
    std::vector<std::string> names;
    if (!audioUp_) return names;
    const int n = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < n; ++i) {
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    }
    return names;
}

bool SdlCaptureDriver::Open(const std::string& device, int frequency) {
    Close();
    if (!audioUp_) return false;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No callback: SDL queues the samples and Read dequeues them. SDL converts to the
    // format asked for whatever the device gives.
    device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
        Debug::LogWarningF("microphone \"", device, "\" cannot be opened: ", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int SdlCaptureDriver::Read(std::span<float> out) {
    if (device_ == 0 || out.empty()) return 0;
    const Uint32 bytes = SDL_DequeueAudio(device_, out.data(),
                                          static_cast<Uint32>(out.size() * sizeof(float)));
    return static_cast<int>(bytes / sizeof(float));
}

void SdlCaptureDriver::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}
