// Shooting across three clients of one room, end to end: Ann fires her rifle at a wall with
// the HUD's fire button and Bob and Cy see her copy fire (the body's "ShootR", the gun
// model's flash and sound), a bullet hole and a spark at the point, and her marker on their
// minimaps for three seconds; Ann's hits on Bob's copy reach every copy of Bob as
// `TakeDmgMP` with the damage, the head flag, the gun and her view; Ann's weapon switches
// show each gun on her copy and throw the one left behind clear as a loose copy.
// (The networked rocket's flight is in MPShooterFireRoadTest.cpp.)

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/AvatarWeaponFx.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"

using namespace match_bed;

namespace {

constexpr int kRifle = 1;
constexpr float kWallAhead = 12.f;

MPShooter* Shooter() {
    MPPlayerController* me = Own<MPPlayerController>();
    return me ? me->GetShooter() : nullptr;
}
// This client's copy of the player of `actor`.
MPPlayerController* CopyOf(std::int32_t actor) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        const NetworkView* v = c->gameObject()->GetComponent<NetworkView>();
        if (v && v->Owner() && v->Owner()->ActorNumber() == actor) return c;
    }
    return nullptr;
}
std::int32_t ViewOf(MPPlayerController* c) {
    const NetworkView* v = c ? c->gameObject()->GetComponent<NetworkView>() : nullptr;
    return v ? v->ViewID() : 0;
}
bool Fired(Animator* body) {
    if (!body) return false;
    if (body->GetBool("ShootR")) return true;
    for (int l = 0; l < body->layerCount(); ++l) {
        if (body->GetCurrentAnimatorStateInfo(l).IsName("ShootR") || body->GetNextAnimatorStateInfo(l).IsName("ShootR")) {
            return true;
        }
    }
    return false;
}
AvatarWeaponFx* FxOn(MPPlayerController* c, int gun) {
    if (!c || gun < 0 || gun >= static_cast<int>(c->avatarGuns.size()) || !c->avatarGuns[static_cast<std::size_t>(gun)]) {
        return nullptr;
    }
    return c->avatarGuns[static_cast<std::size_t>(gun)]->gameObject()->GetComponent<AvatarWeaponFx>();
}

// What one watcher sees of Ann's copy the frame after her shot.
struct Watch {
    bool copy = false, fired = false, flash = false, sound = false, onMap = false;
    bool decalAtPoint = false, sparkAtPoint = false;
};

class ShootingRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    void Meet() {
        const std::vector<GameThread*> room = bed.Room({"Ann", "Bob", "Cy"}, 2, LumoManager::kFreeForAll);
        ASSERT_EQ(room.size(), 3u);
        a = room[0];
        b = room[1];
        c = room[2];
        for (GameThread* g : {a, b, c}) {
            ASSERT_TRUE(g->WaitFor([] { return Copies<MPPlayerController>() == 3; })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(2.5));
        annActor = MatchBed::ActorOf(*a);
        bobActor = MatchBed::ActorOf(*b);
        annView = a->Run([] { return ViewOf(Own<MPPlayerController>()); });
        ASSERT_NE(annView, 0);
    }
    // Ann takes the rifle and looks level; a wall stands across her view on her client.
    void RifleAtWall() {
        ASSERT_TRUE(a->Run([] {
            MPShooter* s = Shooter();
            if (!s || !s->GunAt(kRifle)) return false;
            s->SwitchWeaponDirectly(kRifle);
            if (Look* look = s->look.get()) look->SetPitchYaw(0.f, look->yaw);
            return true;
        }));
        ASSERT_TRUE(bed.Seconds(1.5));
        ASSERT_TRUE(a->Run([] {
            MPShooter* s = Shooter();
            const Transform* eye = s->transform();
            GameObject* wall = GameObject::Create("Test Wall");
            wall->transform()->SetPositionAndRotation(eye->position() + eye->forward() * kWallAhead,
                                                      Quaternion::LookRotation(eye->forward()));
            wall->AddComponent<BoxCollider>()->SetSize({30.f, 30.f, 0.5f});
            const MPWeapon* gun = s->CurrentGun.get();
            return gun && gun->loadedBullets > 0 && gun->CanShoot;
        }));
        ASSERT_TRUE(bed.Frame());
    }
    void FireButton(bool down) {
        a->Run([down] {
            MPUIManager::Instance()->fireButton->pressed = down;
            return 0;
        });
    }
    Watch Watcher(GameThread& g, Vector3 point) {
        const std::int32_t ann = annActor;
        return g.Run([ann, point] {
            Watch w;
            MPPlayerController* copy = CopyOf(ann);
            if (!copy) return w;
            w.copy = true;
            w.fired = Fired(copy->avatarAnim.get());
            if (AvatarWeaponFx* fx = FxOn(copy, kRifle)) {
                w.flash = fx->muzzle && fx->muzzle->isPlaying();
                w.sound = fx->aud && fx->aud->isPlaying();
            }
            w.onMap = copy->lumoEnemyMarker && copy->lumoEnemyMarker->gameObject()->activeSelf() && !copy->InvisibleOnMap;
            if (MPGameManager* gm = MPGameManager::Instance()) {
                for (const Ref<GameObject>& d : gm->bulletDecals) {
                    if (d && d->activeInHierarchy() && Vector3::Distance(d->transform()->position(), point) < 0.05f) {
                        w.decalAtPoint = true;
                    }
                }
            }
            if (MPFxManager* fx = MPFxManager::Instance(); fx && fx->hitPs) {
                w.sparkAtPoint = Vector3::Distance(fx->hitPs->transform()->position(), point) < 0.05f;
            }
            return w;
        });
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
    GameThread* c = nullptr;
    std::int32_t annActor = 0, bobActor = 0, annView = 0;
};

// The point of the last hit relay Ann's copy replayed on this client, from its log line.
std::optional<Vector3> LastHitPoint(GameThread& g) {
    std::optional<Vector3> at;
    for (const std::string& line : g.LogLines()) {
        const auto pos = line.find("hit of Ann with gun ");
        if (pos == std::string::npos) continue;
        std::istringstream in(line.substr(line.find(" at ", pos) + 4));
        Vector3 p;
        if (in >> p.x >> p.y >> p.z) at = p;
    }
    return at;
}

TEST_F(ShootingRoad, aRifleShotAtAWallIsSeenByEveryOtherClientAtItsPoint) {
    Meet();
    RifleAtWall();
    FireButton(true);
    ASSERT_TRUE(bed.Frame());
    FireButton(false);
    ASSERT_TRUE(bed.Frame());  // the relays reach the others' next frame
    for (GameThread* g : {b, c}) {
        const std::optional<Vector3> point = LastHitPoint(*g);
        ASSERT_TRUE(point) << g->name() << " heard no hit relay";
        // The point lies on Ann's wall, some 12 m ahead of her.
        const Vector3 ann = a->Run([] { return Shooter()->transform()->position(); });
        EXPECT_NEAR(Vector3::Distance(*point, ann), kWallAhead, 2.f) << g->name();
        const Watch w = Watcher(*g, *point);
        ASSERT_TRUE(w.copy) << g->name();
        EXPECT_TRUE(w.fired) << g->name() << ": the body's fire animation";
        EXPECT_TRUE(w.flash) << g->name() << ": muzzle flash";
        EXPECT_TRUE(w.sound) << g->name() << ": shot sound";
        EXPECT_TRUE(w.decalAtPoint) << g->name() << ": bullet hole at the point";
        EXPECT_TRUE(w.sparkAtPoint) << g->name() << ": hit spark at the point";
        EXPECT_TRUE(w.onMap) << g->name() << ": on the minimap";
    }
    // Three seconds after the shot she is off their maps again, not before.
    ASSERT_TRUE(bed.Seconds(2.7));
    for (GameThread* g : {b, c}) EXPECT_TRUE(Watcher(*g, {}).onMap) << g->name() << " at 2.7 s";
    ASSERT_TRUE(bed.Seconds(0.5));
    for (GameThread* g : {b, c}) EXPECT_FALSE(Watcher(*g, {}).onMap) << g->name() << " at 3.2 s";
}

TEST_F(ShootingRoad, annsBodyAndHeadHitsOnBobReachEveryCopyOfBobWithTheirDamageGunAndHerView) {
    Meet();
    ASSERT_TRUE(a->Run([] {
        MPShooter* s = Shooter();
        if (!s || !s->GunAt(kRifle)) return false;
        s->SwitchWeaponDirectly(kRifle);
        return true;
    }));
    ASSERT_TRUE(bed.Seconds(1.5));  // drawn, and Bob's spawn protection long over
    struct Shot {
        const char* part;
        bool head;
    };
    const std::int32_t bob = bobActor;
    const float before = b->Run([] { return Own<MPPlayerController>()->health; });
    int expectedLoss = 0;
    for (const Shot shot : {Shot{"body", false}, Shot{"head", true}}) {
        // Ann's ray meets Bob's copy on her client from 3 m in front of the part.
        const int damage = a->Run([bob, shot]() -> int {
            MPPlayerController* victim = CopyOf(bob);
            MPShooter* s = Shooter();
            if (!victim || !s) return -1;
            const Collider* part = nullptr;
            for (Collider* col : victim->gameObject()->GetComponentsInChildren<Collider>()) {
                if (col->CompareTag(shot.head ? "Head" : "OnlinePlayer")) part = col;
            }
            if (!part) return -2;
            MPGameManager::Instance()->gameStarted = true;  // hits land only once the round runs
            const Vector3 at = part->bounds().center;
            const Vector3 from = at + victim->transform()->forward() * 3.f;
            // The part's own hit, through whatever else of him the ray meets first.
            std::optional<RaycastHit> hit;
            for (const RaycastHit& h : Physics::RaycastAll(from, (at - from).normalized(), 5.f, ~0, QueryTriggerInteraction::Collide)) {
                if (h.collider.get() == part) hit = h;
            }
            if (!hit) return -3;
            s->HandleHit(*hit);
            const int falloff = s->CurrentGun->GetDamageOverDistance(part->transform()->position());
            return shot.head ? 2 * falloff : falloff;
        });
        ASSERT_GT(damage, 0) << shot.part;
        expectedLoss += damage;
        ASSERT_TRUE(bed.Frames(2));
        std::ostringstream want;
        want << "damage " << damage << " to Bob from view " << annView << " (actor " << annActor << ") gun " << kRifle
             << (shot.head ? " head shot" : " at");
        for (GameThread* g : {a, b, c}) {
            EXPECT_EQ(g->CountLogged(want.str()), 1) << g->name() << " " << shot.part << ": " << want.str();
        }
    }
    EXPECT_FLOAT_EQ(b->Run([] { return Own<MPPlayerController>()->health; }), std::max(0.f, before - static_cast<float>(expectedLoss)));
}

TEST_F(ShootingRoad, aSwitchShowsEachGunOnTheOthersAndThrowsTheOneLeftBehindClear) {
    Meet();
    const std::vector<int> steps = {kRifle, 6, 4};  // rifle, pistol, sniper rifle
    int last = -1;
    for (int id : steps) {
        ASSERT_TRUE(a->Run([id] {
            MPShooter* s = Shooter();
            if (!s || !s->GunAt(id)) return false;
            s->SwitchWeaponDirectly(id);
            return true;
        })) << id;
        ASSERT_TRUE(bed.Seconds(2.0));  // the one left behind has landed
        const std::int32_t ann = annActor;
        for (GameThread* g : {b, c}) {
            struct Seen {
                int shown = -2;
                bool modelOn = false, othersOff = true, ownLooseHidden = false, leftLooseOut = false;
                float leftLooseRise = 0.f;
            };
            const auto look = [&] {
                return g->Run([ann, id, last] {
                    Seen s;
                    MPPlayerController* copy = CopyOf(ann);
                    if (!copy) return s;
                    s.shown = copy->shownGunId;
                    for (std::size_t i = 0; i < copy->avatarGuns.size(); ++i) {
                        const Transform* m = copy->avatarGuns[i].get();
                        if (!m) continue;
                        if (static_cast<int>(i) == id) s.modelOn = m->gameObject()->activeSelf();
                        else if (m->gameObject()->activeSelf()) s.othersOff = false;
                    }
                    if (AvatarWeaponFx* fx = FxOn(copy, id); fx && fx->gunToDrop) {
                        s.ownLooseHidden = !fx->gunToDrop->activeSelf();
                    } else {
                        s.ownLooseHidden = true;  // a model without a loose copy
                    }
                    if (AvatarWeaponFx* fx = FxOn(copy, last); fx && fx->gunToDrop) {
                        s.leftLooseOut = fx->gunToDrop->activeSelf();
                        s.leftLooseRise = fx->gunToDrop->transform()->position().y - copy->transform()->position().y;
                    }
                    return s;
                });
            };
            // The switch reaches the others over the network: on a loaded machine the drop
            // may start late, so the loose gun gets up to 4 s more to come down.
            Seen s = look();
            for (int wait = 0; last >= 0 && !(s.leftLooseOut && s.leftLooseRise < 1.f) && wait < 8; ++wait) {
                ASSERT_TRUE(bed.Seconds(0.5));
                s = look();
            }
            EXPECT_EQ(s.shown, id) << g->name();
            EXPECT_TRUE(s.modelOn) << g->name() << " gun " << id;
            EXPECT_TRUE(s.othersOff) << g->name() << " gun " << id;
            EXPECT_TRUE(s.ownLooseHidden) << g->name() << " gun " << id;
            if (last >= 0) {
                EXPECT_TRUE(s.leftLooseOut) << g->name() << ": gun " << last << " left behind lies loose";
                EXPECT_LT(s.leftLooseRise, 1.f) << g->name() << ": the loose gun " << last << " came down";
            }
        }
        last = id;
    }
}

}  // namespace
