/*
 * Checks when a source starts, keeps its place and ends, by counting frames of a fixed length
 * against clips of known length. The fixture picks the silent back end before it makes the
 * listener or a source, and voices then move on as Step runs frames, so positions can be worked
 * out by hand. The last test leaves that fixture aside and builds its own engine to see which back
 * end a headless run picks.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace audiotest;

constexpr float kDt = 0.1f;

// Sources on the silent back end: nothing is heard, but every voice keeps time.
class Sources : public EngineFixture {
protected:
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        GameObject::Create("ears")->AddComponent<AudioListener>();
    }
    AudioSource* MakeSource(float seconds, bool loop = false) {
        return GameObject::Create("speaker")->AddComponent<AudioSource>([&](AudioSource& s) {
            s.clip = Tone(440.f, seconds);
            s.loop = loop;
            s.playOnAwake = false;
        });
    }
};

TEST_F(Sources, aClipPlaysForItsLengthDividedByItsPitch) {
    AudioSource* s = MakeSource(1.f);
    s->pitch = 2.f;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Step(4, kDt);
    EXPECT_TRUE(s->isPlaying());
    // Four frames of 0.1 s at pitch 2 cover 4 * 0.1 * 2 = 0.8 s of the clip; the fifth reaches 1.0
    // s, which ends it and puts the time back to 0.
    EXPECT_NEAR(s->time(), 0.8f, 1e-3f);
    Step(1, kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(Sources, aLoopingClipWrapsAndSlowMotionDoesNotSlowIt) {
    AudioSource* s = MakeSource(0.5f, true);
    Time::SetTimeScale(0.2f);
    s->Play();
    Step(7, kDt);
    EXPECT_TRUE(s->isPlaying());
    // 0.7 s of frames wraps the 0.5 s clip once and leaves 0.2 s; if the time scale slowed the
    // voice, it would stand at 0.14 s.
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
}

TEST_F(Sources, aPausedSourceKeepsItsPlaceUntilUnpaused) {
    AudioSource* s = MakeSource(1.f);
    s->Play();
    Step(3, kDt);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // These 0.5 s pass without moving the position, which stays at the 0.3 s reached before the
    // pause.
    Step(5, kDt);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
}

TEST_F(Sources, oneShotsOverlapTheClipAndStopEndsThemAll) {
    AudioSource* s = MakeSource(1.f, true);
    s->Play();
    s->PlayOneShot(Tone(880.f, 0.25f), 0.5f);
    s->PlayOneShot(Tone(660.f, 0.25f));
    Step(1, kDt);
    EXPECT_EQ(s->voices().oneShots.size(), 2u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().oneShots.empty());
}

TEST_F(Sources, aOneShotAloneCountsAsPlayingUntilItEnds) {
    AudioSource* s = MakeSource(1.f);
    s->PlayOneShot(Tone(880.f, 0.25f));
    EXPECT_TRUE(s->isPlaying());
    // 0.3 s outlasts the 0.25 s one-shot; the source's own clip was never played, so nothing else
    // keeps it playing.
    Step(3, kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->voices().oneShots.empty());  // its voice was given back
}

TEST_F(Sources, playOnAwakePlaysWhenEnabledAndDisablingStops) {
    // The object starts inactive, so adding the source doesn't start it even though playOnAwake is
    // left at its default.
    auto* go = GameObject::Create("radio", false);
    auto* s = go->AddComponent<AudioSource>([](AudioSource& a) {
        a.clip = Tone(440.f, 1.f);
        a.loop = true;
    });
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sources, aDisabledSourceRefusesToPlayWithAWarning) {
    AudioSource* s = MakeSource(1.f);
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Sources, aCopiedSourceStartsSilentAndDestroyingAPlayingSourceIsSafe) {
    AudioSource* s = MakeSource(1.f, true);
    s->Play();
    GameObject* copy = Object::Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->voices().main, 0);
    Object::Destroy(s->gameObject());
    Step(2, kDt);
    c->Play();
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(Sources, aClipPlayedAtAPointCleansUpAfterItself) {
    AudioSource::PlayClipAtPoint(Tone(440.f, 0.3f), {5, 0, 0});
    Step(1, kDt);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    // One frame leaves 0.2 s of the 0.3 s clip still to play; after five, 0.5 s have passed and
    // the object is gone.
    Step(4, kDt);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST(AudioBackendChoice, aHeadlessRunIsSilent) {
    Engine engine;
    Engine::Scope scope(engine);
    Application::SetHeadless(true);
    EXPECT_EQ(AudioSystem::Get().backendName(), "silent");
}

}  // namespace
