#pragma once

// One channel strip of an AudioMixer: a volume in dB and a pitch factor, feeding its parent
// group (the mixer's "Master" at the top). A source routed here is heard at the product of
// the gains and pitches of this group and every group above it.

#include <memory>
#include <string>
#include <string_view>

class AudioMixer;

class AudioMixerGroup {
public:
    static constexpr float kMinVolumeDb = -80.f;  // the fader's floor: silence
    static constexpr float kMaxVolumeDb = 20.f;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.f;

    AudioMixerGroup(std::string_view name, std::shared_ptr<AudioMixerGroup> parent,
                    std::weak_ptr<AudioMixer> mixer);

    const std::string& name() const { return name_; }
    // The mixer this group belongs to; null once the mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db);          // clamped to -80..20; -80 is silence
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);          // clamped to 0.01..10

    // Linear gain and pitch of this group times those of every group above it.
    float EffectiveGain() const;
    float EffectivePitch() const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::weak_ptr<AudioMixer> mixer_;
    float volumeDb_ = 0.f;
    float pitch_ = 1.f;
};
