/*
 * Drives a mixer's tree of groups through exposed parameter names and through the groups
 * themselves, then reads back the resulting gain and pitch; no sound is rendered. Each test starts
 * from a fresh mixer, and a group added without a parent still inherits from the master group, so
 * a change there reaches it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "support/EngineFixture.h"

namespace {

class Mixer : public EngineFixture {
protected:
    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("World");
};

TEST_F(Mixer, exposedParametersTurnTheirGroupsKnobs) {
    auto sfx = mixer->AddGroup("SFX");
    ASSERT_TRUE(mixer->ExposeParameter("Vol", mixer->master(), AudioMixerProperty::Volume));
    ASSERT_TRUE(mixer->ExposeParameter("MyPitch", sfx, AudioMixerProperty::Pitch));
    EXPECT_FALSE(mixer->ExposeParameter("Vol", sfx, AudioMixerProperty::Volume));  // taken

    EXPECT_TRUE(mixer->SetFloat("MyPitch", 0.7f));
    EXPECT_EQ(mixer->GetFloat("MyPitch"), 0.7f);
    EXPECT_FLOAT_EQ(sfx->EffectivePitch(), 0.7f);
    EXPECT_TRUE(mixer->ClearFloat("MyPitch"));
    EXPECT_EQ(mixer->GetFloat("MyPitch"), 1.f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Mixer, volumesMultiplyDownTheTreeAndTheFloorIsSilence) {
    auto sfx = mixer->AddGroup("SFX");
    auto cars = mixer->AddGroup("Cars", sfx);
    mixer->master()->SetVolumeDb(-6.0206f);
    sfx->SetVolumeDb(-6.0206f);
    // Each -6.0206 dB halves the amplitude (10^(-6.0206 / 20) = 0.5), so master and SFX together
    // leave Cars, whose own volume is untouched, at 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(cars->EffectiveGain(), 0.25f, 1e-4f);
    sfx->SetVolumeDb(-80.f);
    EXPECT_EQ(cars->EffectiveGain(), 0.f);
    sfx->SetVolumeDb(-500.f);  // clamped to the floor
    EXPECT_EQ(sfx->volumeDb(), AudioMixerGroup::kMinVolumeDb);
    EXPECT_EQ(mixer->FindMatchingGroups("SFX/Cars").size(), 1u);
    // A path also matches what lies below it: SFX itself and SFX/Cars.
    EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 2u);
    EXPECT_EQ(cars->audioMixer(), mixer);
}

TEST_F(Mixer, anUnknownParameterIsOneErrorAndChangesNothing) {
    EXPECT_FALSE(mixer->SetFloat("Volume", -10.f));
    EXPECT_EQ(mixer->GetFloat("Volume"), std::nullopt);
    EXPECT_EQ(mixer->master()->volumeDb(), 0.f);
    // The write and the read both miss, yet just one error is logged between them.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Mixer, aGroupOfAnotherMixerCannotBeExposed) {
    auto other = AudioMixer::Create("Menu");
    EXPECT_FALSE(mixer->ExposeParameter("Vol", other->master(), AudioMixerProperty::Volume));
}

}  // namespace
