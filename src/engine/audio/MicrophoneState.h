#pragma once

// The microphone of one engine context (see Microphone): the capture driver, the running
// recording and its clip. Each frame, before the game's Update, it moves what the driver
// captured since the last frame into the recording clip.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"

class AudioClip;
class CaptureDriver;

class MicrophoneState final : public EngineSystem {
public:
    MicrophoneState();
    ~MicrophoneState() override;

    CaptureDriver& driver();
    void SetDriver(std::unique_ptr<CaptureDriver> driver);

    std::shared_ptr<AudioClip> Start(std::string_view device, bool loop, int lengthSeconds,
                                     int frequency);
    void End();
    bool IsRecording(std::string_view device) const;
    int Position(std::string_view device) const;

    void BeginFrame() override;

private:
    bool Matches(std::string_view device) const;

    std::unique_ptr<CaptureDriver> driver_;
    std::shared_ptr<AudioClip> clip_;
    std::string device_;
    bool recording_ = false;
    bool loop_ = false;
    std::int64_t written_ = 0;
    bool warnedNoDevice_ = false;
};
