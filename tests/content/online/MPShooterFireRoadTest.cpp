// The launcher's networked rocket across three clients of one room: Ann locks onto a car
// high above her and fires with the HUD's fire button; her rocket flies on her client and
// Bob's and Cy's copies follow it all the way, then it is gone on every client after the
// blast. An unlocked rocket flies on the others too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"
#include "player/Rocket.h"

using namespace match_bed;

namespace {

constexpr int kLauncher = 10;  // the template's rocket launcher

MPShooter* Shooter() {
    MPPlayerController* me = Own<MPPlayerController>();
    return me ? me->GetShooter() : nullptr;
}

// Where this client's one rocket is, or nothing when it has none (or more than one).
struct Seen {
    int count = 0;
    bool mine = false;
    Vector3 at;
};
Seen SeeRocket() {
    Seen s;
    for (Rocket* r : Object::FindObjectsOfType<Rocket>()) {
        const NetworkView* v = r->gameObject()->GetComponent<NetworkView>();
        if (!v || !v->isBound()) continue;
        ++s.count;
        s.mine = v->IsMine();
        s.at = r->transform()->position();
    }
    return s;
}

class RocketRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    GameThread* Player(const std::string& name) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, 2, LumoManager::kFreeForAll);
        return g;
    }
    void Meet() {
        a = Player("Ann");
        b = Player("Bob");
        c = Player("Cy");
        ASSERT_TRUE(a && b && c);
        ASSERT_TRUE(MatchBed::Create(*a));
        ASSERT_TRUE(MatchBed::Join(*b));
        ASSERT_TRUE(MatchBed::Join(*c));
        for (GameThread* g : {a, b, c}) {
            ASSERT_TRUE(g->WaitFor([] { return Copies<MPPlayerController>() == 3; })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(2.5));
        // Ann takes the launcher and looks steeply up, clear of the map.
        ASSERT_TRUE(a->Run([] {
            MPShooter* s = Shooter();
            if (!s || !s->GunAt(kLauncher) || s->GunAt(kLauncher)->type != WeaponType::launcher) return false;
            s->SwitchWeaponDirectly(kLauncher);
            Look* look = s->look.get();
            if (!look) return false;
            look->SetPitchYaw(-75.f, look->yaw);
            return true;
        }));
        ASSERT_TRUE(bed.Seconds(1.5));  // drawn, loaded, the view settled
        ASSERT_TRUE(a->Run([] {
            const MPWeapon* gun = Shooter()->CurrentGun.get();
            return gun && gun->loadedBullets == 1 && gun->CanShoot;
        }));
    }
    // Ann's fire button down for one frame.
    void Fire() {
        a->Run([] {
            MPUIManager::Instance()->fireButton->pressed = true;
            return 0;
        });
        ASSERT_TRUE(bed.Frame());
        a->Run([] {
            MPUIManager::Instance()->fireButton->pressed = false;
            return 0;
        });
    }
    // Every client's sight of the rocket, Ann's first.
    std::vector<Seen> Sightings() {
        std::vector<Seen> out;
        for (GameThread* g : {a, b, c}) out.push_back(g->Run([] { return SeeRocket(); }));
        return out;
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
    GameThread* c = nullptr;
};

TEST_F(RocketRoad, aLockedRocketFiredByOneClientFliesOnEveryClientAndIsGoneAfterItsBlast) {
    Meet();
    // A car 120 m along Ann's view, on her client only: the lock-on is hers.
    ASSERT_TRUE(a->Run([] {
        MPShooter* s = Shooter();
        const Transform* eye = s->transform();
        GameObject* car = GameObject::Create("Target Car");
        car->SetTag("Car");
        car->transform()->SetPosition(eye->position() + eye->forward() * 120.f);
        car->AddComponent<BoxCollider>()->SetSize({4.f, 2.f, 4.f});
        return true;
    }));
    ASSERT_TRUE(bed.Frame());
    const bool locked = a->Run([] {
        MPShooter* s = Shooter();
        for (int i = 0; i < 4; ++i) s->FindRocketTarget();
        return s->rocketTarget && s->rocketTarget->gameObject()->name() == "Target Car";
    });
    ASSERT_TRUE(locked);

    Fire();
    ASSERT_TRUE(bed.Frames(2));
    std::vector<Seen> first = Sightings();
    ASSERT_EQ(first[0].count, 1) << "Ann's rocket";
    EXPECT_TRUE(first[0].mine);
    for (std::size_t i = 1; i < first.size(); ++i) {
        ASSERT_EQ(first[i].count, 1) << "copy " << i;
        EXPECT_FALSE(first[i].mine);
    }
    // A quarter of a second on (100 m/s toward the car): each copy has moved on with Ann's.
    ASSERT_TRUE(bed.Seconds(0.25));
    std::vector<Seen> later = Sightings();
    ASSERT_EQ(later[0].count, 1);
    const float flown = Vector3::Distance(later[0].at, first[0].at);
    EXPECT_GT(flown, 10.f);
    for (std::size_t i = 1; i < later.size(); ++i) {
        ASSERT_EQ(later[i].count, 1) << "copy " << i;
        EXPECT_GT(Vector3::Distance(later[i].at, first[i].at), 0.5f * flown) << "copy " << i << " flies";
        EXPECT_LT(Vector3::Distance(later[i].at, later[0].at), 10.f) << "copy " << i << " keeps up";
    }
    // At the car the rocket blows up; Ann takes it out of the room, on every client.
    ASSERT_TRUE(bed.Seconds(2.0));
    for (const Seen& s : Sightings()) EXPECT_EQ(s.count, 0);
    EXPECT_FALSE(a->Run([] { return Shooter()->CurrentGun->fakeRocket->gameObject()->activeSelf(); }));
}

TEST_F(RocketRoad, anUnlockedRocketFliesOnTheOtherClientsToo) {
    Meet();
    Fire();
    ASSERT_TRUE(bed.Frames(2));
    const std::vector<Seen> first = Sightings();
    ASSERT_TRUE(bed.Seconds(0.5));
    const std::vector<Seen> later = Sightings();
    for (std::size_t i = 0; i < later.size(); ++i) {
        ASSERT_EQ(first[i].count, 1) << i;
        ASSERT_EQ(later[i].count, 1) << i;
        EXPECT_GT(Vector3::Distance(later[i].at, first[i].at), 5.f) << i;
        EXPECT_LT(Vector3::Distance(later[i].at, later[0].at), 5.f) << i;
    }
}

}  // namespace
