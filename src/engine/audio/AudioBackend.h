#pragma once

// What plays the voices: OpenAL Soft on a sound device or a loopback device, or silence.
// A voice is one playing clip (a source's clip, or one of its one-shots). The audio system
// works out each voice's final gain, pitch and direction (distance, spatial blend, mixer
// groups, listener volume and Doppler are all folded in before this point), so every back
// end only has to play a clip at a gain and rate, panned toward a direction.

#include <memory>
#include <string_view>

#include "engine/math/Vector3.h"

class AudioClip;

struct VoiceParams {
    float gain = 1.f;       // linear, 0 = silent
    float pitch = 1.f;      // playback rate factor
    Vector3 direction;      // toward the sound in listener space (x right, y up, z ahead);
                            // zero for a sound heard in the middle of the head
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // 0 when no voice is free.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Starts the clip from `fromSeconds` (replacing whatever the voice played).
    virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop,
                      float fromSeconds) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual void Apply(int voice, const VoiceParams& params) = 0;

    // Playing and not paused.
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsPaused(int voice) const = 0;
    // Seconds into the clip.
    virtual float Time(int voice) const = 0;
    virtual void SetTime(int voice, float seconds) = 0;

    // Once a frame with the real time that passed; the silent back end moves its voices on.
    virtual void Advance(float /*seconds*/) {}
};
