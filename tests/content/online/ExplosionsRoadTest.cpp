// Blasts between two clients of one room on the test bed's plain floor: the thrower's client
// works the damage out and it reaches each victim's owner (nobody before the round; halved
// behind cover), only the thrower's world breaks; a rocket's impact is half a grenade's and
// sends gun 13; the boogie bomb's dance calls, one per tagged collider, and its crickets; and
// the fuses, each going off with the oldest live grenade.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/online/FloorMatchScene.h"
#include "content/world/Props.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MPGrenade.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "player/Rocket.h"

using namespace match_bed;
using floor_match::CopyOf;

namespace {

constexpr int kParkour = 2;

MPGameManager& Director() { return *MPGameManager::Instance(); }
MPPlayerController* Mine() { return Own<MPPlayerController>(); }

// The tagged body collider of this client's copy of `nickname`.
Collider* BodyOf(const std::string& nickname) {
    MPPlayerController* p = CopyOf(nickname);
    if (!p) return nullptr;
    for (Collider* c : p->gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->CompareTag("OnlinePlayer")) return c;
    }
    return nullptr;
}
Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

// A wall across the line from `from` to `to`, half way, on this client only.
void WallBetween(Vector3 from, Vector3 to) {
    GameObject* wall = GameObject::Create("Cover");
    wall->transform()->SetPosition((from + to) * 0.5f + Vector3(0.f, 1.f, 0.f));
    wall->transform()->SetRotation(Quaternion::LookRotation(Flat(to - from)));
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2.f, 4.f, 0.3f}); });
}

class ExplosionsRoad : public testing::Test {
protected:
    void SetUp() override {
        floor_match::RegisterMatchWithFloor();
        ASSERT_TRUE(floor_match::AnnAndBob(bed, a, b, kParkour));
        for (GameThread* g : {a, b}) {
            g->Run([] {
                Director().explosionMask = LayerMask(Physics::kAllLayers);
                return 0;
            });
        }
        bob = MatchBed::ActorOf(*b);
    }
    static void StartRound(GameThread& g) {
        g.Run([] {
            Director().gameStarted = true;
            for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) c->IsInvincible = false;
            return 0;
        });
    }
    // A point on Ann's client, 0.3 m above their feet, as far (`d` metres) from her own body
    // as from her copy of Bob's.
    Vector3 BetweenThem(float d) {
        return a->Run([d] {
            constexpr float kLift = 0.3f;
            const Vector3 ann = Mine()->transform()->position();
            const Vector3 bob = BodyOf("Bob")->transform()->position();
            const Vector3 mid = (ann + bob) * 0.5f;
            const float half = Vector3::Distance(ann, bob) * 0.5f;
            const Vector3 side = Vector3::Cross(Flat(bob - ann).normalized(), Vector3::up);
            return mid + side * std::sqrt(d * d - half * half - kLift * kLift) + Vector3(0.f, kLift, 0.f);
        });
    }
    void Blast(Vector3 at, float radius, bool boogie, int gun = MPGameManager::kGrenadeGunId) {
        a->Run([=] {
            Director().MakeExplosion(at, radius, 1.f, boogie, gun);
            return 0;
        });
    }
    // Whether `g` logged a damage of `damage` to `victim` with gun `gun`.
    static int DamageLines(GameThread& g, const std::string& victim, int damage, int gun) {
        int n = 0;
        for (const std::string& l : g.LogLines()) {
            n += l.find("damage " + std::to_string(damage) + " to " + victim + " ") != std::string::npos &&
                 l.find(") gun " + std::to_string(gun)) != std::string::npos;
        }
        return n;
    }
    static int AnyDamage(GameThread& g) { return g.CountLogged("damage "); }
    // Counts the remote calls `method` the room server delivers to Bob from now on.
    void CountCallsToBob(const std::string& method) {
        bed.DropTo(bob, [this, method](const ServerMessage& m) {
            const auto* call = std::get_if<Msg::RpcEvent>(&m);
            if (call && call->method == method) ++callsToBob;
            return false;  // counted, not lost
        });
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
    std::int32_t bob = 0;
    std::atomic<int> callsToBob{0};
};

// ---- damage ----

TEST_F(ExplosionsRoad, theThrowersClientWorksOutTheDamageAndItReachesEachOwnerOnceTheRoundRuns) {
    // A fence at the same spot in both worlds, just behind the blast as the players see it.
    const Vector3 at = BetweenThem(4.96f);
    const Vector3 fenceAt = Flat(BetweenThem(6.5f));
    for (GameThread* g : {a, b}) {
        g->Run([fenceAt] {
            Props::FencePanel(fenceAt - Vector3(1.25f, 0.f, 0.f), 0.f, Color::white, nullptr);
            return 0;
        });
    }
    ASSERT_TRUE(bed.Frames(2));
    const auto fenceStands = [] {
        for (Collider* c : Object::FindObjectsOfType<Collider>()) {
            if (c->CompareTag("Fence")) return true;
        }
        return false;
    };

    // Before the round: nobody is hurt, but the thrower's world breaks.
    Blast(at, 10.f, false);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(AnyDamage(*a), 0);
    EXPECT_EQ(AnyDamage(*b), 0);
    EXPECT_FALSE(a->Run(fenceStands));
    EXPECT_TRUE(b->Run(fenceStands));  // breaking is local to the thrower

    // In the round, clear: 4.96 m from both, Bob gets 60 from Ann's client, Ann 70 herself.
    StartRound(*a);
    StartRound(*b);
    Blast(at, 10.f, false);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(DamageLines(*b, "Bob", 60, 2), 1);
    EXPECT_EQ(DamageLines(*a, "Ann", 70, 2), 1);

    // Healed again, then behind cover: halved.
    ASSERT_TRUE(bed.Seconds(10.0));
    a->Run([at] {
        WallBetween(at, BodyOf("Bob")->transform()->position());
        WallBetween(at, Mine()->transform()->position());
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    Blast(at, 10.f, false);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(DamageLines(*b, "Bob", 30, 2), 1);
    EXPECT_EQ(DamageLines(*a, "Ann", 35, 2), 1);
}

TEST_F(ExplosionsRoad, aRocketImpactReachesHalfAGrenadesRadiusAndSendsGunThirteen) {
    StartRound(*a);
    StartRound(*b);
    // About 2.45 m from Bob, on his side away from Ann (8 m and more from her), a crate 6 m
    // further on.
    a->Run([] {
        const Vector3 bobAt = BodyOf("Bob")->transform()->position();
        const Vector3 away = Flat(bobAt - Mine()->transform()->position()).normalized();
        const Vector3 at = bobAt + away * 2.4f + Vector3(0.f, 0.5f, 0.f);
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition(at + away * 6.f + Vector3(0.f, 0.5f, 0.f));
        crate->AddComponent<SphereCollider>();
        crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        GameObject* rocket = NetworkObjectFactory::Instantiate(Rocket::kNetworkTemplate, at, Quaternion::identity);
        rocket->GetComponent<Rocket>()->Explode();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(DamageLines(*b, "Bob", 60, 13), 1);
    EXPECT_EQ(AnyDamage(*a) - DamageLines(*a, "Bob", 60, 13), 0);  // nothing for Ann
    EXPECT_TRUE(b->Logged("grenade of Ann went off"));
    EXPECT_TRUE(a->Run([] {
        const GameObject* crate = GameObject::Find("Crate");
        return crate && crate->GetComponent<Rigidbody>()->velocity() == Vector3::zero;
    }));
    // The rocket is gone from the room, on both clients.
    EXPECT_EQ(a->Run([] { return Copies<Rocket>(); }), 0);
    EXPECT_EQ(b->Run([] { return Copies<Rocket>(); }), 0);
}

// ---- the boogie bomb ----

TEST_F(ExplosionsRoad, aBoogieBombSendsOneDanceCallPerTaggedColliderAndHurtsNobody) {
    StartRound(*a);
    StartRound(*b);
    a->Run([] {
        GameObject* sound = GameObject::Create("Sound Bank");
        sound->AddComponent<AudioSource>();
        // A clip that is still playing when counted, seconds after the blast.
        sound->AddComponent<MPAudioManager>(
            [](MPAudioManager& m) { m.crickets = AudioClip::Create("crickets", 100000, 1, 1000); });
        return 0;
    });
    const auto crickets = [] { return static_cast<int>(MPAudioManager::Instance()->aud->voices().oneShots.size()); };
    CountCallsToBob("DanceToBoogieNade");
    const Vector3 bobAt = a->Run([] { return BodyOf("Bob")->transform()->position(); });

    Blast(bobAt, 3.f, true);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(callsToBob.load(), 1);
    EXPECT_TRUE(b->Run([] { return Mine()->IsDancing(); }));
    EXPECT_FALSE(a->Run([] { return Mine()->IsDancing(); }));
    EXPECT_EQ(a->Run(crickets), 0);

    // A second tagged collider on Ann's copy of Bob: two calls (a dancer keeps his dance).
    a->Run([] {
        GameObject* arm = GameObject::Create("Arm");
        arm->SetTag("OnlinePlayer");
        arm->transform()->SetParent(BodyOf("Bob")->transform(), false);
        arm->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.2f); });
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    Blast(bobAt, 3.f, true);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_EQ(callsToBob.load(), 3);
    EXPECT_EQ(AnyDamage(*a), 0);
    EXPECT_EQ(AnyDamage(*b), 0);

    // Only the thrower caught: she dances, no call goes out and there are no crickets.
    const Vector3 annAt = a->Run([] { return Mine()->transform()->position(); });
    Blast(annAt, 1.f, true);
    ASSERT_TRUE(bed.Seconds(0.3));
    EXPECT_TRUE(a->Run([] { return Mine()->IsDancing(); }));
    EXPECT_EQ(callsToBob.load(), 3);
    EXPECT_EQ(a->Run(crickets), 0);

    // Nobody caught: the crickets.
    Blast(annAt + Vector3(40.f, 0.f, 40.f), 3.f, true);
    EXPECT_EQ(a->Run(crickets), 1);
    bed.StopDropping();
}

// ---- fuses ----

TEST_F(ExplosionsRoad, eachFuseSetsOffTheOldestLiveGrenadeWhicheverThrowScheduledIt) {
    const auto throwFrom = [](Vector3 at, float fuse) {
        return [at, fuse] {
            GameObject* hand = GameObject::Create("Hand");
            hand->transform()->SetPosition(at);
            Director().SpawnGrenade(hand->transform(), Vector3::zero, fuse, 10);
            Object::Destroy(hand);
            return 0;
        };
    };
    a->Run(throwFrom({30.f, 0.5f, 30.f}, 2.5f));
    ASSERT_TRUE(bed.Seconds(0.5));
    a->Run(throwFrom({-30.f, 0.5f, 30.f}, 1.5f));
    ASSERT_TRUE(bed.Frames(3));
    // Both are in the room: Bob's copies follow Ann's stream without physics of their own.
    EXPECT_EQ(b->Run([] { return Copies<MPGrenade>(); }), 2);
    EXPECT_TRUE(b->Run([] {
        for (MPGrenade* g : Object::FindObjectsOfType<MPGrenade>()) {
            if (!g->GetComponent<Rigidbody>()->isKinematic()) return false;
        }
        return true;
    }));

    // From the first throw: at 2.0 s the grenade goes off as a grenade, at 2.5 s the boogie
    // bomb as a boogie bomb; Bob hears each as it is told.
    float grenadeAt = -1.f, boogieAt = -1.f;
    const float start = 0.5f + 3.f * bed.frameSeconds();
    for (int i = 1; i <= static_cast<int>(2.6f / bed.frameSeconds()); ++i) {
        ASSERT_TRUE(bed.Frame());
        const float t = start + static_cast<float>(i) * bed.frameSeconds();
        if (grenadeAt < 0.f && b->Logged("grenade of Ann went off")) grenadeAt = t;
        if (boogieAt < 0.f && b->Logged("boogie bomb of Ann went off")) boogieAt = t;
    }
    EXPECT_NEAR(grenadeAt, 2.0f, 3.f * bed.frameSeconds());
    EXPECT_NEAR(boogieAt, 2.5f, 3.f * bed.frameSeconds());
    EXPECT_EQ(b->CountLogged("grenade of Ann went off"), 1);
    EXPECT_EQ(b->CountLogged("boogie bomb of Ann went off"), 1);
    EXPECT_EQ(a->Run([] { return Copies<MPGrenade>(); }), 0);
    EXPECT_EQ(b->Run([] { return Copies<MPGrenade>(); }), 0);
    EXPECT_TRUE(a->Run([] { return Director().activeGrenades.empty(); }));
}

}  // namespace
