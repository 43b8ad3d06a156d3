// Ammunition pick-ups and portals in a room, end to end on the bed: two players standing in a
// pick-up when it arrives both gain (the one holding a grenade feeds his primary, the one with
// the launcher gains a rocket), each hides his copy at once, and the master's second removal
// request finds nothing; a dead player collects nothing and the pick-up stays; an untouched
// pick-up goes on every client about 10 s after it was made, and requests after that change
// nothing; a late joiner's copy asks for its own removal; a portal takes the player across
// once a second at most and never straight back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/online/AmmoPickUp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPickUp.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetworkView.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;
constexpr int kRifle = 1, kGrenade = 2, kLauncher = 10;

MPShooter* Shooter() {
    MPPlayerController* me = Own<MPPlayerController>();
    return me ? me->GetShooter() : nullptr;
}
MPPlayerController* CopyOf(std::int32_t actor) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        const NetworkView* v = c->gameObject()->GetComponent<NetworkView>();
        if (v && v->Owner() && v->Owner()->ActorNumber() == actor) return c;
    }
    return nullptr;
}
// This client's copy of the pick-up with view `id`, switched off or not; null when gone.
MPPickUp* PickUp(std::int32_t id) {
    for (MPPickUp* p : Object::FindObjectsOfType<MPPickUp>(true)) {
        const NetworkView* v = p->gameObject()->GetComponent<NetworkView>();
        if (v && v->ViewID() == id) return p;
    }
    return nullptr;
}
// Whether this client shows the pick-up: present and switched on.
bool Shows(std::int32_t id) {
    const MPPickUp* p = PickUp(id);
    return p && p->gameObject()->activeSelf();
}
// Rounds of gun `id` of this client's player, magazine and reserve.
int Rounds(int id) {
    const MPShooter* s = Shooter();
    const MPWeapon* w = s ? s->GunAt(id) : nullptr;
    return w ? w->loadedBullets + w->ammo : -1;
}
int Gain(int id) {
    const MPShooter* s = Shooter();
    const MPWeapon* w = s ? s->GunAt(id) : nullptr;
    if (!w) return -1;
    return w->type == WeaponType::launcher ? 1 : w->magSize * LumoManager::Instance()->GetMapAmmoMultiplier();
}
// The master makes a pick-up at `at`; its view id (0 when it could not).
std::int32_t Drop(Vector3 at) {
    GameObject* go = NetworkObjectFactory::InstantiateRoomObject(MPPickUp::kTemplate, at, Quaternion::identity, 0);
    const NetworkView* v = go ? go->GetComponent<NetworkView>() : nullptr;
    return v ? v->ViewID() : 0;
}
// Puts this client's player `offset` from the waiting cabin's centre (its floor at y 0); the
// cabin is 9 m from end to end.
bool Place(Vector3 offset) {
    const GameObject* cabin = GameObject::Find("Waiting Area");
    MPPlayerController* me = Own<MPPlayerController>();
    if (!cabin || !me) return false;
    me->transform()->SetPosition(cabin->transform()->position() + offset + Vector3(0.f, 0.1f, 0.f));
    return true;
}
void Take(int gunId) {
    if (MPShooter* s = Shooter()) s->SwitchWeaponDirectly(gunId);
}

class PickUpRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    void Meet(std::initializer_list<const char*> names) {
        room = bed.Room(names, kMap, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), names.size());
        const int n = static_cast<int>(names.size());
        for (GameThread* g : room) {
            ASSERT_TRUE(g->WaitFor([n] { return Copies<MPPlayerController>() == n; })) << g->name();
        }
        // Everybody on his feet in the waiting area, his copies caught up.
        ASSERT_TRUE(bed.Seconds(6.0));
    }
    // On every client of the room.
    std::vector<bool> ShownBy(std::int32_t id) {
        std::vector<bool> shown;
        for (GameThread* g : room) shown.push_back(g->Run([id] { return Shows(id); }));
        return shown;
    }
    std::vector<bool> HeldBy(std::int32_t id) {
        std::vector<bool> held;
        for (GameThread* g : room) held.push_back(g->Run([id] { return PickUp(id) != nullptr; }));
        return held;
    }

    MatchBed bed;
    std::vector<GameThread*> room;
};

TEST_F(PickUpRoad, twoPlayersInAPickUpWhenItArrivesBothGainAndTheMastersSecondRemovalDoesNothing) {
    Meet({"Ann", "Bob", "Cy"});
    GameThread* a = room[0];
    GameThread* b = room[1];
    GameThread* c = room[2];
    const std::int32_t bob = MatchBed::ActorOf(*b);
    // Bob holds his grenade, Cy the launcher; Cy stands beside Bob at one end of the cabin,
    // Ann at the other.
    ASSERT_TRUE(a->Run([] { return Place({-4.f, 0.f, 0.f}); }));
    ASSERT_TRUE(b->Run([] {
        if (!Shooter() || !Shooter()->GunAt(kGrenade) || !Shooter()->GunAt(kRifle)) return false;
        Take(kGrenade);
        return Place({3.2f, 0.f, 0.f});
    }));
    ASSERT_TRUE(c->Run([] {
        if (!Shooter() || !Shooter()->GunAt(kLauncher)) return false;
        Take(kLauncher);
        return Place({4.f, 0.f, 0.f});
    }));
    // One physics step a frame on every client, so the two meet the pick-up in the frame it
    // arrives, before the master has heard from either.
    const float step = bed.frameSeconds();
    for (GameThread* g : room) {
        g->Run([step] {
            Time::SetFixedDeltaTime(step);
            return 0;
        });
    }
    ASSERT_TRUE(bed.Seconds(1.5));
    const int bobRifle = b->Run([] { return Rounds(kRifle); });
    const int bobGrenades = b->Run([] { return Rounds(kGrenade); });
    const int cyRockets = c->Run([] { return Rounds(kLauncher); });
    const int bobGain = b->Run([] { return Gain(kRifle); });
    EXPECT_EQ(bobGain, 60) << "30 rounds a magazine, two magazines on this map";

    // The master drops it above his copy of Bob, where a player who died there would lie.
    const std::int32_t id = a->Run([bob] {
        MPPlayerController* copy = CopyOf(bob);
        if (!copy) return std::int32_t{0};
        copy->SpawnAmmo(Vector3::zero);
        for (MPPickUp* p : Object::FindObjectsOfType<MPPickUp>()) return p->gameObject()->GetComponent<NetworkView>()->ViewID();
        return std::int32_t{0};
    });
    ASSERT_NE(id, 0);
    const int goneBefore = a->CountLogged("player: pick-up " + std::to_string(id) + " is already gone");

    // Frame by frame until Bob has his rounds: his copy is off at once, the master's still on.
    bool collected = false;
    for (int frame = 0; frame < 20 && !collected; ++frame) {
        ASSERT_TRUE(bed.Frame());
        collected = b->Run([] { return Rounds(kRifle); }) != bobRifle;
        if (collected) {
            EXPECT_NE(c->Run([] { return Rounds(kLauncher); }), cyRockets) << "Cy in the same frame";
            EXPECT_TRUE(b->Run([id] { return PickUp(id) && !Shows(id); })) << "hidden for the collector at once";
            EXPECT_TRUE(a->Run([id] { return Shows(id); })) << "still there for the master until he removes it";
        }
    }
    ASSERT_TRUE(collected);
    ASSERT_TRUE(bed.Frames(5));
    EXPECT_EQ(b->Run([] { return Rounds(kRifle); }), bobRifle + bobGain) << "the grenade in hand feeds the primary";
    EXPECT_EQ(b->Run([] { return Rounds(kGrenade); }), bobGrenades);
    EXPECT_EQ(c->Run([] { return Rounds(kLauncher); }), cyRockets + 1) << "the launcher gains one rocket";
    EXPECT_EQ(a->CountLogged("player: pick-up " + std::to_string(id) + " is already gone"), goneBefore + 1)
        << "the second request finds nothing";
    EXPECT_EQ(HeldBy(id), std::vector<bool>(3, false)) << "gone everywhere";
}

TEST_F(PickUpRoad, aDeadPlayerLeavesItAnUntouchedOneGoesAfterTenSecondsAndALateJoinerAsksForItsOwnRemoval) {
    Meet({"Ann", "Bob"});
    GameThread* a = room[0];
    GameThread* b = room[1];
    const std::int32_t bob = MatchBed::ActorOf(*b);
    ASSERT_TRUE(a->Run([] { return Place({-4.f, 0.f, 0.f}); }));
    b->Run([] {
        Place({3.5f, 0.f, 0.f});
        MPPlayerController* me = Own<MPPlayerController>();
        me->regenHealth = false;
        me->health = 0.f;
        me->IsAlive = false;
        Take(kRifle);
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1.5));
    const int bobRifle = b->Run([] { return Rounds(kRifle); });

    // One over dead Bob whose own copies never ask to go: it stays until the late joiner's asks.
    const std::int32_t kept = a->Run([bob] {
        MPPlayerController* copy = CopyOf(bob);
        return copy ? Drop(copy->transform()->position() + Vector3(0.f, 1.f, 0.f)) : 0;
    });
    ASSERT_NE(kept, 0);
    ASSERT_TRUE(bed.Frames(2));
    for (GameThread* g : room) {
        ASSERT_TRUE(g->Run([kept] {
            MPPickUp* p = PickUp(kept);
            if (!p || !p->IsInvoking("Die")) return false;
            p->CancelInvoke("Die");
            return true;
        })) << g->name();
    }
    // One high above everybody, left alone.
    const std::int32_t lone = a->Run([] { return Drop(Own<MPPlayerController>()->transform()->position() + Vector3(0.f, 60.f, 0.f)); });
    ASSERT_NE(lone, 0);

    ASSERT_TRUE(bed.Seconds(9.7));
    EXPECT_EQ(ShownBy(lone), std::vector<bool>(2, true)) << "at 9.7 s";
    EXPECT_EQ(b->Run([] { return Rounds(kRifle); }), bobRifle) << "dead Bob collects nothing";
    EXPECT_EQ(ShownBy(kept), std::vector<bool>(2, true)) << "and it stays";
    ASSERT_TRUE(bed.Seconds(0.6));
    EXPECT_EQ(HeldBy(lone), std::vector<bool>(2, false)) << "gone everywhere at 10.3 s";

    // Requests after its removal, from a copy and on the master, change nothing.
    b->Run([lone] {
        Own<MPPlayerController>()->CallOnPickUp(lone);
        return 0;
    });
    a->Run([lone] {
        Own<MPPlayerController>()->OnPickUp(lone);
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_EQ(ShownBy(kept), std::vector<bool>(2, true));

    // Cy joins late: his copy of the one still lying counts its own ten seconds.
    GameThread* cy = bed.Connect("Cy");
    ASSERT_NE(cy, nullptr);
    MatchBed::Pick(*cy, kMap, LumoManager::kFreeForAll);
    ASSERT_TRUE(MatchBed::Join(*cy));
    room.push_back(cy);
    ASSERT_TRUE(cy->WaitFor([kept] { return PickUp(kept) != nullptr; }));
    EXPECT_TRUE(cy->Run([kept] { return PickUp(kept)->IsInvoking("Die"); }));
    ASSERT_TRUE(bed.Seconds(AmmoPickUp::kLifeTime + 0.5));
    EXPECT_EQ(HeldBy(kept), std::vector<bool>(3, false)) << "removed at the late joiner's request";
}

TEST_F(PickUpRoad, aPortalTakesThePlayerAcrossOnceASecondAndNeverStraightBack) {
    Meet({"Ann"});
    GameThread* a = room[0];
    struct Portals {
        bool known = false;
        Vector3 one, two;
    };
    const Portals p = a->Run([] {
        Portals p;
        const MPGameManager* gm = MPGameManager::Instance();
        if (!gm || !gm->portal1 || !gm->portal2) return p;
        p.known = true;
        p.one = gm->portal1->position();
        p.two = gm->portal2->position();
        return p;
    });
    ASSERT_TRUE(p.known) << "the map hands its portals to the director";
    auto put = [a](Vector3 at) {
        a->Run([at] {
            Own<MPPlayerController>()->transform()->SetPosition(at);
            return 0;
        });
    };
    auto where = [a] { return a->Run([] { return Own<MPPlayerController>()->transform()->position(); }); };
    auto flat = [](Vector3 u, Vector3 v) { return Vector3::Distance({u.x, 0.f, u.z}, {v.x, 0.f, v.z}); };

    // Into the first: across to the second at his own height, and he stays there.
    const Vector3 into1 = p.one + Vector3(0.f, 0.3f, 0.f);
    put(into1);
    ASSERT_TRUE(bed.Frames(3));
    const Vector3 at = where();
    EXPECT_LT(flat(at, p.two), 0.5f) << "taken to the second portal";
    EXPECT_NEAR(at.y, into1.y, 0.5f) << "keeping his height";
    ASSERT_TRUE(bed.Seconds(0.4));
    EXPECT_LT(flat(where(), p.two), 0.5f) << "arriving in the second does not send him back";

    // Into the first again within the second: he stays where he is put.
    put(into1);
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_LT(flat(where(), p.one), 0.5f) << "a second entry within a second moves nothing";

    // Once the second is over, the other portal takes him back.
    put(p.one + Vector3(0.f, 0.3f, 8.f));
    ASSERT_TRUE(bed.Seconds(0.6));
    put(p.two + Vector3(0.f, 0.3f, 0.f));
    ASSERT_TRUE(bed.Frames(3));
    EXPECT_LT(flat(where(), p.one), 0.5f) << "after a second the second portal takes him to the first";
}

}  // namespace
