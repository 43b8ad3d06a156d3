#pragma once

// Plays voices through OpenAL Soft, on the default sound device or on a loopback device
// whose mixed output the caller renders on demand (tests measure real output that way).
// Every source is listener-relative with OpenAL's own distance and Doppler models off:
// the audio system has already folded those into each voice's gain, pitch and direction.

#include <memory>
#include <span>

#include "engine/audio/AudioBackend.h"

class OpenALAudioBackend final : public AudioBackend {
public:
    ~OpenALAudioBackend() override;

    // Null when there is no device (the caller falls back to silence).
    static std::unique_ptr<OpenALAudioBackend> OpenDefault();
    // Null when the library lacks the loopback extension or the format is refused.
    // channels: 1 (mono) or 2 (stereo); output samples are 32-bit floats.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(int frequency, int channels);

    // Loopback only: mixes the next out.size() / channels frames into `out`, interleaved.
    bool Render(std::span<float> out);
    int outputChannels() const;

    std::string_view name() const override;
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
              float fromSeconds) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetLoop(int voice, bool loop) override;
    void Apply(int voice, const VoiceParams& params) override;
    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    float Time(int voice) const override;
    void SetTime(int voice, float seconds) override;
    void Advance(float seconds) override;

private:
    struct Impl;
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
