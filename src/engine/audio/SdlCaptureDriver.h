#pragma once

// Microphone capture through SDL's audio capture devices. SDL queues what the device
// records on its own thread; Read takes it from the queue on the main thread.

#include <cstdint>

#include "engine/audio/CaptureDriver.h"

class SdlCaptureDriver final : public CaptureDriver {
public:
    SdlCaptureDriver();
    ~SdlCaptureDriver() override;

    std::vector<std::string> Devices() override;
    bool Open(const std::string& device, int frequency) override;
    int Read(std::span<float> out) override;
    void Close() override;

private:
    bool audioUp_ = false;
    std::uint32_t device_ = 0;
};
