#pragma once

// The back end of headless runs and of machines without a sound device: nothing is heard,
// but every voice keeps time as if it played (a clip ends after its length divided by its
// pitch), so the game behaves the same with or without sound.

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override { voices_.erase(voice); }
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
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double frame = 0;   // position in frames
        float pitch = 1.f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;

    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
};
