#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using namespace audiotest;

constexpr float kSineRms = 0.70710678f;  // RMS of a full-scale sine
constexpr float kDt = 0.05f;

// Real OpenAL output rendered on demand: each test builds a listener and a source, steps
// a frame so the audio system applies the source's settings, and measures the mix.
class Loopback : public EngineFixture {
protected:
    void Open(int channels) {
        ASSERT_TRUE(AudioSystem::Get().UseLoopback(kRate, channels))
            << "OpenAL's loopback device is missing";
        channels_ = channels;
        listener = GameObject::Create("ears")->AddComponent<AudioListener>();
    }
    AudioSource* MakeSource(float volume, Vector3 at = Vector3::zero) {
        auto* go = GameObject::Create("speaker");
        go->transform()->SetPosition(at);
        return go->AddComponent<AudioSource>([&](AudioSource& s) {
            s.clip = Tone(440.f, 1.f);
            s.loop = true;
            s.volume = volume;
            s.playOnAwake = false;
        });
    }
    // Renders `seconds` of output; the first 50 ms are dropped so gain ramps have settled.
    std::vector<float> Render(float seconds) {
        std::vector<float> skip(static_cast<std::size_t>(0.05f * kRate) * channels_);
        AudioSystem::Get().RenderLoopback(skip);
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * channels_);
        EXPECT_TRUE(AudioSystem::Get().RenderLoopback(out));
        return out;
    }

    AudioListener* listener = nullptr;
    int channels_ = 1;
};

TEST_F(Loopback, aToneAtHalfVolumeComesOutAtHalfLevelAndItsPitch) {
    Open(1);
    AudioSource* s = MakeSource(0.5f);
    s->Play();
    Step(1, kDt);
    const auto out = Render(0.2f);
    EXPECT_NEAR(Rms(out), 0.5f * kSineRms, 0.01f);
    EXPECT_NEAR(Frequency(out), 440.f, 2.f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Loopback, aMixerVolumeOfMinus80DecibelsSilencesTheSourceAndZeroBringsItBack) {
    Open(1);
    auto mixer = AudioMixer::Create("World");
    ASSERT_TRUE(mixer->ExposeParameter("Vol", mixer->master(), AudioMixerProperty::Volume));
    AudioSource* s = MakeSource(0.5f);
    s->outputAudioMixerGroup = mixer->AddGroup("SFX");
    s->Play();

    mixer->SetFloat("Vol", -80.f);
    Step(1, kDt);
    EXPECT_LT(Rms(Render(0.2f)), 1e-4f);
    EXPECT_TRUE(s->isPlaying());  // silenced, not stopped

    mixer->SetFloat("Vol", 0.f);
    Step(1, kDt);
    EXPECT_NEAR(Rms(Render(0.2f)), 0.5f * kSineRms, 0.01f);
}

// Every gain on the way to the ears multiplies: the source, its group, the listener.
struct LevelCase {
    const char* name;
    float sourceVolume;
    float groupDb;
    float listenerVolume;
    bool mute;
    float expectedRms;
};

const LevelCase kLevels[] = {
    {"fullVolume", 1.f, 0.f, 1.f, false, kSineRms},
    {"minusSixDecibelsHalves", 1.f, -6.0206f, 1.f, false, 0.5f * kSineRms},
    {"listenerVolumeScalesAll", 0.5f, 0.f, 0.5f, false, 0.25f * kSineRms},
    {"groupAndSourceMultiply", 0.5f, -6.0206f, 1.f, false, 0.25f * kSineRms},
    {"muteIsSilent", 1.f, 0.f, 1.f, true, 0.f},
    {"listenerOffIsSilent", 1.f, 0.f, 0.f, false, 0.f},
};

class LoopbackLevel : public Loopback, public testing::WithParamInterface<LevelCase> {};

TEST_P(LoopbackLevel, outputLevelIsTheProductOfTheGains) {
    const LevelCase& c = GetParam();
    Open(1);
    auto mixer = AudioMixer::Create("World");
    auto group = mixer->AddGroup("Music");
    group->SetVolumeDb(c.groupDb);
    AudioListener::SetVolume(c.listenerVolume);
    AudioSource* s = MakeSource(c.sourceVolume);
    s->outputAudioMixerGroup = group;
    s->mute = c.mute;
    s->Play();
    Step(1, kDt);
    EXPECT_NEAR(Rms(Render(0.2f)), c.expectedRms, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopbackLevel, testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loopback, aMixerPitchRaisesTheToneAndWithNoListenerNothingIsHeard) {
    Open(1);
    auto mixer = AudioMixer::Create("World");
    mixer->ExposeParameter("MyPitch", mixer->master(), AudioMixerProperty::Pitch);
    AudioSource* s = MakeSource(1.f);
    s->outputAudioMixerGroup = mixer->master();
    mixer->SetFloat("MyPitch", 1.5f);
    s->Play();
    Step(1, kDt);
    EXPECT_NEAR(Frequency(Render(0.2f)), 660.f, 3.f);

    listener->SetEnabled(false);
    Step(1, kDt);
    EXPECT_LT(Rms(Render(0.1f)), 1e-4f);
}

TEST_F(Loopback, aWorldSoundFadesWithDistanceAndPansTowardItsSide) {
    Open(2);
    AudioSource* s = MakeSource(1.f, {4, 0, 0});  // 4 m to the listener's right
    s->spatialBlend = 1.f;
    s->minDistance = 2.f;
    s->Play();
    Step(1, kDt);
    const auto out = Render(0.2f);
    const float left = Rms(out, 2, 0);
    const float right = Rms(out, 2, 1);
    EXPECT_GT(right, 3.f * left);

    // Logarithmic fading: twice the minimum distance is half the level of the same sound
    // at the minimum distance, in the same direction.
    s->transform()->SetPosition({2, 0, 0});
    Step(1, kDt);
    const auto near = Render(0.2f);
    EXPECT_NEAR(right / Rms(near, 2, 1), 0.5f, 0.02f);
}

TEST_F(Loopback, aSourceRushingTowardTheListenerSoundsHigher) {
    Open(1);
    AudioSource* s = MakeSource(1.f, {0, 0, 100});
    s->spatialBlend = 1.f;
    s->maxDistance = 1000.f;
    s->minDistance = 200.f;   // keep the level steady while it approaches
    s->Play();
    const float speed = AudioSystem::kSpeedOfSound / 10.f;  // a tenth of the speed of sound
    std::vector<float> heard;
    for (int frame = 0; frame < 6; ++frame) {
        s->transform()->SetPosition({0, 0, 100 - speed * kDt * frame});
        Step(1, kDt);
        if (frame < 2) continue;  // the first frames measure no motion yet
        std::vector<float> chunk(static_cast<std::size_t>(kDt * kRate));
        AudioSystem::Get().RenderLoopback(chunk);
        heard.insert(heard.end(), chunk.begin(), chunk.end());
    }
    EXPECT_NEAR(Frequency(heard), 440.f / 0.9f, 4.f);
}

}  // namespace
