// The match's effect bank: the shared systems moved and played (a busy explosion copied and
// the copy gone after 5 s), blood off, the camera shake by distance and through the
// first-person camera's parent, and the quality's shader put on its materials once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "online/match/MPFxManager.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

// The systems neither loop nor start by themselves, so one that plays was started by the bank.
// Emission over time is 0 and a single burst gives 10 particles, which lets a test tell a burst
// from one particle emitted by hand. With the default duration a system is done after about 3
// seconds: 2 of running and 1 of particle life.
ParticleSystem* System(const char* name, float duration = 2.f) {
    return GameObject::Create(name)->AddComponent<ParticleSystem>([duration](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.duration = duration;
        p.startLifetime = 1.f;
        p.rateOverTime = 0.f;
        p.bursts = {{0.f, 10}};
        p.startColor = Color(0.9f, 0.8f, 0.1f, 1.f);
    });
}

class MPFxManagerTest : public EngineFixture {
protected:
    // `blood`, `quality`: the player's settings; no ProgressManager when quality < 0.
    void Build(bool blood = true, int quality = 4) {
        Random::InitState(5);
        // A negative quality leaves the ProgressManager out altogether, which is how the bank is
        // tested without settings. When there is one, it is made before the bank, which reads the
        // blood and quality settings as it starts.
        if (quality >= 0) {
            GameObject::Create("boot")->AddComponent<ProgressManager>([=](ProgressManager& p) {
                p.enableBlood = blood;
                p.qualityLevel = quality;
            });
        }
        GameObject* camObj = GameObject::Create("Main Camera");
        // The tag makes this the main camera, the one an explosion is expected to shake.
        camObj->SetTag("MainCamera");
        camObj->AddComponent<Camera>();
        look = camObj->AddComponent<Look>();
        cam = camObj->transform();
        explosion = System("Explosion");
        blood_ = System("Blood");
        hit = System("Hit");
        fence = System("Fence");
        rainbow = System("Rainbow");
        mat = Material::Create("Standard");
        fx = GameObject::Create("MP Fx Manager")->AddComponent<MPFxManager>([&](MPFxManager& f) {
            f.explosionPs = explosion;
            f.bloodPs = blood_;
            f.hitPs = hit;
            f.fencePs = fence;
            f.rainbowXplosion = rainbow;
            f.UltraMats = {mat};
        });
        // One frame lets the bank finish starting, so the tests find its look, hit colour, blood
        // setting and materials already handled.
        Step();
    }

    Transform* cam = nullptr;
    Look* look = nullptr;
    ParticleSystem *explosion = nullptr, *blood_ = nullptr, *hit = nullptr, *fence = nullptr, *rainbow = nullptr;
    std::shared_ptr<Material> mat;
    MPFxManager* fx = nullptr;
};

TEST_F(MPFxManagerTest, takesTheLookTheHitColourAndTheBloodSettingAtStart) {
    Build(true);
    EXPECT_EQ(MPFxManager::Instance(), fx);
    EXPECT_EQ(fx->look.get(), look);
    // The colour is the start colour that the helper gave the hit system, so the bank takes its
    // default from there and not from a constant of its own.
    EXPECT_EQ(fx->defaultHitColor, Color(0.9f, 0.8f, 0.1f, 1.f));
    EXPECT_TRUE(fx->showblood);
}

TEST_F(MPFxManagerTest, aSecondExplosionWhileTheFirstPlaysRunsAsACopyAtItsOwnPlaceGoneAfterFiveSeconds) {
    Build();
    // Its cone turned to open upwards, as the scene's explosion is.
    const Quaternion upright = Quaternion::Euler(-90.f, 0.f, 0.f);
    explosion->transform()->SetRotation(upright);
    fx->PlayExplosionPs({10.f, 0.f, 0.f});
    // An idle shared system is moved to the blast itself. The second call comes while it still
    // plays, and moving it then would drag the first explosion across the map, hence the copy.
    EXPECT_EQ(explosion->transform()->position(), Vector3(10.f, 0.f, 0.f));
    EXPECT_TRUE(explosion->isPlaying());
    fx->PlayExplosionPs({-20.f, 1.f, 5.f});
    // The shared one stays with the first blast.
    EXPECT_EQ(explosion->transform()->position(), Vector3(10.f, 0.f, 0.f));
    Step();
    GameObject* copy = GameObject::Find("Explosion(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(-20.f, 1.f, 5.f));
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), upright), 0.01f) << "its fire would go sideways";
    EXPECT_TRUE(copy->GetComponent<ParticleSystem>()->isPlaying());
    // At 60 frames a second this makes 291 frames since the copy was made, or 4.85 seconds. The 20
    // that follow bring it to 311, about 5.2 seconds, so the removal is pinned between the two.
    Step(4 * 60 + 50);  // just short of 5 s
    EXPECT_NE(GameObject::Find("Explosion(Clone)"), nullptr);
    Step(20);
    EXPECT_EQ(GameObject::Find("Explosion(Clone)"), nullptr);
    // Done playing, the shared one goes to the next blast itself: no copy.
    fx->PlayExplosionPs({1.f, 2.f, 3.f});
    EXPECT_EQ(explosion->transform()->position(), Vector3(1.f, 2.f, 3.f));
    Step();
    EXPECT_EQ(GameObject::Find("Explosion(Clone)"), nullptr);
}

struct BloodCase {
    const char* name;
    bool blood;
    bool plays;
};
const BloodCase kBlood[] = {{"bloodOnSprays", true, true}, {"bloodOffShowsNothing", false, false}};

class MPFxManagerBlood : public MPFxManagerTest, public testing::WithParamInterface<BloodCase> {};

// With blood off the system is not even moved: it stays where it was created, and so the position
// check is expected to fail along with the other two.
TEST_P(MPFxManagerBlood, followsTheBloodSetting) {
    Build(GetParam().blood);
    fx->PlayBloodPs({3.f, 1.f, 2.f});
    // The burst is given out when the system is simulated, so the particles can be counted only
    // after a frame.
    Step();
    EXPECT_EQ(blood_->isPlaying(), GetParam().plays);
    EXPECT_EQ(blood_->particleCount() > 0, GetParam().plays);
    EXPECT_EQ(blood_->transform()->position() == Vector3(3.f, 1.f, 2.f), GetParam().plays);
}
INSTANTIATE_TEST_SUITE_P(Table, MPFxManagerBlood, testing::ValuesIn(kBlood),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MPFxManagerTest, aHitEmitsExactlyOneParticleWhereItHit) {
    Build();
    fx->PlayHit({4.f, 1.5f, -2.f});
    EXPECT_EQ(hit->transform()->position(), Vector3(4.f, 1.5f, -2.f));
    // Counted without stepping a frame, so the particle is emitted by the call itself. Playing the
    // system would release its burst of 10 instead.
    EXPECT_EQ(hit->particleCount(), 1);
    EXPECT_FALSE(hit->isPlaying());  // no burst of its own
}

TEST_F(MPFxManagerTest, fenceAndGlobalEffectsGoWhereTheyAreAskedAndPlay) {
    Build();
    fx->PlayFencePs({7.f, 0.5f, 1.f}, {0.f, 90.f, 0.f});
    EXPECT_EQ(fence->transform()->position(), Vector3(7.f, 0.5f, 1.f));
    // The angle goes through a quaternion and back, so it is compared with a tolerance, unlike the
    // position, which is stored as given.
    EXPECT_NEAR(fence->transform()->eulerAngles().y, 90.f, 1e-3f);
    EXPECT_TRUE(fence->isPlaying());
    fx->PlayGloabalPs(rainbow, {-1.f, 0.f, 9.f});
    EXPECT_EQ(rainbow->transform()->position(), Vector3(-1.f, 0.f, 9.f));
    EXPECT_TRUE(rainbow->isPlaying());
    fx->PlayGloabalPs(nullptr, Vector3::zero);  // a missing system is skipped
}

struct ShakeCase {
    const char* name;
    float dist;
    bool shakes;
    float magnitude;
};
// The strength falls in a straight line from 4 at the blast to 0 at 100 metres: 4 * (1 - 50 / 100)
// = 2, and 4 * (1 - 99 / 100) = 0.04. At 100 and beyond no shake is started at all, rather than
// one of zero or negative strength.
const ShakeCase kShakes[] = {
    {"atTheBlast", 0.f, true, 4.f},       {"at50MetresHalf", 50.f, true, 2.f}, {"justInside100", 99.f, true, 0.04f},
    {"at100MetresNone", 100.f, false, 0.f}, {"farAwayNone", 250.f, false, 0.f},
};

class MPFxManagerShake : public MPFxManagerTest, public testing::WithParamInterface<ShakeCase> {};

TEST_P(MPFxManagerShake, anExplosionShakesTheMainCameraByItsDistance) {
    const ShakeCase& c = GetParam();
    Build();
    // The camera and the blast share x and y, so the distance between them is exactly the row's
    // number.
    cam->SetPosition({0.f, 1.f, 0.f});
    cam->SetLocalEulerAngles({5.f, 30.f, 0.f});
    fx->PlayExplosionPs({0.f, 1.f, c.dist});
    const auto& shakes = CameraShaker::Instance().ShakeInstances();
    // Must be an ASSERT, since the first shake is read below. Rows without a shake end right after
    // it.
    ASSERT_EQ(shakes.size(), c.shakes ? 1u : 0u);
    if (!c.shakes) return;
    EXPECT_NEAR(shakes[0]->magnitude, c.magnitude, 1e-4f);
    EXPECT_FLOAT_EQ(shakes[0]->roughness, 4.f);
    EXPECT_EQ(CameraShaker::Instance().target(), cam);
    // The shaker moves the camera around a rest pose. That pose has to be the camera's own place
    // and turn, or the shake would pull it towards the origin.
    EXPECT_LT(Vector3::Distance(CameraShaker::Instance().RestPositionOffset, {0.f, 1.f, 0.f}), 1e-5f);
    EXPECT_NEAR(CameraShaker::Instance().RestRotationOffset.y, 30.f, 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Table, MPFxManagerShake, testing::ValuesIn(kShakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MPFxManagerTest, theShakeFadesInOverThreeQuartersOfASecondAndOutOverOne) {
    Build();
    fx->ShakeCam(cam, 0.f);
    // Taken out of the list now, because the shaker may have dropped its entry by the end. The
    // last check accepts either a dropped shake or an inactive one.
    auto shake = CameraShaker::Instance().ShakeInstances().at(0);
    // Thirty frames are 0.5 of the 0.75 seconds of fading in, so the fade should stand near 0.67,
    // inside the two limits. The later steps reach 116 frames, about 1.93 seconds, past the 1.75
    // that fading in and out take together.
    Step(30);  // 0.5 s: still rising
    EXPECT_GT(shake->normalizedFadeTime(), 0.5f);
    EXPECT_LT(shake->normalizedFadeTime(), 0.8f);
    Step(20);  // past 0.75 s: at the top, on its way out
    Step(66);  // about 1 s later: gone
    EXPECT_TRUE(CameraShaker::Instance().ShakeInstances().empty() ||
                shake->currentState() == CameraShakeInstance::State::Inactive);
}

TEST_F(MPFxManagerTest, theFirstPersonCameraShakesThroughItsParentAndKeepsItsOwnRotation) {
    Build();
    GameObject* head = GameObject::Create("Head");
    GameObject* body = GameObject::Create("Body");
    head->transform()->SetParent(body->transform(), false);
    head->transform()->SetLocalPosition({0.f, 1.6f, 0.1f});
    // The head is turned: its turn is not where the shake comes to rest.
    head->transform()->SetLocalRotation(Quaternion::Euler(8.f, 30.f, 0.f));
    // The bank knows the first-person camera by this name. Under another name it would be shaken
    // directly, like the main camera above.
    GameObject* fps = GameObject::Create(MPFxManager::kFirstPersonCamName);
    fps->transform()->SetParent(head->transform(), false);
    const Quaternion own = Quaternion::Euler(12.f, 0.f, 0.f);
    fps->transform()->SetLocalRotation(own);
    fx->ShakeCam(fps->transform(), 10.f);
    CameraShaker& shaker = CameraShaker::Instance();
    EXPECT_EQ(shaker.target(), head->transform());
    // The rest position is the head's place relative to the body, so the shake stays around eye
    // height wherever the body goes.
    EXPECT_EQ(shaker.RestPositionOffset, Vector3(0.f, 1.6f, 0.1f));
    EXPECT_EQ(shaker.RestRotationOffset, Vector3::zero);
    bool headMoved = false;
    for (int i = 0; i < 30; ++i) {
        Step();
        headMoved = headMoved || Quaternion::Angle(head->transform()->localRotation(), Quaternion::identity) > 0.01f;
        // Checked in each frame, since a shake written to the camera itself would replace the 12
        // degrees it is pitched by.
        EXPECT_LT(Quaternion::Angle(fps->transform()->localRotation(), own), 1e-3f) << "frame " << i;
    }
    EXPECT_TRUE(headMoved);
}

struct QualityCase {
    const char* name;
    int quality;  // ProgressManager.qualityLevel; -1: no settings at all
    const char* shader;
};
// Level 4 alone gets the bumped shader in this table. Level 3 sits just under that border, and a
// game without settings is treated like a low level, not like the top one.
const QualityCase kQualities[] = {
    {"topQualityBumpedSpecular", 4, "Mobile/Bumped Specular"}, {"highDiffuse", 3, "Mobile/Diffuse"},
    {"lowestDiffuse", 0, "Mobile/Diffuse"}, {"noSettingsDiffuse", -1, "Mobile/Diffuse"},
};

class MPFxManagerQuality : public MPFxManagerTest, public testing::WithParamInterface<QualityCase> {};

TEST_P(MPFxManagerQuality, putsTheChosenQualitysShaderOnItsMaterialsOnce) {
    Build(true, GetParam().quality);
    EXPECT_EQ(mat->shader()->name, GetParam().shader);
    // The list is emptied once its materials are done, so a material added later is the way to see
    // whether the work is repeated.
    EXPECT_TRUE(fx->UltraMats.empty());
    // Once a scene: a material handed over after the start is left as it is.
    auto late = Material::Create("Standard");
    fx->UltraMats = {late};
    Step(5);
    EXPECT_EQ(late->shader()->name, "Standard");
}
INSTANTIATE_TEST_SUITE_P(Table, MPFxManagerQuality, testing::ValuesIn(kQualities),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
