/*
 * Builds a complete player on a bare floor and checks the body that its selfie camera shows: the
 * dressing, the headwear per hero, the talking face and the arm. The fixture plugs a scripted
 * microphone into the face, and the tests drive the camera app through the player, step the engine
 * and read the result off the body. The microphone stays shared between the face and the fixture,
 * so a test can feed it sound and see whether it is being recorded. Sound has to be written
 * between steps, while a recording is running.
 */
#include "content/player/SelfieBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/characters/Humanoid.h"
#include "content/player/PlayerContent.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "interface/MicInput.h"
#include "interface/Selfie.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// A microphone playing a steady tone while it records.
class ToneMic final : public MicSampleSource {
public:
    float amplitude = 0.4f;
    std::shared_ptr<AudioClip> clip;
    bool on = false;
    // Counts recordings over the whole test and is not reset by Start, so a second opening of the
    // camera app shows as 2.
    int starts = 0;
    // Samples since the last Start. It keeps growing past the clip's length; the remainder by the
    // clip's samples gives the place in the ring.
    std::int64_t written = 0;
    std::vector<std::string> Devices() override { return {"Test Mic"}; }
    std::shared_ptr<AudioClip> Start(const std::string&, bool, int seconds, int frequency) override {
        clip = AudioClip::Create("Tone", seconds * frequency, 1, frequency);
        on = true;
        written = 0;
        ++starts;
        return clip;
    }
    void End(const std::string&) override { on = false; }
    int Position(const std::string&) override { return on ? static_cast<int>(written % clip->samples()) : 0; }
    // Samples alternate between plus and minus the amplitude, by the parity of the running count,
    // so the tone goes on unbroken from one write to the next. With no recording on it returns at
    // once, which also covers the time before the first Start, when there is no clip yet.
    void Write(int n) {
        if (!on) return;
        std::vector<float> s(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = (written + i) % 2 ? amplitude : -amplitude;
        clip->SetData(s, static_cast<int>(written % clip->samples()));
        written += n;
    }
};

class SelfieBodyTest : public EngineFixture {
protected:
    PlayerController* player = nullptr;
    GameObject* body = nullptr;
    Selfie* selfie = nullptr;
    MicInput* face = nullptr;
    std::shared_ptr<ToneMic> mic = std::make_shared<ToneMic>();

    void SetUp() override {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        // One metre thick and centred at -0.5, so its top lies at y = 0.
        ground->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({40.f, 1.f, 40.f}); });
        GameObject::Create("Progress")->AddComponent<ProgressManager>();
        player = PlayerContent::Build({0.f, 1.f, 0.f}, 0.f);
        body = player->selfieVrel.get();
        ASSERT_TRUE(body);
        selfie = body->GetComponent<Selfie>();
        ASSERT_TRUE(selfie);
        // The body starts out inactive, so the search has to include inactive objects.
        face = body->GetComponentInChildren<MicInput>(true);
        ASSERT_TRUE(face);
        // Handed over before the first step, so the face already has this source when a test opens
        // the camera app.
        face->source = mic;
        Step(1, kDt);
    }

    // Each frame gets its sound before it is stepped. 735 samples at 60 frames a second make
    // 44,100 a second. The cast drops a part frame, so 1.5 s comes to 89 or 90 frames.
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            mic->Write(735);
            Step(1, kDt);
        }
    }
};

TEST_F(SelfieBodyTest, theBodyIsDressedWithItsBonesTargetsAndFocus) {
    EXPECT_FALSE(body->activeSelf()) << "hidden until the camera app opens";
    EXPECT_EQ(selfie->headwear.size(), static_cast<std::size_t>(SelfieBody::kHeroes));
    EXPECT_GE(selfie->moustache.size(), 2u);
    EXPECT_GE(selfie->beard.size(), 2u);
    EXPECT_GE(selfie->eyewear.size(), 2u);
    EXPECT_GE(selfie->costumes.size(), 1u);
    EXPECT_EQ(selfie->head.get(), Humanoid::Find(body, "Head"));
    ASSERT_TRUE(selfie->rightArm);
    EXPECT_TRUE(selfie->handTarget && selfie->headTargetCam);
    ASSERT_TRUE(selfie->dof);
    EXPECT_EQ(selfie->dof->gameObject(), player->selfieCam->gameObject());
    EXPECT_FALSE(selfie->dof->enabled());
    for (const auto& c : selfie->costumes) EXPECT_FALSE(c->activeSelf());
    // The face: four mouths, the closed one with its four looks; brows, beard, moustache, eyes.
    for (const auto& m : face->mouthSprites) EXPECT_TRUE(m);
    EXPECT_GE(face->mouthSprites[0]->childCount(), 4);
    EXPECT_TRUE(face->eyebrows && face->beard && face->moustache && face->Eyes[0] && face->Eyes[1]);
}

// Headwear is indexed by hero number: for each choice the whole list is checked, so exactly one
// piece may be on and the one before must have gone off.
TEST_F(SelfieBodyTest, eachHeroWearsItsOwnHeadwear) {
    for (int hero = 0; hero < SelfieBody::kHeroes; ++hero) {
        ProgressManager::Instance()->selectedCharacter = hero;
        selfie->RondomiseLook();
        for (int i = 0; i < SelfieBody::kHeroes; ++i)
            EXPECT_EQ(selfie->headwear[static_cast<std::size_t>(i)]->activeSelf(), i == hero) << hero;
    }
}

// Closing the app must end the recording, not just hide the body, and opening it again must start
// a fresh one.
TEST_F(SelfieBodyTest, theFaceTalksOnlyWhileTheCameraAppIsOpen) {
    player->EnableSelfieMode(true);
    Step(1, kDt);
    EXPECT_EQ(mic->starts, 1);
    Play(1.5f);
    EXPECT_EQ(face->MouthShape(), 3);
    EXPECT_GT(face->mouthSprites[3]->localScale().x, 1.1f);
    player->EnableSelfieMode(false);
    Step(1, kDt);
    EXPECT_FALSE(mic->on);
    player->EnableSelfieMode(true);
    Step(1, kDt);
    EXPECT_EQ(mic->starts, 2);
}

TEST_F(SelfieBodyTest, theArmHoldsThePhoneTowardTheCamera) {
    player->EnableSelfieMode(true);
    Step(3, kDt);
    Transform* hand = Humanoid::Find(body, "RightHand");
    Transform* shoulder = selfie->rightArm.get();
    const Vector3 toCam = (player->selfieCam->transform()->position() - shoulder->position()).normalized();
    const Vector3 along = (hand->position() - shoulder->position()).normalized();
    // A dot product of unit vectors is the cosine of the angle between them: 0.9 lets the arm
    // stray about 26 degrees from the line to the camera, while 0.99 below holds the head to about
    // 8.
    EXPECT_GT(Vector3::Dot(along, toCam), 0.9f) << "the arm reaches toward the phone's camera";
    const Vector3 toHead = (player->selfieCam->transform()->position() - selfie->head->position()).normalized();
    EXPECT_GT(Vector3::Dot(selfie->head->forward(), toHead), 0.99f);
}

}  // namespace

namespace {

TEST_F(SelfieBodyTest, switchingHeroRedressesTheSelfieBody) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });
    Step(1, kDt);
    // The hero number is set in both places before the switch, the saved choice and the director's
    // own selection. No step follows the switch, so the new headwear has to be on by the time the
    // call returns.
    ProgressManager::Instance()->selectedCharacter = 1;
    gm->selectedVrel = 1;
    gm->SwitchCharacter();
    EXPECT_TRUE(selfie->headwear[1]->activeSelf());
    EXPECT_FALSE(selfie->headwear[0]->activeSelf());
    EXPECT_EQ(selfie->wearIds[0], 1);
}

}  // namespace
