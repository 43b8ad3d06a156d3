// The local player's fire loop in a match, without a network: when the HUD's fire button
// makes each rig fire at 60 frames a second (rifle, pistol, spin-up, an empty magazine), the
// ray's spread and origin while aiming, the bolt action's aim drop, where a miss draws its
// tracer, the rocket lock-on and the name tag under the crosshair. With no network view the
// player's relays each log one "not sent" line, which is how the test counts them. The
// rocket seen on other clients is on the match bed (MPShooterFireRoadTest.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/online/FixtureRigs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// The local player as a match holds him, cut down to what shooting reads: the director's
// local player, the HUD's fire button and crosshairs, and the look camera at the origin
// facing +z with the shooter and one rig (gun id 1) in hand.
class Firing : public EngineFixture {
protected:
    void SetUp() override {
        GameObject::Create("Boot")->AddComponent<LumoManager>();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        GameObject* hud = GameObject::Create("HUD");
        GameObject* fire = GameObject::Create("Fire");
        fire->transform()->SetParent(hud->transform(), false);
        GameObject* rocketCh = GameObject::Create("Rocket Crosshair");
        rocketCh->transform()->SetParent(hud->transform(), false);
        rocketCh->AddComponent<Image>();
        ui = hud->AddComponent<MPUIManager>([&](MPUIManager& u) {
            u.fireButton = fire->AddComponent<TouchControls>();
            u.ch_rocket = rocketCh;
        });

        GameObject* root = GameObject::Create("Ann");
        GameObject* eye = GameObject::Create("look");
        eye->transform()->SetParent(root->transform(), false);
        eye->AddComponent<Camera>();
        eye->AddComponent<Look>();
        shooter = eye->AddComponent<MPShooter>([](MPShooter& s) {
            s.layers = LayerMask::kEverything;
            s.enemyLM = LayerMask::kEverything;
            s.rocketLayers = LayerMask::kEverything;
        });
        player = root->AddComponent<MPPlayerController>();
        gm->playerAvatar = player;
        Step();
    }

    // A rig of that type made as the template holds it, then taken in hand as gun id 1.
    // `init` sets its values before it wakes (so extraLoadTime is its resting wait).
    template <class F>
    MPWeapon* Arm(WeaponType type, F init) {
        fixture_rigs::RigValues v;
        v.type = type;
        MPWeapon* rig = fixture_rigs::MakeRig(shooter->transform(), v);
        init(*rig);
        shooter->Guns.assign(2, Ref<MPWeapon>());
        shooter->Guns[1] = rig;
        shooter->SwitchWeaponDirectly(1);
        Step();
        errors.clear();
        return rig;
    }
    MPWeapon* Arm(WeaponType type) {
        return Arm(type, [](MPWeapon&) {});
    }
    // A tracer at the camera: after a shot it faces the point the shot was drawn to.
    ParticleSystem* Tracer(MPWeapon& rig) {
        GameObject* t = GameObject::Create("Tracer");
        t->transform()->SetParent(shooter->transform(), false);
        rig.bulletTrail = t->AddComponent<ParticleSystem>();
        return rig.bulletTrail.get();
    }
    void Press(bool down) { ui->fireButton->pressed = down; }
    int Count(const char* line) const {
        return static_cast<int>(std::count_if(errors.begin(), errors.end(),
                                              [line](const std::string& e) { return e.find(line) != std::string::npos; }));
    }
    int Shots() const { return Count("shot not sent"); }
    int Reloads() const { return Count("reload not sent"); }
    // Frames (from 1) in which a shot went off over `frames` frames with the button as `held` says.
    template <class Held>
    std::vector<int> ShotFrames(int frames, Held held) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            Press(held(f));
            const int before = Shots();
            Step();
            if (Shots() > before) out.push_back(f);
        }
        return out;
    }
    static GameObject* Wall(const char* name, Vector3 at, Vector3 size) {
        GameObject* w = GameObject::Create(name);
        w->transform()->SetPosition(at);
        w->AddComponent<BoxCollider>()->SetSize(size);
        return w;
    }

    MPGameManager* gm = nullptr;
    MPUIManager* ui = nullptr;
    MPShooter* shooter = nullptr;
    MPPlayerController* player = nullptr;
};

TEST_F(Firing, theShooterTakesTheHudFireButtonAndTheButtonKnowsItsShooter) {
    EXPECT_EQ(shooter->Firetouch.get(), ui->fireButton.get());
    EXPECT_EQ(ui->fireButton->shooter.get(), shooter);
}

// When each rig fires while the button is held (from frame 1) at 60 frames a second.
TEST_F(Firing, eachRigFiresOnItsOwnTimeWhileTheButtonIsHeld) {
    struct Case {
        const char* name;
        WeaponType type;
        float timeGap, extraLoadTime;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // The gap of 0.1 s, rounded up to whole frames: every seventh frame.
        {"rifle", WeaponType::Rifle, 0.1f, 0.f, 30, {1, 8, 15, 22, 29}},
        // Held, a pistol's timer stands still: one shot per press.
        {"pistol", WeaponType::Pistol, 0.2f, 0.f, 60, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arm(c.type, [&](MPWeapon& w) {
            w.timeGap = c.timeGap;
            w.extraLoadTime = c.extraLoadTime;
        });
        EXPECT_EQ(ShotFrames(c.frames, [](int) { return true; }), c.expected);
        Press(false);
        Step(30);
    }
}

TEST_F(Firing, aPistolFiresAgainOnANewPressOnceTheGapHasPassedSinceTheRelease) {
    Arm(WeaponType::Pistol, [](MPWeapon& w) { w.timeGap = 0.2f; });
    // Held 20 frames, let go 20 (a third of a second, past the gap), pressed again.
    const std::vector<int> shots = ShotFrames(60, [](int f) { return f <= 20 || f > 40; });
    EXPECT_EQ(shots, (std::vector<int>{1, 41}));
}

TEST_F(Firing, aReleaseSoonAfterAShotReturnsToIdleOnlyAfterTheRestOfTheGap) {
    Arm(WeaponType::Rifle, [](MPWeapon& w) { w.timeGap = 0.1f; });
    Press(true);
    Step();  // the shot
    Step(2);  // 0.033 s later
    Press(false);
    Step();
    EXPECT_TRUE(shooter->IsInvoking("ResetTimer"));
    EXPECT_NEAR(shooter->timer, 2 * kDt, 1e-4f);
    Step(3);  // 0.05 s into the 0.067 s left
    EXPECT_NE(shooter->timer, MPShooter::kIdleTimer);
    Step(2);
    EXPECT_EQ(shooter->timer, MPShooter::kIdleTimer);
    EXPECT_FALSE(shooter->IsInvoking("ResetTimer"));
}

TEST_F(Firing, tappingNeverFiresSoonerThanTheGapAfterTheLastShot) {
    Arm(WeaponType::Rifle, [](MPWeapon& w) { w.timeGap = 0.1f; });
    // Tap: two frames down, one up, over and over.
    const std::vector<int> shots = ShotFrames(60, [](int f) { return f % 3 != 0; });
    ASSERT_GE(shots.size(), 4u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE((shots[i] - shots[i - 1]) * kDt, 0.1f - 1e-4f) << "shot " << i;
    }
}

TEST_F(Firing, aSpinUpRigFiresAfterItsWaitThenEveryGapAndSpinsDownOnRelease) {
    MPWeapon* rig = Arm(WeaponType::Rifle, [](MPWeapon& w) {
        w.timeGap = 0.05f;
        w.extraLoadTime = 20.5f;
        GameObject* barrel = GameObject::Create("Barrel");
        barrel->transform()->SetParent(w.transform(), false);
        w.rotator = barrel->transform();
    });
    const std::vector<int> shots = ShotFrames(60, [](int) { return true; });
    ASSERT_GE(shots.size(), 3u);
    // The timer starts at 20 and must pass 20.55: about 0.55 s after the press.
    EXPECT_NEAR(shots[0] * kDt, 0.55f, 1.5f * kDt);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        const float gap = (shots[i] - shots[i - 1]) * kDt;
        EXPECT_GT(gap, 0.05f - 1e-4f) << i;
        EXPECT_LT(gap, 0.05f + kDt) << i;
    }
    EXPECT_EQ(rig->extraLoadTime, 0.f);  // spun up
    // The spin rises by half a turn-rate a second and turns the barrel 20 × spin degrees a
    // frame about its own length: over 60 frames 20 × (0.5 / 60) × (1 + ... + 60) = 305.
    EXPECT_NEAR(shooter->rotTimer, 0.5f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig->rotator->localRotation(), Quaternion::AngleAxis(305.f, Vector3::forward)), 0.5f);
    Press(false);
    Step(6);
    EXPECT_EQ(shooter->timer, MPShooter::kIdleTimer);
    EXPECT_EQ(rig->extraLoadTime, 20.5f);  // spun down: the next press waits again
}

TEST_F(Firing, anEmptyRigWithoutReserveRelaysTwoReloadsPerAttemptAndFiresNothing) {
    MPWeapon* rig = Arm(WeaponType::Rifle, [](MPWeapon& w) {
        w.timeGap = 0.1f;
        w.loadedBullets = 0;
        w.ammo = 0;
    });
    ASSERT_EQ(rig->loadedBullets, 0);
    // Attempts on frames 1, 8 and 15 of a 20-frame hold.
    EXPECT_TRUE(ShotFrames(20, [](int) { return true; }).empty());
    EXPECT_EQ(Reloads(), 3 * 2);
    EXPECT_EQ(rig->loadedBullets, 0);
}

TEST_F(Firing, theSpreadRampsOverAMagazinesWorthOfFireAndDropsAtTheRelease) {
    Arm(WeaponType::Rifle, [](MPWeapon& w) {
        w.timeGap = 0.1f;
        w.magSize = 30;
        w.shopAmmo = 0;  // rounds never run out, so no reload cuts the ramp
    });
    Press(true);
    Step(90);  // 1.5 s of the 3 s a full magazine takes
    EXPECT_NEAR(shooter->spreadTimer, 0.5f, 0.02f);
    Step(120);
    EXPECT_GT(shooter->spreadTimer, 1.f);
    EXPECT_LT(shooter->spreadTimer, 1.f + 0.02f);  // it stops just past 1
    Press(false);
    Step();
    EXPECT_EQ(shooter->spreadTimer, 0.f);
}

TEST_F(Firing, theLayoutEditorKeepsTheFireButtonFromFiring) {
    Arm(WeaponType::Rifle);
    ui->settingIsOpen = true;
    EXPECT_TRUE(ShotFrames(10, [](int) { return true; }).empty());
    ui->settingIsOpen = false;
    EXPECT_EQ(ShotFrames(1, [](int) { return true; }), std::vector<int>{1});
}

// The largest sideways and upward offsets of many rays on a wall 10 m ahead, for a rig of
// spread 0.1 at the top of its ramp, as a share of the rig's spread.
TEST_F(Firing, aimingNarrowsTheSpreadByTheRigsTypeAndAScopeMovesTheRaysOrigin) {
    Wall("Wall", {0.f, 0.f, 10.f}, {100.f, 100.f, 0.2f});
    Step();
    struct Case {
        const char* name;
        WeaponType type;
        bool aiming, scope;
        float share;
    };
    const Case cases[] = {
        {"hip rifle", WeaponType::Rifle, false, false, 1.f},
        {"aimed shotgun", WeaponType::ShotGun, true, false, 0.5f},
        {"aimed rifle", WeaponType::Rifle, true, false, 0.3f},
        {"aimed pistol", WeaponType::Pistol, true, false, 0.3f},
        {"aimed scoped shotgun", WeaponType::ShotGun, true, true, 0.3f},
    };
    constexpr float kSpread = 0.1f;
    const Vector3 scopeAt{0.5f, -0.25f, 0.2f};
    Random::InitState(59);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MPWeapon* rig = Arm(c.type, [&](MPWeapon& w) {
            w.spread = kSpread;
            w.spreadCurve = AnimationCurve::Constant(0.f, 1.f, 1.f);
            w.shopAmmo = 0;
            if (c.scope) {
                GameObject* s = GameObject::Create("Scope");
                s->transform()->SetParent(w.transform(), false);
                s->transform()->SetLocalPosition(scopeAt);
                w.scopePoint = s->transform();
            }
        });
        ParticleSystem* tracer = Tracer(*rig);
        player->IsAiming = c.aiming;
        shooter->spreadTimer = 1.f;
        const Vector3 from = c.scope ? scopeAt : Vector3::zero;
        float maxX = 0.f, maxY = 0.f;
        for (int i = 0; i < 400; ++i) {
            shooter->Shoot();
            // The tracer at the camera faces the hit point on the wall (z 9.9).
            const Vector3 d = tracer->transform()->forward();
            const Vector3 hit = d * ((9.9f) / d.z);
            maxX = std::max(maxX, std::abs(hit.x - from.x) / (9.9f - from.z));
            maxY = std::max(maxY, std::abs(hit.y - from.y) / (9.9f - from.z));
        }
        EXPECT_LE(maxX, c.share * kSpread * 1.01f);
        EXPECT_GE(maxX, c.share * kSpread * 0.9f);
        EXPECT_LE(maxY, c.share * kSpread * 1.01f);
        EXPECT_GE(maxY, c.share * kSpread * 0.9f);
        player->IsAiming = false;
    }
}

TEST_F(Firing, aMissDrawsTheTracerFiftyMetresAheadAndRelaysAPlainShot) {
    MPWeapon* rig = Arm(WeaponType::Rifle);
    ParticleSystem* tracer = Tracer(*rig);
    // The tracer sits off the line of sight, so it turns toward the point 50 m ahead.
    tracer->transform()->SetLocalPosition({1.f, 0.f, 0.f});
    shooter->Shoot();
    const Vector3 toPoint = (Vector3(0.f, 0.f, 50.f) - Vector3(1.f, 0.f, 0.f)).normalized();
    EXPECT_LT(Vector3::Distance(tracer->transform()->forward(), toPoint), 1e-4f);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(rig->loadedBullets, 29);  // the shot used its round
}

TEST_F(Firing, theShotAndTheLockOnLookPastTheShootersOwnHeadAndBody) {
    // His head just ahead of the eye and his body further along the line of sight, as the
    // look pivot leans or a scope sits forward of them; both stay on for the others' shots.
    Transform* ann = shooter->transform()->root();
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(ann, false);
    head->transform()->SetLocalPosition({0.f, 0.f, 0.6f});
    head->AddComponent<SphereCollider>()->SetRadius(0.2f);
    head->SetTag("Head");
    GameObject* third = GameObject::Create("Third Person");
    third->transform()->SetParent(ann, false);
    GameObject* body = Wall("Avatar", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f});
    body->transform()->SetParent(third->transform(), true);
    body->SetTag("OnlinePlayer");
    Wall("Wall", {0.f, 0.f, 10.f}, {4.f, 4.f, 1.f});

    MPWeapon* rig = Arm(WeaponType::Rifle);
    ParticleSystem* tracer = Tracer(*rig);
    tracer->transform()->SetLocalPosition({1.f, 0.f, 0.f});
    shooter->Shoot();
    const Vector3 toWall = (Vector3(0.f, 0.f, 9.5f) - Vector3(1.f, 0.f, 0.f)).normalized();
    EXPECT_LT(Vector3::Distance(tracer->transform()->forward(), toWall), 1e-3f) << "drawn to the wall";
    EXPECT_EQ(Shots(), 1);  // the wall's hit relay

    Wall("Car", {0.f, 0.f, 30.f}, {2.f, 2.f, 2.f})->SetTag("Car");
    GameObject::Destroy(GameObject::Find("Wall"));
    Step();
    Arm(WeaponType::launcher);
    shooter->FindRocketTarget();
    ASSERT_TRUE(shooter->targetToLock);
    EXPECT_EQ(shooter->targetToLock->gameObject()->name(), "Car");
}

TEST_F(Firing, aBoltActionShotWhileAimingDropsTheAimAndTakesItBack) {
    MPWeapon* rig = Arm(WeaponType::Rifle, [](MPWeapon& w) {
        w.timeGap = 1.f;
        w.recoil = 2.f;
    });
    player->IsAiming = true;
    shooter->look->recoil = 0.f;
    shooter->Shoot();
    EXPECT_FLOAT_EQ(shooter->look->recoil, 1.f);  // halved while aiming
    Step(11);  // 0.183 s
    EXPECT_TRUE(player->IsAiming);
    Step(2);
    EXPECT_FALSE(player->IsAiming);
    Step(40);  // 0.88 s
    EXPECT_FALSE(player->IsAiming);
    Step(2);
    EXPECT_TRUE(player->IsAiming);
    // A rig of any other gap keeps the aim.
    rig->timeGap = 0.9f;
    shooter->Shoot();
    Step(60);
    EXPECT_TRUE(player->IsAiming);
}

TEST_F(Firing, theLockOnTakesFourSightingsAndAnotherTargetStartsItOver) {
    Arm(WeaponType::launcher);
    GameObject* car = Wall("Car", {0.f, 0.f, 20.f}, {2.f, 2.f, 2.f});
    car->SetTag("Car");
    GameObject* tv = Wall("Heli", {0.f, 0.f, 40.f}, {2.f, 2.f, 2.f});
    tv->SetTag("Tv");
    Step();
    Image* ch = ui->ch_rocket->GetComponent<Image>();
    const Color locking{1.f, 0.788f, 0.25f, 1.f};
    for (int i = 1; i <= 3; ++i) {
        shooter->FindRocketTarget();
        EXPECT_EQ(shooter->tarLockCounter, i);
        EXPECT_EQ(shooter->targetToLock.get(), car->transform());
        EXPECT_FALSE(shooter->rocketTarget);
        EXPECT_EQ(ch->color(), locking);
    }
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->rocketTarget.get(), car->transform());
    EXPECT_EQ(ch->color(), Color::red);
    // Locked, the rocket crosshair shrinks toward 0.8.
    Step(60);
    EXPECT_NEAR(ui->ch_rocket->transform()->localScale().x, 0.8f, 0.01f);

    // The view goes straight to another lockable target: everything clears.
    car->SetActive(false);
    Step();
    shooter->FindRocketTarget();
    EXPECT_FALSE(shooter->rocketTarget);
    EXPECT_FALSE(shooter->targetToLock);
    EXPECT_EQ(shooter->tarLockCounter, 0);
    EXPECT_EQ(ch->color(), Color::white);
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->targetToLock.get(), tv->transform());
    EXPECT_EQ(shooter->tarLockCounter, 1);
    // Something that cannot be locked on clears it as well.
    tv->SetTag("Untagged");
    shooter->FindRocketTarget();
    EXPECT_FALSE(shooter->targetToLock);
    EXPECT_EQ(shooter->tarLockCounter, 0);
    Step(60);
    EXPECT_NEAR(ui->ch_rocket->transform()->localScale().x, 1.f, 0.01f);
}

TEST_F(Firing, theLockOnOnlyRunsWithALauncherInHand) {
    Arm(WeaponType::Rifle);
    Wall("Car", {0.f, 0.f, 20.f}, {2.f, 2.f, 2.f})->SetTag("Car");
    Step();
    shooter->FindRocketTarget();
    EXPECT_FALSE(shooter->targetToLock);
    EXPECT_EQ(shooter->tarLockCounter, 0);
}

// Another player's copy standing at `x`, 10 m ahead: a body collider under its root and the
// name tag (hidden) holding its text.
struct Enemy {
    GameObject* root;
    GameObject* tag;
};
Enemy MakeEnemy(const char* name, float x) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition({x, 0.f, 10.f});
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    body->AddComponent<BoxCollider>()->SetSize({1.f, 2.f, 1.f});
    GameObject* tag = GameObject::Create("Name Tag");
    tag->transform()->SetParent(root->transform(), false);
    GameObject* text = GameObject::Create("Name");
    text->transform()->SetParent(tag->transform(), false);
    Text* t = text->AddComponent<Text>();
    root->AddComponent<MPPlayerController>([t](MPPlayerController& p) { p.NameTagText = t; });
    tag->SetActive(false);
    return {root, tag};
}

TEST_F(Firing, theFirstPlayersNameTagStaysUpWhenTheCrosshairMovesStraightToASecond) {
    Arm(WeaponType::Rifle);
    Enemy bob = MakeEnemy("Bob", 0.f);
    Enemy cy = MakeEnemy("Cy", 30.f);
    Step();
    EXPECT_TRUE(bob.tag->activeSelf());
    EXPECT_EQ(shooter->enemyNameInView.get(), bob.tag);

    // Straight from Bob to Cy.
    bob.root->transform()->SetPosition({-30.f, 0.f, 10.f});
    cy.root->transform()->SetPosition({0.f, 0.f, 10.f});
    Step();
    EXPECT_TRUE(cy.tag->activeSelf());
    EXPECT_TRUE(bob.tag->activeSelf());

    // Off Cy: his tag goes 0.3 s later; Bob's stays.
    cy.root->transform()->SetPosition({30.f, 0.f, 10.f});
    Step();
    EXPECT_FALSE(shooter->findEnemyNT);
    Step(16);  // 0.28 s
    EXPECT_TRUE(cy.tag->activeSelf());
    Step(2);
    EXPECT_FALSE(cy.tag->activeSelf());
    EXPECT_TRUE(bob.tag->activeSelf());
    EXPECT_TRUE(shooter->findEnemyNT);

    // Bob under the crosshair again, then a miss: now his goes too.
    bob.root->transform()->SetPosition({0.f, 0.f, 10.f});
    Step();
    bob.root->transform()->SetPosition({-30.f, 0.f, 10.f});
    Step(20);
    EXPECT_FALSE(bob.tag->activeSelf());
}

TEST_F(Firing, noNameTagSearchRunsInAFrameWithAShot) {
    Arm(WeaponType::Rifle);
    Enemy bob = MakeEnemy("Bob", 0.f);
    Step();
    bob.tag->SetActive(false);
    Press(true);
    Step();  // a shot this frame
    EXPECT_FALSE(bob.tag->activeSelf());
    Step();  // no shot: the search runs
    EXPECT_TRUE(bob.tag->activeSelf());
}

TEST_F(Firing, aLauncherShotOutsideARoomLaunchesNothingButStillSpendsItsRocket) {
    MPWeapon* rig = Arm(WeaponType::launcher, [](MPWeapon& w) {
        GameObject* model = GameObject::Create("Rocket");
        model->transform()->SetParent(w.transform(), false);
        w.fakeRocket = model->transform();
        w.loadedBullets = 1;
        w.magSize = 1;
        w.ammo = 4;
    });
    ASSERT_TRUE(rig->fakeRocket->gameObject()->activeSelf());
    shooter->Shoot();
    EXPECT_EQ(Count("no rocket launched"), 1);
    EXPECT_FALSE(rig->fakeRocket->gameObject()->activeSelf());
    EXPECT_EQ(rig->loadedBullets, 0);
    EXPECT_TRUE(rig->IsReloading);
}

}  // namespace
