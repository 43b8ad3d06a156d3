/*
 * Tests the director's start up, the switch between heroes, the marker arrow and getting up after
 * a fall. One player body serves every hero: a switch stores the health, gun and place of the hero
 * who leaves and gives the body those of the one who comes. The choice of hero is read on the
 * first step, so saved values have to be written between BuildWorld and that step. A switch runs
 * on a timed camera flight and turns down further requests until it ends, which is why the tests
 * wait for IsSwitching to clear.
 */
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace {

class GameManagerTest : public DirectorFixture {};

struct StartCase {
    const char* name;
    // False leaves the key unwritten, which is a different case from a stored 0.
    bool storeHeros;
    int heros;
    int saved;
    int expected;  // the hero who starts, and the saved choice afterwards
};

class GameManagerStartUp : public DirectorFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(GameManagerStartUp, theSecondHeroComesBackOnlyWhenUnlocked) {
    const StartCase& c = GetParam();
    BuildWorld();
    if (c.storeHeros) PlayerPrefs::SetInt(MyPlayerPrefs::Heros, c.heros);
    // Both saved values are in place before the first Step, where the director picks the hero.
    pm->selectedCharacter = c.saved;
    Step();
    EXPECT_EQ(gm->selectedVrel, c.expected);
    // The saved choice is corrected too: with the second hero locked, a saved 1 is written back as
    // 0.
    EXPECT_EQ(pm->selectedCharacter, c.expected);
    EXPECT_EQ(player->transform()->position(), points[c.expected]->position());
    EXPECT_EQ(gm->vrelHealths, (std::vector<int>{100, 100, 0}));
    EXPECT_EQ(gm->vrelGunIds, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(gm->policeTarget.get(), player->transform());
    EXPECT_NE(gm->switchCam.get(), nullptr);
}

// The second hero starts only when the stored value is exactly 1 and he was the saved choice. A
// stored 2 counts as locked, so its row expects hero 0.
const StartCase kStarts[] = {
    {"freshInstall", false, 0, 1, 0},      {"lockedSavedFirst", true, 0, 0, 0},
    {"lockedSavedSecond", true, 0, 1, 0},  {"unlockedSavedFirst", true, 1, 0, 0},
    {"unlockedSavedSecond", true, 1, 1, 1}, {"oddValueSavedSecond", true, 2, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, GameManagerStartUp, testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, theSwitchFlightRunsOnItsClock) {
    BuildWorld();
    Step();
    // The current bias of 1 differs from the player's setting of 2, so the end of the flight shows
    // that the setting is applied and not the value from before.
    QualitySettings::SetLodBias(1.f);
    pm->lodBias = 2.f;
    // At sixty frames a second, 170 frames make 2.83 s, 185 make 3.08 s, 385 make 6.42 s and 410
    // make 6.83 s. The checks therefore stand on both sides of the marks at 3 s and 6.5 s.
    const float dt = 1.f / 60.f;

    gm->SwitchVrel(1);
    EXPECT_TRUE(gm->IsSwitching);
    // A mixer level of -80 dB is silence, and it has to last until the 6.5 s mark.
    EXPECT_EQ(mixer->GetFloat("Vol"), -80.f);
    EXPECT_EQ(QualitySettings::lodBias(), 10.f);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(gm->switchCamAnchor->gameObject()->activeSelf());
    EXPECT_EQ(pm->selectedCharacter, 1);

    gm->SwitchVrel(0);  // ignored during the flight
    EXPECT_EQ(gm->selectedVrel, 1);

    Step(170, dt);  // 2.83 s
    EXPECT_NE(player->transform()->position(), points[1]->position());
    Step(15, dt);  // past 3 s: the hidden body is at the new hero's place
    EXPECT_EQ(player->transform()->position(), points[1]->position());
    EXPECT_EQ(gm->currCamPoint, 1);
    EXPECT_FALSE(player->gameObject()->activeSelf());

    Step(200, dt);  // 6.17 s
    EXPECT_EQ(mixer->GetFloat("Vol"), -80.f);
    Step(25, dt);  // past 6.5 s
    EXPECT_EQ(gm->currCamPoint, 2);
    EXPECT_EQ(mixer->GetFloat("Vol"), 0.f);
    EXPECT_EQ(QualitySettings::lodBias(), 2.f);
    EXPECT_TRUE(player->gameObject()->activeSelf());

    // It ends only once the rig is within 0.01 of the last way point.
    int frames = 0;
    // The limit of 5000 frames keeps a flight that does not end from hanging the test; the check
    // after the loop then fails instead.
    while (gm->IsSwitching && frames < 5000) {
        const float before = Vector3::Distance(gm->switchCamAnchor->position(), gm->sCamPositions[2]);
        Step(1, dt);
        ++frames;
        // While the flight still runs the rig must not be within 0.01 yet, which catches a flight
        // that goes on past its goal.
        if (gm->IsSwitching) EXPECT_GE(Vector3::Distance(gm->switchCamAnchor->position(), gm->sCamPositions[2]), 0.01f);
        else EXPECT_GE(before, 0.f);
    }
    EXPECT_FALSE(gm->IsSwitching);
    EXPECT_LT(Vector3::Distance(gm->switchCamAnchor->position(), gm->sCamPositions[2]), 0.01f);
    EXPECT_FALSE(gm->switchCamAnchor->gameObject()->activeSelf());
}

TEST_F(GameManagerTest, aSwitchRoundTripPutsEachHeroBackAsHeWasLeft) {
    BuildWorld();
    // The gun handler on the camera with four rigs; each hero keeps the one he held.
    Shooter* shooter = playerCam->gameObject()->AddComponent<Shooter>([&](Shooter& s) {
        for (int i = 0; i < 4; ++i) {
            // Only the first rig starts active, to agree with CurrentGun below.
            GameObject* rig = GameObject::Create("Rig " + std::to_string(i), i == 0);
            rig->transform()->SetParent(playerCam, false);
            s.Guns.push_back(rig->AddComponent<Weapon>());
        }
        s.CurrentGun = s.Guns[0];
    });
    gm->shooter = shooter;
    Step();
    player->CancelInvoke("Heal");  // the body's slow healing would blur the healths kept
    shooter->SwitchWeaponDirectly(3);
    // Jack walks off and gets hurt.
    player->transform()->SetPosition({42.f, 1.f, -7.f});
    player->transform()->SetEulerAngles({0.f, 123.f, 0.f});
    player->health = 37;
    // The pose is read back after it is set, so the return is compared with what the transform
    // really held.
    const Vector3 jackPos = player->transform()->position();
    const Quaternion jackRot = player->transform()->rotation();

    gm->SwitchVrel(1);
    Step(1200);
    // The flight has to be over before going on, because a second SwitchVrel during it would be
    // ignored.
    ASSERT_FALSE(gm->IsSwitching);
    EXPECT_EQ(player->health, 100);  // Richie's first time in this run
    EXPECT_EQ(player->transform()->position(), points[1]->position());
    EXPECT_TRUE(Quaternion::Angle(player->transform()->rotation(), points[1]->rotation()) < 0.01f);
    EXPECT_EQ(shooter->currGunId, 0);  // Richie's first time: the slap
    // The second hero gets a health and a gun of his own, so a mix-up of the two stored sets would
    // show after the way back.
    player->health = 80;
    shooter->SwitchWeaponDirectly(2);

    gm->SwitchVrel(0);
    Step(1200);
    ASSERT_FALSE(gm->IsSwitching);
    EXPECT_EQ(player->transform()->position(), jackPos);
    EXPECT_LT(Quaternion::Angle(player->transform()->rotation(), jackRot), 0.01f);
    EXPECT_EQ(player->health, 37);
    EXPECT_EQ(gm->vrelHealths[1], 80);
    EXPECT_EQ(shooter->currGunId, 3);
    EXPECT_EQ(shooter->CurrentGun.get(), shooter->Guns[3].get());
    EXPECT_TRUE(shooter->Guns[3]->gameObject()->activeSelf());
    EXPECT_FALSE(shooter->Guns[2]->gameObject()->activeSelf());
    // The first hero left with gun 3 and the second with gun 2; the third entry has not been used
    // and keeps its 0.
    EXPECT_EQ(gm->vrelGunIds, (std::vector<int>{3, 2, 0}));
}

TEST_F(GameManagerTest, theArrowRidesHigherTheLessThePlayerLooksDown) {
    BuildWorld();
    GameObject* arrow = GameObject::Create("World Arrow");
    GameObject* marker = GameObject::Create("World Marker");
    gm->worldArrow = arrow->transform();
    gm->worldMarker = marker->transform();
    gm->playerArrowOffset = {0.f, 0.f, 2.f};
    Step();
    struct Case {
        float pitch;
        float height;
    };
    // The height falls in a straight line from 1.75 at pitch 0 to -0.75 at pitch 70, which is 2.5
    // over 70 degrees. A pitch of 350 counts as -10, so it adds 10 × 2.5 / 70 = 0.357 and gives
    // 2.107.
    for (const Case c : {Case{0.f, 1.75f}, Case{70.f, -0.75f}, Case{350.f, 2.107143f}}) {
        playerCam->SetLocalEulerAngles({c.pitch, 0.f, 0.f});
        gm->PositionMarker();
        const Vector3 expected = player->transform()->position() + Vector3(0.f, c.height, 0.f) +
                                 player->transform()->forward() * 2.f;
        EXPECT_NEAR(arrow->transform()->position().y, expected.y, 1e-3f) << "pitch " << c.pitch;
        EXPECT_NEAR(Vector3::Distance(arrow->transform()->position(), expected), 0.f, 1e-3f);
    }
}

TEST_F(GameManagerTest, tryStandUpWaitsForTheRagdollToSettleAndNeverRunsAfterStandUp) {
    BuildWorld();
    Step();
    Transform* hips = player->PlayerRagdoll->GetChild(0);
    // With gravity off, the speed set by the test is the only movement the settling check can see.
    Rigidbody* body = hips->gameObject()->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    player->PlayerRagdoll->gameObject()->SetActive(true);
    // An active ragdoll with the body hidden is the state that a jump from a vehicle leaves
    // behind.
    player->gameObject()->SetActive(false);
    hips->SetPosition({5.f, 0.f, 5.f});
    body->SetVelocity({0.3f, 0.f, 0.f});

    gm->TryStandUp();
    EXPECT_FALSE(player->gameObject()->activeSelf());  // still moving: try again in a second
    EXPECT_TRUE(gm->IsInvoking("TryStandUp"));
    // The retry gets time to run while the hips still move at 0.3, so it has to put itself off
    // once more.
    Step(70);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    body->SetVelocity(Vector3::zero);
    Step(65);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->PlayerRagdoll->gameObject()->activeSelf());
    // The body gets up where the ragdoll came to rest, not where it was hidden.
    EXPECT_NEAR(player->transform()->position().x, hips->position().x, 1e-4f);

    // A forced stand-up cancels the pending retry.
    player->PlayerRagdoll->gameObject()->SetActive(true);
    player->gameObject()->SetActive(false);
    // The hips move again, so TryStandUp leaves a retry waiting for StandUp to cancel.
    body->SetVelocity({1.f, 0.f, 0.f});
    gm->TryStandUp();
    gm->StandUp();
    EXPECT_FALSE(gm->IsInvoking("TryStandUp"));
}

}  // namespace
