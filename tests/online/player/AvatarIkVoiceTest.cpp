// The body rig's voice line: when each word starts, which source speaks, the pitch, and
// presses that come while a line is still being spoken.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "online/interface/QuoteList.h"
#include "online/player/AvatarIk.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.01f;
// A timed call runs on the first frame at or after its time: each word may start up to a
// frame after the one before it meant it to.
constexpr float kLate = kDt * 1.5f;
constexpr int kRate = 1000;  // samples a second: clip lengths are exact in milliseconds

std::shared_ptr<AudioClip> Silence(float seconds) {
    return AudioClip::Create("word", static_cast<int>(std::lround(seconds * kRate)), 1, kRate);
}

class AvatarIkVoiceTest : public EngineFixture {
protected:
    // A word list whose words 3, 7 and 9 are 0.5, 1.2 and 0.4 s long (the others 0.1 s), on
    // the cross-scene object, and a body rig with its own source.
    void SetUp() override {
        GameObject* boot = GameObject::Create("Boot");
        boot->AddComponent<ProgressManager>();
        list = boot->AddComponent<QuoteList>([](QuoteList& q) {
            for (int i = 0; i < 12; ++i) q.allWords.push_back({"w" + std::to_string(i), Silence(0.1f)});
            q.allWords[3].clip = Silence(0.5f);
            q.allWords[7].clip = Silence(1.2f);
            q.allWords[9].clip = Silence(0.4f);
        });
        GameObject* body = GameObject::Create("Body");
        voice = body->AddComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        rig = body->AddComponent<AvatarIk>();
        rig->SetMyQuote(3, 7, 9, 1.3f);
        Step(1, kDt);
    }

    // Runs `seconds` and returns the times (from now) at which a word started.
    std::vector<float> WordStarts(float seconds, const std::function<void(float)>& each = {}) {
        std::vector<float> starts;
        const float t0 = Time::time();
        int last = rig->currentWord;
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            Step(1, kDt);
            const float t = Time::time() - t0;
            if (each) each(t);
            if (rig->currentWord != last) starts.push_back(t);
            last = rig->currentWord;
        }
        return starts;
    }

    QuoteList* list = nullptr;
    AudioSource* voice = nullptr;
    AvatarIk* rig = nullptr;
};

TEST_F(AvatarIkVoiceTest, eachWordWaitsForTheLengthOfTheWordItIsAbout) {
    // 0.5, 1.2, 0.4 s: the second word waits 1.2 s (its own length), the third 0.4 s more.
    rig->PlayQuote();
    EXPECT_EQ(rig->currentWord, 1);  // the first word at once
    const std::vector<float> later = WordStarts(3.f);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_NEAR(later[0], 1.2f, kLate);
    EXPECT_NEAR(later[1], 1.6f, 2.f * kLate);
    EXPECT_EQ(rig->currentWord, 0);  // back at the first word
    EXPECT_FALSE(rig->IsSpeaking());
}

TEST_F(AvatarIkVoiceTest, eachWordPlaysOnTheRigsOwnVoiceAtThePlayersPitch) {
    EXPECT_FLOAT_EQ(voice->pitch, 1.3f);
    EXPECT_EQ(rig->aud.get(), voice);  // no source given: the rig object's own
    std::vector<float> shots;
    std::size_t before = voice->voices().oneShots.size();
    rig->PlayQuote();
    if (voice->voices().oneShots.size() > before) shots.push_back(0.f);
    before = voice->voices().oneShots.size();
    WordStarts(2.f, [&](float t) {
        const std::size_t now = voice->voices().oneShots.size();
        if (now > before) shots.push_back(t);
        before = now;
    });
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[1], 1.2f, kLate);
    EXPECT_NEAR(shots[2], 1.6f, 2.f * kLate);
}

TEST_F(AvatarIkVoiceTest, aPressWhileAWordIsPendingChangesNothingAndAfterTheThirdStartsAgain) {
    rig->PlayQuote();
    WordStarts(0.6f);
    rig->PlayQuote();  // mid-line
    EXPECT_EQ(rig->currentWord, 1);
    const std::vector<float> later = WordStarts(1.1f);
    ASSERT_EQ(later.size(), 2u);  // the line goes on as it was: 1.2 and 1.6 s from its start
    EXPECT_NEAR(later[0], 0.6f, kLate);
    EXPECT_NEAR(later[1], 1.0f, 2.f * kLate);
    // The third word has started: the next press starts the line at once.
    rig->PlayQuote();
    EXPECT_EQ(rig->currentWord, 1);
    EXPECT_TRUE(rig->IsSpeaking());
}

TEST_F(AvatarIkVoiceTest, aWordMissingFromTheListIsSkippedWithoutStoppingTheLine) {
    rig->SetMyQuote(3, 40, 9, 1.f);
    rig->PlayQuote();
    const std::vector<float> later = WordStarts(2.f);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_NEAR(later[0], 0.f, kLate);  // no clip to wait for: the next frame
    EXPECT_NEAR(later[1], 0.4f, 2.f * kLate);
    EXPECT_FALSE(errors.empty());
}

TEST_F(AvatarIkVoiceTest, theDanceTunePlaysOnTheVoice) {
    rig->PlayAudio(Silence(2.f));
    EXPECT_EQ(voice->voices().oneShots.size(), 1u);
    rig->PlayAudio(nullptr);  // nothing to play: nothing happens
    EXPECT_EQ(voice->voices().oneShots.size(), 1u);
}

}  // namespace
