/*
 * A group's volume and pitch are limited as they are stored, so the effective getters can multiply
 * up the parent chain unchecked; they cache nothing, so a change to a parent shows at the next
 * call.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/math/Mathf.h"

AudioMixerGroup::AudioMixerGroup(std::string_view name, std::shared_ptr<AudioMixerGroup> parent,
                                 std::weak_ptr<AudioMixer> mixer)
    : name_(name), parent_(std::move(parent)), mixer_(std::move(mixer)) {}

void AudioMixerGroup::SetVolumeDb(float db) {
    volumeDb_ = std::isfinite(db) ? Mathf::Clamp(db, kMinVolumeDb, kMaxVolumeDb) : 0.f;
}

void AudioMixerGroup::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? Mathf::Clamp(pitch, kMinPitch, kMaxPitch) : 1.f;
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        // -80 dB would still be a gain of 0.0001, so the floor is turned into true zero.
        if (g->volumeDb_ <= kMinVolumeDb) return 0.f;
        // -20 dB gives 0.1, and two such groups in a chain give 0.01.
        gain *= std::pow(10.f, g->volumeDb_ / 20.f);
    }
    return gain;
}

float AudioMixerGroup::EffectivePitch() const {
    float pitch = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) pitch *= g->pitch_;
    return pitch;
}
