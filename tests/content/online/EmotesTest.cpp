// The networked player's dances and emoji on one copy of the real player template, headless:
// what a dance switches on and off and for how long, ending it at death, a remote copy's
// dance, and the emoji's growth and wobble.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchVoices.h"
#include "content/sound/SoundLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "online/interface/QuoteList.h"
#include "online/match/MPAudioManager.h"
#include "online/player/MPPlayerController.h"
#include "shared/MatchCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "online/player/AvatarIk.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class EmotesTest : public EngineFixture {
protected:
    void SetUp() override {
        // Made outside a room: the copy logs that it has no networked owner and sends nothing.
        root = MPPlayerTemplate::Build();
        p = root->GetComponent<MPPlayerController>();
        p->avatarAnim = p->avatar->gameObject()->GetComponent<Animator>();
        Step(1, kDt);
    }
    bool On(const Ref<Transform>& t) const { return t && t->gameObject()->activeSelf(); }
    bool On(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
    AudioListener* Ear() const { return p->fpsCam->gameObject()->GetComponent<AudioListener>(); }
    // The owner's view as it is outside a dance.
    void ExpectFirstPerson() const {
        EXPECT_FALSE(On(p->avatar));
        EXPECT_TRUE(On(p->armRig));
        EXPECT_TRUE(p->fpsCam->enabled());
        EXPECT_TRUE(Ear()->enabled());
        EXPECT_FALSE(On(p->danceCam));
        EXPECT_FALSE(On(p->emoji));
    }

    GameObject* root = nullptr;
    MPPlayerController* p = nullptr;
};

TEST_F(EmotesTest, aDanceShowsTheBodyThroughTheDanceCameraForThreeAndAHalfSeconds) {
    ExpectFirstPerson();
    p->Dance(1);
    EXPECT_TRUE(On(p->avatar));
    EXPECT_FALSE(On(p->armRig));
    EXPECT_FALSE(p->fpsCam->enabled());
    EXPECT_FALSE(Ear()->enabled());
    EXPECT_TRUE(On(p->danceCam));
    EXPECT_TRUE(On(p->emoji));
    EXPECT_EQ(p->emoji->transform()->localScale(), Vector3::zero);
    EXPECT_EQ(p->avatarAnim->GetInteger("DanceId"), 1);
    EXPECT_TRUE(p->IsDancing());
    Step(static_cast<int>(std::lround(3.4f / kDt)), kDt);
    EXPECT_TRUE(p->IsDancing());
    Step(static_cast<int>(std::lround(0.15f / kDt)), kDt);
    EXPECT_FALSE(p->IsDancing());
    ExpectFirstPerson();
    EXPECT_FALSE(p->IsInvoking("StopDancing"));
}

TEST_F(EmotesTest, dyingEndsTheDanceAtOnceAndNothingComesBackLater) {
    p->Dance(1);
    Step(10, kDt);
    p->QuitDancing();
    ExpectFirstPerson();
    EXPECT_FALSE(p->IsInvoking("StopDancing"));
    // Nothing of the dance comes back, nor goes, when its 3.5 s would have been up.
    Step(static_cast<int>(std::lround(4.f / kDt)), kDt);
    ExpectFirstPerson();
}

TEST_F(EmotesTest, quittingWithNoDanceChangesNothing) {
    p->fpsCam->SetEnabled(false);  // dead: the look is off, and stays off
    p->QuitDancing();
    EXPECT_FALSE(p->fpsCam->enabled());
    EXPECT_FALSE(On(p->danceCam));
}

TEST_F(EmotesTest, aRemoteCopysDanceSilencesTheUpperLayerAndShowsTheEmojiForThreeAndAHalfSeconds) {
    auto graph = std::make_shared<AnimatorController>("Two layers");
    graph->AddTrigger("Dance");
    graph->AddInt("DanceId");
    graph->AddLayer("Base Layer").AddState("Idle", AnimationClip::Create("Idle", 1.f));
    graph->AddLayer("Upper", 1.f).AddState("Hold", AnimationClip::Create("Hold", 1.f));
    p->avatarAnim->SetRuntimeAnimatorController(graph);
    p->DanceOnOthers(2);
    EXPECT_FLOAT_EQ(p->avatarAnim->GetLayerWeight(1), 0.f);
    EXPECT_EQ(p->avatarAnim->GetInteger("DanceId"), 2);
    EXPECT_TRUE(On(p->emoji));
    EXPECT_FALSE(On(p->danceCam));  // a remote copy has no dance camera to switch
    Step(static_cast<int>(std::lround(3.4f / kDt)), kDt);
    EXPECT_TRUE(On(p->emoji));
    Step(static_cast<int>(std::lround(0.15f / kDt)), kDt);
    EXPECT_FLOAT_EQ(p->avatarAnim->GetLayerWeight(1), 1.f);
    EXPECT_FALSE(On(p->emoji));
}

// The emoji eases to half size (a tenth of the way per 0.01 s) and rolls sin(8 t) × 15°.
struct EmojiCase {
    const char* name;
    int frames;
};
const EmojiCase kEmojiCases[] = {{"firstFrame", 1}, {"quarterTurn", 5}, {"fullLean", 10},
                                 {"backPastUpright", 20}, {"leaningTheOtherWay", 30}, {"grown", 100}};

class EmojiGrowth : public EmotesTest, public testing::WithParamInterface<EmojiCase> {};

TEST_P(EmojiGrowth, growsAndWobbles) {
    const int n = GetParam().frames;
    p->Dance(1);
    Step(n, kDt);
    const float scale = 0.5f * (1.f - std::pow(1.f - kDt * 10.f, static_cast<float>(n)));
    const Transform* e = p->emoji->transform();
    EXPECT_NEAR(e->localScale().x, scale, 1e-4f);
    EXPECT_NEAR(e->localScale().y, scale, 1e-4f);
    EXPECT_NEAR(e->localScale().z, scale, 1e-4f);
    const float roll = std::sin(8.f * kDt * static_cast<float>(n)) * 15.f;
    EXPECT_LT(Quaternion::Angle(e->localRotation(), Quaternion::Euler(0.f, 0.f, roll)), 0.05f) << roll;
    EXPECT_NEAR(p->emojiTimer, 8.f * kDt * static_cast<float>(n), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, EmojiGrowth, testing::ValuesIn(kEmojiCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmotesTest, theEmojiStandsStillWhileSwitchedOff) {
    Step(10, kDt);
    EXPECT_FLOAT_EQ(p->emojiTimer, 0.f);
}

// A face, not a ball: a drawn picture, clear round its edge, yellow in the middle, with dark
// eyes and a mouth, turned to the screen by its holder.
TEST_F(EmotesTest, theEmojiIsADrawnFaceTurnedToTheScreen) {
    auto* face = p->emoji->GetComponentInChildren<SpriteRenderer>(true);
    ASSERT_TRUE(face && face->sprite && face->sprite->texture());
    const Texture2D& tex = *face->sprite->texture();
    const int n = tex.width();
    EXPECT_LT(tex.GetPixel(1, 1).a, 0.05f);
    const Color middle = tex.GetPixel(n / 2, n * 3 / 5);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_GT(middle.g, 0.6f);
    EXPECT_LT(middle.b, 0.4f);
    const Color eye = tex.GetPixel(n / 2 - n * 16 / 100, n * 64 / 100);
    EXPECT_LT(eye.r + eye.g + eye.b, 1.2f);
    const Color mouth = tex.GetPixel(n / 2, n * 28 / 100);
    EXPECT_LT(mouth.g, 0.5f);
}

}  // namespace

// ---- the content: the voice-line words and the dance tune ----------------------------------

namespace {

TEST(MatchVoices, areTwentyOrMoreDistinctSpokenWordsTheServerTakes) {
    const std::vector<QuoteWord> words = MatchVoices::Words();
    ASSERT_GE(words.size(), 20u);
    EXPECT_LE(static_cast<std::int32_t>(words.size()), MatchCatalogue::kQuoteWords);  // every id passes the server
    std::set<std::string> texts;
    std::set<int> lengths;
    for (const QuoteWord& w : words) {
        SCOPED_TRACE(w.word);
        EXPECT_FALSE(w.word.empty());
        EXPECT_TRUE(texts.insert(w.word).second) << "two words read the same";
        ASSERT_TRUE(w.clip);
        // A word, not a sentence nor a click: long enough to say, short enough to chain three.
        EXPECT_GE(w.clip->length(), 0.15f);
        EXPECT_LE(w.clip->length(), 1.2f);
        lengths.insert(static_cast<int>(std::lround(w.clip->length() * 100.f)));
    }
    EXPECT_GE(lengths.size(), words.size() / 3) << "the takes should differ as their words do";
    // The first-run line's words exist.
    for (std::int32_t id : QuoteList::kDefaultQuote) EXPECT_LT(static_cast<std::size_t>(id), words.size());
}

class MatchBankDance : public EngineFixture {};

TEST_F(MatchBankDance, theDanceClipIsAShortTuneOfItsOwn) {
    MPAudioManager* bank = MatchSounds::Build();
    Step();
    ASSERT_TRUE(bank && bank->danceClip);
    EXPECT_GE(bank->danceClip->length(), MPPlayerController::kDanceSeconds);  // plays through the dance
    EXPECT_LE(bank->danceClip->length(), 6.f);
    EXPECT_NE(bank->danceClip, SoundLibrary::Get("music_dance"));  // not the boogie bomb's loop
}

TEST_F(EmotesTest, theDancerAndARemoteCopyBothPlayTheBanksDanceTune) {
    GameObject::Create("Match Audio")->AddComponent<MPAudioManager>([](MPAudioManager& b) {
        b.danceClip = AudioClip::Create("tune", std::vector<float>(4410, 0.1f), 1, 44100);
    });
    AudioSource* voice = p->avik->Voice();
    ASSERT_TRUE(voice);
    p->Dance(1);
    EXPECT_EQ(voice->voices().oneShots.size(), 1u);
    p->DanceOnOthers(1);
    EXPECT_EQ(voice->voices().oneShots.size(), 2u);
}

TEST_F(EmotesTest, theDanceCameraIsTheMainViewAndFramesTheDancerFromFeetToEmoji) {
    p->Dance(1);
    Step(static_cast<int>(std::lround(1.f / kDt)), kDt);  // the emoji has grown
    const Camera* cam = p->danceCam->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(Camera::main(), cam);  // name tags and the emoji's face turn to it
    const Vector3 feet = root->transform()->position();
    const Vector3 emojiTop = p->emoji->transform()->position() + Vector3(0.f, 0.35f, 0.f);
    for (const Vector3& point : {feet, emojiTop}) {
        const Vector3 v = cam->WorldToViewportPoint(point);
        EXPECT_GT(v.y, 0.03f) << point.y;
        EXPECT_LT(v.y, 0.97f) << point.y;
    }
    Step(static_cast<int>(std::lround(3.f / kDt)), kDt);
    EXPECT_EQ(Camera::main(), p->fpsCam.get());
}

}  // namespace
