// A body gun model's loose copy: made at creation, hidden while the model is on, thrown
// forward and up (spinning about the gun's right axis) when it goes off; nothing at all
// without a template.

#include "online/player/AvatarWeaponFx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

class AvatarWeaponFxTest : public EngineFixture {
protected:
    // A player at (0, 0, 0) facing +x with a gun model 1.3 m up in his hand, off as the
    // template keeps them; its loose template (a body) under an off holder.
    AvatarWeaponFx* Gun(bool withTemplate) {
        GameObject* player = GameObject::Create("Player");
        player->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
        GameObject* model = GameObject::Create("Gun 1");
        model->transform()->SetParent(player->transform(), false);
        model->transform()->SetLocalPosition({0.3f, 1.3f, 0.2f});
        // Turned in the hand: the throw goes by the player's forward, the spin by the gun's right.
        model->transform()->SetLocalEulerAngles({0.f, 35.f, 0.f});
        if (withTemplate) {
            GameObject* holder = GameObject::Create("Loose Guns");
            holder->transform()->SetParent(player->transform(), false);
            GameObject* loose = GameObject::Create("Loose Gun 1");
            loose->transform()->SetParent(holder->transform(), false);
            loose->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.1f, 0.15f, 0.8f}); });
            loose->AddComponent<Rigidbody>();
            holder->SetActive(false);
            original = loose;
        }
        model->SetActive(false);
        AvatarWeaponFx* fx = model->AddComponent<AvatarWeaponFx>([this](AvatarWeaponFx& f) { f.gunToDrop = original; });
        return fx;
    }
    GameObject* original = nullptr;
};

TEST_F(AvatarWeaponFxTest, hidesTheLooseCopyWhileOnAndThrowsItForwardAndUpWhenSwitchedOff) {
    Random::InitState(7);
    AvatarWeaponFx* fx = Gun(true);
    GameObject* model = fx->gameObject();
    model->SetActive(true);  // creation: the copy is made, standing in the scene, hidden
    GameObject* loose = fx->gunToDrop.get();
    ASSERT_TRUE(loose);
    EXPECT_NE(loose, original);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_FALSE(loose->activeSelf());
    for (int round = 0; round < 6; ++round) {
        model->SetActive(false);
        ASSERT_TRUE(loose->activeSelf());
        EXPECT_LT(Vector3::Distance(loose->transform()->position(), model->transform()->position()), 1e-4f);
        const Vector3 v = loose->GetComponent<Rigidbody>()->velocity();
        // Forward is +x: a whole 1 or 2 ahead, a whole 5 to 7 up, nothing sideways.
        EXPECT_TRUE(std::abs(v.x - 1.f) < 1e-4f || std::abs(v.x - 2.f) < 1e-4f) << v.x;
        EXPECT_GE(v.y, 5.f);
        EXPECT_LE(v.y, 7.f);
        EXPECT_NEAR(v.y, std::round(v.y), 1e-4f);
        EXPECT_NEAR(v.z, 0.f, 1e-4f);
        const Vector3 spin = loose->GetComponent<Rigidbody>()->angularVelocity();
        EXPECT_LT(Vector3::Distance(spin, model->transform()->right() * 100.f), 1e-2f);
        Step(10);
        EXPECT_LT(loose->GetComponent<Rigidbody>()->velocity().y, v.y) << "falls under gravity";
        model->SetActive(true);
        EXPECT_FALSE(loose->activeSelf());
    }
    EXPECT_FALSE(original->activeInHierarchy()) << "the template itself never shows";
    // The copy goes with its gun model.
    Object::Destroy(model);
    Step(1);
    EXPECT_FALSE(fx->gunToDrop);
}

TEST_F(AvatarWeaponFxTest, theThrowTakesEveryWholeSpeedOfItsRanges) {
    Random::InitState(11);
    AvatarWeaponFx* fx = Gun(true);
    fx->gameObject()->SetActive(true);
    std::set<int> ahead, up;
    for (int i = 0; i < 60; ++i) {
        fx->gameObject()->SetActive(false);
        const Vector3 v = fx->gunToDrop->GetComponent<Rigidbody>()->velocity();
        ahead.insert(static_cast<int>(std::lround(v.x)));
        up.insert(static_cast<int>(std::lround(v.y)));
        fx->gameObject()->SetActive(true);
    }
    EXPECT_EQ(ahead, (std::set<int>{1, 2}));
    EXPECT_EQ(up, (std::set<int>{5, 6, 7}));
}

TEST_F(AvatarWeaponFxTest, withoutATemplateSwitchingDoesNothing) {
    AvatarWeaponFx* fx = Gun(false);
    const std::size_t before = Object::FindObjectsOfType<Transform>(true).size();
    for (bool on : {true, false, true, false}) fx->gameObject()->SetActive(on);
    Step(2);
    EXPECT_FALSE(fx->gunToDrop);
    EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AvatarWeaponFxTest, aReplayedShotFlashesTheMuzzleAndSoundsOnlyWhenAsked) {
    AvatarWeaponFx* fx = Gun(false);
    GameObject* model = fx->gameObject();
    fx->muzzle = model->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.rateOverTime = 0.f;
        p.bursts = {{0.f, 5}};
    });
    model->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.clip = AudioClip::Create("shot", std::vector<float>(4410, 0.1f), 1, 44100);
    });
    model->SetActive(true);
    ASSERT_EQ(fx->aud.get(), model->GetComponent<AudioSource>());
    fx->ShowEffects(false);
    EXPECT_TRUE(fx->muzzle->isPlaying());
    EXPECT_FALSE(fx->aud->isPlaying());
    fx->muzzle->Stop();
    fx->ShowEffects(true);
    EXPECT_TRUE(fx->muzzle->isPlaying());
    EXPECT_TRUE(fx->aud->isPlaying());
}

TEST_F(AvatarWeaponFxTest, aReplayedShotThrowsOneCaseAndStreaksOneTracerTowardThePointOrAlongTheBarrel) {
    AvatarWeaponFx* fx = Gun(false);
    GameObject* model = fx->gameObject();
    auto quiet = [](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.rateOverTime = 0.f;
    };
    GameObject* streak = GameObject::Create("Tracer");
    streak->transform()->SetParent(model->transform(), false);
    streak->transform()->SetLocalPosition({0.f, 0.05f, 0.6f});
    fx->tracer = streak->AddComponent<ParticleSystem>([&quiet](ParticleSystem& p) {
        quiet(p);
        p.startSpeed = 100.f;
        p.startLifetime = 0.5f;
    });
    GameObject* port = GameObject::Create("Eject");
    port->transform()->SetParent(model->transform(), false);
    fx->shell = port->AddComponent<ParticleSystem>(quiet);
    model->SetActive(true);
    fx->ShowEffects(false);
    EXPECT_EQ(fx->shell->particleCount(), 1);
    EXPECT_EQ(fx->tracer->particleCount(), 0);  // a tracer needs to know where the shot went

    const Vector3 target(12.f, 1.f, 4.f);
    fx->ShowTracer(target);
    const Vector3 toTarget = (target - streak->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(streak->transform()->forward(), toTarget), 0.9999f);
    EXPECT_EQ(fx->tracer->particleCount(), 1);
    // It lives only as long as it takes to get there (here well under its own half second).
    const float reach = Vector3::Distance(streak->transform()->position(), target);
    EXPECT_NEAR(fx->tracer->startLifetime.max, reach / 100.f, 1e-5f);
    fx->ShowTracer(streak->transform()->position() + streak->transform()->forward() * 200.f);
    EXPECT_FLOAT_EQ(fx->tracer->startLifetime.max, 0.5f);  // never longer than its own
    fx->ShowTracer();
    EXPECT_GT(Vector3::Dot(streak->transform()->forward(), model->transform()->forward()), 0.9999f);
    EXPECT_EQ(fx->tracer->particleCount(), 3);
    EXPECT_FLOAT_EQ(fx->tracer->startLifetime.max, 0.5f);
}

}  // namespace
