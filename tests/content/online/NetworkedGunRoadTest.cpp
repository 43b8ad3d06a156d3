// The gun in hand across two clients of one room: Ann steps through every unlocked rig with
// the HUD's cycle button and Bob's copy of her is told each one; her weapon bar shows the
// primary, secondary and throwable counters and follows her reloads, which Bob's copy sees;
// a respawn refills the four loadout rigs. Both clients' match scenes carry the bank.
//
// The player template's own rigs are used when it has them; otherwise the test hangs small
// fixture rigs under Ann's look camera (and marks their loadout slots as creation does).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/online/FixtureRigs.h"
#include "director/Bank.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

using namespace match_bed;

namespace {

MPPlayerController* Mine() { return Own<MPPlayerController>(); }
MPShooter* Shooter() {
    MPPlayerController* me = Mine();
    return me ? me->GetShooter() : nullptr;
}
MPUIManager& Hud() { return *MPUIManager::Instance(); }

// Ann's rigs: the template's, or fixture rigs (rigs 7 and 9 locked) when it has none. The
// loadout marks come from her creation on the template's; the fixture's get them here.
int ArmAnn() {
    MPShooter* s = Shooter();
    MPPlayerController* me = Mine();
    if (!s || !me) return -1;
    if (s->Guns.empty()) {
        for (int id = 0; id < fixture_rigs::kGuns; ++id) {
            fixture_rigs::RigValues values = fixture_rigs::DefaultValues(id);
            values.locked = id == 7 || id == 9;
            s->Guns.push_back(fixture_rigs::MakeRig(s->transform(), values));
        }
        s->GunAt(me->myPrimaryWeapon)->loadoutClass = LoadoutClass::primary;
        s->GunAt(me->mySecondaryWeapon)->loadoutClass = LoadoutClass::secondary;
        s->GunAt(me->myGrenade)->loadoutClass = LoadoutClass::grenade;
        Hud().SelectWeapon(MPUIManager::kPrimarySlot);
    }
    // Her creation marked the template's loadout rigs with their weapon-bar slots.
    const std::pair<int, LoadoutClass> marks[] = {{me->myPrimaryWeapon, LoadoutClass::primary},
                                                  {me->mySecondaryWeapon, LoadoutClass::secondary},
                                                  {me->myGrenade, LoadoutClass::grenade}};
    for (const auto& [id, slot] : marks) {
        if (!s->GunAt(id) || s->GunAt(id)->loadoutClass != slot) return -2;
    }
    return static_cast<int>(s->Guns.size());
}

std::vector<int> UnlockedIds() {
    std::vector<int> ids;
    const MPShooter* s = Shooter();
    for (int id = 0; s && id < static_cast<int>(s->Guns.size()); ++id) {
        if (!s->GunAt(id)->IsLocked) ids.push_back(id);
    }
    return ids;
}

class NetworkedGunRoad : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    GameThread* Player(const std::string& name) {
        GameThread* g = bed.Connect(name);
        EXPECT_TRUE(g) << name;
        if (g) MatchBed::Pick(*g, 2, LumoManager::kFreeForAll);
        return g;
    }
    // Ann in her room, Bob in it too, each holding the other's copy.
    void Meet() {
        a = Player("Ann");
        b = Player("Bob");
        ASSERT_TRUE(a && b);
        // Ann's loadout puts rigs in slots other than the ones they are made for, so her
        // creation's marks show (the template marks each rig with its usual slot).
        a->Run([] {
            ProgressManager::Instance()->primaryWeapon = 6;
            ProgressManager::Instance()->secondaryWeapon = 1;
            return 0;
        });
        ASSERT_TRUE(MatchBed::Create(*a));
        ASSERT_TRUE(MatchBed::Join(*b));
        for (GameThread* g : {a, b}) {
            ASSERT_TRUE(g->WaitFor([] { return Copies<MPPlayerController>() == 2; })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(2.5));  // past the hand-off to the newcomer
        ASSERT_EQ(a->Run([] { return ArmAnn(); }), fixture_rigs::kGuns);
        ASSERT_TRUE(bed.Frames(2));
    }
    std::string Counter(const char* which) {
        return a->Run([which] {
            MPUIManager& h = Hud();
            const Text* t = std::string(which) == "p" ? h.pGunAmmo.get()
                            : std::string(which) == "s" ? h.sGunAmmo.get()
                                                         : h.gGunAmmo.get();
            return t ? t->text() : std::string("(none)");
        });
    }

    MatchBed bed;
    GameThread* a = nullptr;
    GameThread* b = nullptr;
};

TEST_F(NetworkedGunRoad, steppingThroughEveryUnlockedRigReachesTheOtherClientWithEachId) {
    Meet();
    const std::vector<int> unlocked = a->Run([] { return UnlockedIds(); });
    ASSERT_GE(unlocked.size(), 2u);
    auto shown = [this](int id) { return b->CountLogged("gun " + std::to_string(id) + " shown by Ann"); };
    std::vector<int> before;
    for (int id = 0; id < fixture_rigs::kGuns; ++id) before.push_back(shown(id));
    const int start = a->Run([] { return Shooter()->currGunId; });
    std::vector<int> taken;
    for (std::size_t i = 0; i < unlocked.size(); ++i) {
        a->Run([] {
            Hud().ChangeWeapon(true);
            return 0;
        });
        taken.push_back(a->Run([] { return Shooter()->currGunId; }));
        ASSERT_TRUE(bed.Frames(3));
        EXPECT_EQ(a->Run([] {
            int n = 0;
            for (const Ref<MPWeapon>& w : Shooter()->Guns) n += w->gameObject()->activeSelf();
            return n;
        }),
                  1)
            << "one rig in hand";
    }
    EXPECT_EQ(taken.back(), start) << "one full turn comes back to the first rig";
    EXPECT_EQ(std::set<int>(taken.begin(), taken.end()), std::set<int>(unlocked.begin(), unlocked.end()));
    for (int id = 0; id < fixture_rigs::kGuns; ++id) {
        const bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
        EXPECT_EQ(shown(id) - before[static_cast<std::size_t>(id)], isUnlocked ? 1 : 0) << "gun " << id;
    }
}

TEST_F(NetworkedGunRoad, theWeaponBarShowsTheLoadoutAndFollowsEveryReload) {
    Meet();
    struct Loadout {
        int p, s, g;
        std::string pText, sText, gText;
    };
    const Loadout l = a->Run([] {
        const MPPlayerController* me = Mine();
        const MPShooter* s = Shooter();
        return Loadout{me->myPrimaryWeapon, me->mySecondaryWeapon, me->myGrenade,
                       s->GunAt(me->myPrimaryWeapon)->CounterText(), s->GunAt(me->mySecondaryWeapon)->CounterText(),
                       s->GunAt(me->myGrenade)->CounterText()};
    });
    // Every slot's counter is its rig's own text once the rig has shown it; the two guns
    // have been drawn by now and the throwable updates as soon as it does.
    a->Run([] {
        const MPPlayerController* me = Mine();
        for (int id : {me->mySecondaryWeapon, me->myGrenade}) Shooter()->GunAt(id)->UpdateBulletCounter();
        return 0;
    });
    EXPECT_EQ(Counter("p"), l.pText);
    EXPECT_EQ(Counter("s"), l.sText);
    EXPECT_EQ(Counter("g"), l.gText);

    // Two reloads of the primary through the HUD's button, each after a few rounds.
    for (int round = 0; round < 2; ++round) {
        const std::string before = a->Run([] {
            MPWeapon* gun = Shooter()->CurrentGun.get();
            for (int i = 0; i < 3; ++i) gun->ShootGunFx(gun->transform()->position() + gun->transform()->forward() * 10.f);
            return gun->CounterText();
        });
        EXPECT_EQ(Counter("p"), before);
        const int reloadsSeen = b->CountLogged("reload of Ann");
        a->Run([] {
            Hud().ReloadGun();
            return 0;
        });
        ASSERT_TRUE(a->WaitFor([] { return !Shooter()->CurrentGun->IsReloading; }));
        const std::string after = a->Run([] { return Shooter()->CurrentGun->CounterText(); });
        EXPECT_NE(after, before);
        EXPECT_EQ(Counter("p"), after) << "round " << round;
        ASSERT_TRUE(bed.Frames(2));
        EXPECT_EQ(b->CountLogged("reload of Ann"), reloadsSeen + 1);
    }

    // The secondary and a throw show in their own slots.
    a->Run([] {
        Hud().SelectWeapon(MPUIManager::kSecondarySlot);
        MPWeapon* gun = Shooter()->CurrentGun.get();
        gun->ShootGunFx(gun->transform()->position() + gun->transform()->forward() * 10.f);
        return 0;
    });
    EXPECT_EQ(Counter("s"), a->Run([] { return Shooter()->CurrentGun->CounterText(); }));
    EXPECT_EQ(Counter("p"), a->Run([] { return Shooter()->GunAt(Mine()->myPrimaryWeapon)->CounterText(); }));
}

TEST_F(NetworkedGunRoad, aRespawnRefillsTheFourLoadoutRigs) {
    Meet();
    a->Run([] {
        MPPlayerController* me = Mine();
        MPShooter* s = Shooter();
        const int ids[] = {0, me->myPrimaryWeapon, me->mySecondaryWeapon, me->myGrenade};
        for (int id : ids) {
            MPWeapon* w = s->GunAt(id);
            w->ammo_at_start = 2 * w->magSize;
            w->loadedBullets = 0;
            w->ammo = 0;
            w->UpdateBulletCounter();
        }
        return 0;
    });
    EXPECT_EQ(Counter("p"), "0/0");
    a->Run([] {
        Mine()->Respawn();
        return 0;
    });
    const std::vector<int> refilled = a->Run([] {
        MPPlayerController* me = Mine();
        std::vector<int> v;
        for (int id : {0, me->myPrimaryWeapon, me->mySecondaryWeapon, me->myGrenade}) {
            const MPWeapon* w = Shooter()->GunAt(id);
            const int full = (w->type == WeaponType::Hand ? 1000 : 0) + 2 * w->magSize;
            v.push_back(w->loadedBullets == w->magSize && w->loadedBullets + w->ammo == full);
        }
        return v;
    });
    EXPECT_EQ(refilled, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Counter("p"), a->Run([] { return Shooter()->GunAt(Mine()->myPrimaryWeapon)->CounterText(); }));
    EXPECT_NE(Counter("p"), "0/0");
    EXPECT_NE(Counter("g"), "0");
    // The match scene keeps the player's bank on each client.
    for (GameThread* g : {a, b}) EXPECT_TRUE(g->Run([] { return Bank::Instance() != nullptr; })) << g->name();
}

}  // namespace
