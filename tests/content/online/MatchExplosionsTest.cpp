// The match director's blast in its own world, before the round and without other players:
// bodies, the maps' cars, fences and trees take it by their tags (a car pushed and wrecked
// with no wanted level and no city director), a person is only a loose body here, each broken
// fence and tree comes back 60 s after its own break in break order, the boogie bomb touches
// nothing and plays the crickets for nobody, a firework is only sound; and the paid snowball's
// ring and coin; and the match scene's wiring and throwables.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/online/MatchScene.h"
#include "content/online/OnlineTemplates.h"
#include "content/vehicles/Fleet.h"
#include "content/weapons/WeaponTemplates.h"
#include "content/world/Props.h"
#include "director/Bank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MPGrenade.h"
#include "shared/Throw.h"
#include "platform/multiplayer/NetworkPoseSync.h"
#include "platform/multiplayer/NetworkView.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kDt = 0.1f;

class MatchBlast : public EngineFixture {
protected:
    void SetUp() override {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400.f, 1.f, 400.f}); });
        GameObject* sound = GameObject::Create("Sound Bank");
        sound->AddComponent<AudioSource>();
        audio = sound->AddComponent<MPAudioManager>([](MPAudioManager& a) {
            a.grenadeSound = AudioClip::Create("bang", 100, 1, 1000);
            a.crickets = AudioClip::Create("crickets", 100, 1, 1000);
        });
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>([](MPGameManager& g) {
            g.explosionMask = LayerMask(Physics::kAllLayers);
            g.snowBall = WeaponTemplates::SnowBall();
        });
        Step();
    }
    Rigidbody* LooseBody(Vector3 at, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create("Crate");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.3f); });
        return go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    }
    int Sounds() const { return static_cast<int>(audio->aud->voices().oneShots.size()); }
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }

    MPAudioManager* audio = nullptr;
    Bank* bank = nullptr;
    MPGameManager* gm = nullptr;
};

TEST_F(MatchBlast, beforeTheRoundItPushesBodiesWrecksCarsAndBreaksFencesAndTrees) {
    ASSERT_FALSE(gm->gameStarted);
    const Vector3 at(0.f, 0.5f, 0.f);
    Rigidbody* crate = LooseBody({3.f, 0.5f, 0.f});
    Rigidbody* person = LooseBody({0.f, 0.5f, 3.f}, "PPL");  // no people in a match: a body
    // A body under a parent that is not a tree is nobody's to move.
    Rigidbody* fixed = LooseBody({-3.f, 0.5f, 0.f});
    fixed->transform()->SetParent(GameObject::Create("Shelf")->transform(), true);
    GameObject* car = Fleet::Build(0, {0.f, 0.7f, -5.f}, 0.f);
    ASSERT_NE(car, nullptr);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    ASSERT_NE(vp, nullptr);
    GameObject* fence = Props::FencePanel({-2.f, 0.f, 4.f}, 0.f, Color::white, nullptr);
    GameObject* tree = Props::Tree({4.f, 0.f, 4.f}, Props::TreeKind::Birch, 1.f, nullptr);
    Step();
    const int health = vp->carHealth;
    const int sounds = Sounds();

    gm->MakeExplosion(at, 10.f, 1.f, false, MPGameManager::kGrenadeGunId);

    EXPECT_NEAR(crate->velocity().x, 20.f, 1e-3f);
    EXPECT_NEAR(person->velocity().z, 20.f, 1e-3f);
    EXPECT_EQ(fixed->velocity(), Vector3::zero);
    // Thrown away from the centre at 0.45 × its mass held to 100, and wrecked once.
    const Rigidbody* carBody = vp->rb.get();
    ASSERT_NE(carBody, nullptr);
    EXPECT_NEAR(carBody->velocity().magnitude(), 45.f, 0.05f);
    EXPECT_LT(carBody->velocity().z, 0.f);
    EXPECT_EQ(vp->carHealth, health - 1000);
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_FALSE(tree->activeSelf());
    // The tree's trunk and its zone were both in reach: one break, one return.
    EXPECT_EQ(gm->fences.size(), 2u);
    EXPECT_EQ(Sounds(), sounds + 1);  // the bang; no crickets

    // The wreck burns out and blows up in its own time, with no city director or wanted level.
    Seconds(8.f);
    EXPECT_EQ(gm->wantedLevel, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchBlast, eachBrokenFenceAndTreeComesBackSixtySecondsAfterItsOwnBreakInBreakOrder) {
    GameObject* fence = Props::FencePanel({0.f, 0.f, 0.f}, 0.f, Color::white, nullptr);
    GameObject* tree = Props::Tree({50.f, 0.f, 0.f}, Props::TreeKind::Broadleaf, 1.f, nullptr);
    Step();
    gm->MakeExplosion({1.f, 0.5f, 1.f}, 3.f, 1.f, false, 2);
    Seconds(20.f);
    gm->MakeExplosion({50.f, 0.5f, 1.f}, 3.f, 1.f, false, 2);
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_FALSE(tree->activeSelf());

    Seconds(39.8f);  // 59.8 s after the fence broke
    EXPECT_FALSE(fence->activeSelf());
    Seconds(0.4f);
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_FALSE(tree->activeSelf());
    Seconds(19.6f);  // 59.8 s after the tree broke
    EXPECT_FALSE(tree->activeSelf());
    Seconds(0.4f);
    EXPECT_TRUE(tree->activeSelf());
    EXPECT_TRUE(gm->fences.empty());
}

TEST_F(MatchBlast, aBoogieBombTouchesNothingAndPlaysTheCricketsWhenNobodyDances) {
    Rigidbody* crate = LooseBody({2.f, 0.5f, 0.f});
    Rigidbody* person = LooseBody({0.f, 0.5f, 2.f}, "PPL");
    GameObject* fence = Props::FencePanel({-2.f, 0.f, 1.f}, 0.f, Color::white, nullptr);
    Step();
    const int sounds = Sounds();
    gm->gameStarted = true;  // the round makes no difference to a boogie bomb
    gm->MakeExplosion({0.f, 0.5f, 0.f}, 7.5f, 1.f, true, 2);
    EXPECT_EQ(crate->velocity(), Vector3::zero);
    EXPECT_EQ(person->velocity(), Vector3::zero);  // nobody in a match dances but players
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_TRUE(gm->fences.empty());
    EXPECT_EQ(Sounds(), sounds + 1);  // the crickets
}

TEST_F(MatchBlast, aFireworkIsOnlyItsBangUnlessSomethingCoversItsPoint) {
    Rigidbody* beside = LooseBody({0.5f, 0.5f, 0.f});
    GameObject* fence = Props::FencePanel({-1.f, 0.f, 0.3f}, 0.f, Color::white, nullptr);
    Step();
    const int sounds = Sounds();
    gm->MakeExplosion({0.f, 0.5f, 0.f}, 0.f, 0.f, false, 2);
    EXPECT_EQ(beside->velocity(), Vector3::zero);
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_EQ(Sounds(), sounds + 1);
}

TEST_F(MatchBlast, theEleventhSnowballIsTheFirstSwitchedOnAndEachThrowCostsOneCoin) {
    std::vector<Ref<GameObject>> first;
    for (int i = 0; i < 10; ++i) {
        GameObject* s = gm->GetSnowBall();
        ASSERT_NE(s, nullptr);
        s->SetActive(false);
        first.emplace_back(s);
    }
    GameObject* again = gm->GetSnowBall();
    EXPECT_EQ(again, first.front().get());
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(gm->nextsnowBall, 1);

    // A paid throw from a hand model scaled 1.5 × 2: the next snowball, at the hand, as large,
    // flying at the force and 3 m/s up.
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetLocalScale(Vector3::one * 1.5f);
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(arm->transform(), false);
    hand->transform()->SetLocalScale(Vector3::one * 2.f);
    hand->transform()->SetPositionAndRotation({4.f, 1.5f, 2.f}, Quaternion::Euler(0.f, 30.f, 0.f));
    bank->MyMoney = 5;
    gm->SpawnGrenade(hand->transform(), {0.f, 0.f, 12.f}, 2.f, 20);
    GameObject* thrown = first[1].get();
    EXPECT_EQ(bank->MyMoney, 4);
    EXPECT_TRUE(thrown->activeSelf());
    EXPECT_LT(Vector3::Distance(thrown->transform()->position(), {4.f, 1.5f, 2.f}), 1e-4f);
    EXPECT_LT(Vector3::Distance(thrown->transform()->localScale(), Vector3::one * 3.f), 1e-4f);
    EXPECT_LT(Vector3::Distance(thrown->GetComponent<Rigidbody>()->velocity(), {0.f, 3.f, 12.f}), 1e-4f);
    EXPECT_TRUE(gm->activeGrenades.empty());
    EXPECT_FALSE(gm->IsInvoking("ExplodeOldestGrenade"));
}

// ---- content ----

class MatchBlastContent : public EngineFixture {};

TEST_F(MatchBlastContent, theMatchDirectorLooksAtEveryLayerAndThrowsTheNotesWad) {
    MatchScene::BuildMatch();
    const MPGameManager* gm = Object::FindObjectOfType<MPGameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->explosionMask.value, Physics::kAllLayers);
    EXPECT_EQ(gm->snowBall, WeaponTemplates::SnowBall());
}

TEST_F(MatchBlastContent, theThrownExplosivesAreNetworkedBouncyBodiesNamedByTheirKind) {
    OnlineTemplates::Register();
    for (const char* name : {MPGameManager::kGrenadeTemplate, MPGameManager::kBoogieBombTemplate}) {
        SCOPED_TRACE(name);
        const Prefab* tpl = Prefab::Find(name);
        ASSERT_NE(tpl, nullptr);
        GameObject* go = Object::Instantiate(*tpl);
        EXPECT_EQ(go->name().front(), name[0]);  // the kind, read when it goes off
        EXPECT_NE(go->GetComponent<NetworkView>(), nullptr);
        EXPECT_NE(go->GetComponent<NetworkPoseSync>(), nullptr);
        EXPECT_NE(go->GetComponent<MPGrenade>(), nullptr);
        const Rigidbody* body = go->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());  // not in a room: nobody else's copy
        const Collider* c = go->GetComponent<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->material().bounciness, 0.f);
    }
}

// Both networked throwables, thrown from head height at 9 m/s along the floor: they come down,
// leave the floor again at least once (a bounce), roll on well past the first touch, keep on
// the floor's top, and are nearly still a few seconds later.
TEST_F(MatchBlast, theThrownExplosivesBounceOffTheFloorAndRollOnToAStop) {
    OnlineTemplates::Register();
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({0.f, 1.6f, 0.f});
    for (const char* name : {MPGameManager::kGrenadeTemplate, MPGameManager::kBoogieBombTemplate}) {
        SCOPED_TRACE(name);
        GameObject* nade = Object::Instantiate(*Prefab::Find(name), hand->transform()->position(), Quaternion::identity);
        Throw::Launch(*nade, *hand->transform(), {0.f, 0.f, 9.f});
        Rigidbody* body = nade->GetComponent<Rigidbody>();
        const float lowest = nade->GetComponent<Collider>()->bounds().extents.y;
        bool landed = false;
        bool bounced = false;
        float firstTouch = 0.f;
        float minHeight = 10.f;
        for (int i = 0; i < 300; ++i) {  // 6 s
            const float vy = body->velocity().y;
            Step(1, 0.02f);
            const Vector3 at = nade->transform()->position();
            minHeight = std::min(minHeight, at.y);
            if (!landed && vy < 0.f && body->velocity().y > 0.f) {
                landed = true;
                firstTouch = at.z;
            } else if (landed && at.y > lowest + 0.05f) {
                bounced = true;
            }
        }
        EXPECT_TRUE(landed);
        EXPECT_TRUE(bounced);
        const Vector3 rest = nade->transform()->position();
        EXPECT_GT(rest.z, firstTouch + 2.f);              // rolled on
        EXPECT_GT(minHeight, lowest * 0.5f);              // never through the floor
        EXPECT_LT(body->velocity().magnitude(), 0.5f);    // and came to a stop
        Object::Destroy(nade);
        Step();
    }
}

}  // namespace
