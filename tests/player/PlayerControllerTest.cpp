/*
 * Drives the player's body through its public calls and checks the effects on health, ragdoll,
 * HUD, director and held props. Each test builds the world with BuildPlayer, and most then call
 * Settle so that the body is grounded before the action. Timed behaviour is reached by stepping
 * frames of kDt, so step counts stand for seconds, while trigger zones are entered by calling the
 * handlers directly. The player, the director (gm), the HUD (ui) and the ragdoll share state, so
 * one call on the player is often checked on the other three.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/Inventory.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"

namespace {

// Adds nothing to the fixture. It gives these tests their own suite name and a type that the
// helpers and the damage table can take by reference.
class PlayerControllerTest : public PlayerFixture {};

// ---- fall damage --------------------------------------------------------------------------------

struct FallCase {
    // Becomes part of the generated test's name, so it must be unique in its table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    float airTime;
    float gravity;
    int health;  // after landing
    bool ragdoll;
};

class FallDamage : public PlayerFixture, public testing::WithParamInterface<FallCase> {};

// The fall is simulated: the body already stands on the ground, and only its airTime is set by
// hand. Without Settle the single step could pass in the air, and nothing would land.
TEST_P(FallDamage, countsOnlyLongFallsUnderEarthGravity) {
    const FallCase& c = GetParam();
    BuildPlayer();
    Settle();
    Physics::SetGravity({0.f, c.gravity, 0.f});
    player->airTime = c.airTime;
    Step(1, kDt);  // a grounded physics step lands the fall
    EXPECT_EQ(player->health, c.health);
    EXPECT_EQ(Ragdolled(), c.ragdoll);
    // Exact comparison is sound here because the table and this line use the same float literal.
    // The low gravity row makes no claim about airTime after landing.
    if (c.gravity == -9.81f) {
        EXPECT_EQ(player->airTime, 0.f);
    }
}

// The rows bracket the threshold between 1 and 1.25 s. Both harmful rows lose 8 points for each
// second of the whole fall, not just the part beyond the threshold: 1.25 * 8 = 10 leaves 90, and 3
// * 8 = 24 leaves 76.
const FallCase kFalls[] = {
    {"oneSecondIsSafe", 1.f, -9.81f, 100, false},
    {"aQuarterMoreHurtsAndKnocksDown", 1.25f, -9.81f, 90, true},
    {"threeSecondsHurtMore", 3.f, -9.81f, 76, true},
    {"lowGravityCountsNothing", 3.f, -3.f, 100, false},
};
INSTANTIATE_TEST_SUITE_P(Table, FallDamage, testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten steps last 0.2 s, far too short to reach the ground from 30 m, so no landing clears the
// counter. The tolerance of two steps allows for the frames in which the body does not yet count
// as falling.
TEST_F(PlayerControllerTest, airTimeGrowsWithTheScaledStepWhileFalling) {
    BuildPlayer({0.f, 30.f, 0.f});
    Step(10, kDt);
    EXPECT_NEAR(player->airTime, 10 * kDt, 2 * kDt);
}

// ---- damage, healing, death ---------------------------------------------------------------------

struct IgnoreCase {
    const char* name;
    // A plain function pointer, so the table's lambdas must capture nothing. Each reaches the
    // world through the test passed to it.
    void (*set)(PlayerControllerTest&);
};

// Derives from PlayerControllerTest rather than from the fixture, because the setters take that
// type by reference.
class DamageIgnored : public PlayerControllerTest, public testing::WithParamInterface<IgnoreCase> {};

TEST_P(DamageIgnored, evenWhenItWouldKill) {
    BuildPlayer();
    Settle();
    GetParam().set(*this);
    // Read after the state is set, so a difference can only come from TakeDamage. The 500 points
    // are five times full health, so damage that got through could not be missed.
    const int before = player->health;
    player->TakeDamage(500);
    EXPECT_EQ(player->health, before);
}

const IgnoreCase kIgnored[] = {
    {"whileDead", [](PlayerControllerTest& t) { t.player->IsAlive = false; }},
    {"whileRagdolled", [](PlayerControllerTest& t) { t.player->SpawnRagdoll(Vector3::zero, false); }},
    {"whileSwitchingHeroes", [](PlayerControllerTest& t) { t.gm->IsSwitching = true; }},
};
INSTANTIATE_TEST_SUITE_P(Table, DamageIgnored, testing::ValuesIn(kIgnored),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, healingStopsAtNinetyNine) {
    BuildPlayer();
    // Healing adds two points, and a step that would pass 99 is skipped whole instead of being cut
    // short: 97 becomes 99, but 98 stays 98 because 98 + 2 = 100.
    for (const auto& [from, to] : {std::pair{97, 99}, std::pair{98, 98}, std::pair{50, 52}}) {
        player->health = from;
        player->Heal();
        EXPECT_EQ(player->health, to) << "from " << from;
    }
}

TEST_F(PlayerControllerTest, healingRunsEveryThreeSecondsFromTenSeconds) {
    BuildPlayer();
    Settle();
    player->health = 50;
    // The step counts leave room for Settle, which takes between 2 and 52 steps. 440 steps are 8.8
    // s, so at most 9.84 s have passed since the build. The next 75 end between 10.3 and 11.4 s,
    // after the first heal and before the second at 13 s.
    Step(440, kDt);  // about 8.9 s
    EXPECT_EQ(player->health, 50);
    Step(75, kDt);  // past 10 s
    EXPECT_EQ(player->health, 52);
    Step(150, kDt);  // past 13 s
    EXPECT_EQ(player->health, 54);
}

TEST_F(PlayerControllerTest, deathOnFootRagdollsForGoodAndStopsHealing) {
    BuildPlayer();
    Settle();
    player->TakeDamage(60);
    EXPECT_TRUE(player->IsAlive);
    EXPECT_EQ(player->health, 40);
    // Takes exactly what is left, 40 of 40, which shows that reaching zero is already death.
    player->TakeDamage(40);
    EXPECT_FALSE(player->IsAlive);
    EXPECT_TRUE(Ragdolled());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(player->IsInvoking("Heal"));
    EXPECT_FALSE(gm->IsInvoking("TryStandUp"));
    // Runs well past the 2 s stand-up test, the 10 s start of healing and the 15 s forced
    // stand-up, so any of them left pending would show in the checks below.
    Step(1200, kDt);  // 24 s: no stand-up test and no forced stand-up for the dead
    EXPECT_TRUE(Ragdolled());
    EXPECT_LE(player->health, 0);
}

TEST_F(PlayerControllerTest, deathSlowsTheWorldForTheGameOverScreen) {
    BuildPlayer();
    Settle();
    GameObject::Create("Effects")->AddComponent<FxManager>();
    // A frame passes between creating the effects manager and the killing blow, so the manager is
    // running when the death looks for it.
    Step(1, kDt);
    player->TakeDamage(100);
    EXPECT_NEAR(Time::timeScale(), 0.33f, 1e-4f);
    // The physics step shrinks with the time scale, 0.33 * 0.02 = 0.0066 s, so slow motion keeps
    // the same number of physics steps per real second.
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.33f * kDt, 1e-5f);
}

TEST_F(PlayerControllerTest, anArrestedPlayerDoesNotDie) {
    BuildPlayer();
    Settle();
    gm->busted = true;
    player->TakeDamage(150);
    EXPECT_TRUE(player->IsAlive);
    EXPECT_FALSE(Ragdolled());
}

// ---- trigger zones ------------------------------------------------------------------------------

GameObject* Zone(PlayerControllerTest& t, const char* tag, const char* name, Transform* parent = nullptr) {
    GameObject* z = t.Box(name, {50.f, 1.f, 50.f}, {2.f, 2.f, 2.f});  // away from the body: entered by hand
    z->SetTag(tag);
    z->GetComponent<BoxCollider>()->SetIsTrigger(true);
    if (parent) z->transform()->SetParent(parent, true);
    return z;
}

// Calls the handler directly, so no overlap and no physics step is needed. The collider is
// dereferenced unchecked, which holds for whatever Zone builds because it starts from a box.
void Enter(PlayerController& p, GameObject* zone) { ComponentEvents::TriggerEnter(p, *zone->GetComponent<Collider>()); }
void Leave(PlayerController& p, GameObject* zone) { ComponentEvents::TriggerExit(p, *zone->GetComponent<Collider>()); }

TEST_F(PlayerControllerTest, aPlaneDoorMakesThePlaneTheCandidateUntilLeft) {
    BuildPlayer();
    Settle();
    GameObject* plane = GameObject::Create("Plane");
    GameObject* door = Zone(*this, "CDoor", "PDoor", plane->transform());
    Enter(*player, door);
    // The candidate is the transform that the door hangs under, not the door itself.
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());
    EXPECT_EQ(ui->vType, VehicleType::Plane);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    Leave(*player, door);
    EXPECT_EQ(gm->planeToDrive.get(), nullptr);
    EXPECT_FALSE(ui->driveButton->activeSelf());
}

TEST_F(PlayerControllerTest, aDoorOfNothingKnownStillShowsTheDriveButton) {
    BuildPlayer();
    Settle();
    GameObject* plane = GameObject::Create("Plane");
    // A candidate and a vehicle type are set beforehand, so that values left alone can be told
    // from values cleared or overwritten.
    gm->planeToDrive = plane->transform();
    ui->vType = VehicleType::Helicopter;
    GameObject* door = Zone(*this, "CDoor", "Door", GameObject::Create("Shed")->transform());
    Enter(*player, door);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());  // candidates unchanged
    EXPECT_EQ(ui->vType, VehicleType::Helicopter);
    Leave(*player, door);
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());  // only a plane's door clears the plane
}

// An untagged zone with the fence's name knocks the player down in the fence test. Staying on his
// feet here therefore shows that the door tag was matched before the name was looked at.
TEST_F(PlayerControllerTest, theFirstMatchingRowWins) {
    BuildPlayer();
    Settle();
    // A door zone that happens to be named like the electric fence is a door only.
    Enter(*player, Zone(*this, "CDoor", "Electricity"));
    EXPECT_FALSE(Ragdolled());
    EXPECT_TRUE(ui->driveButton->activeSelf());
    GameObject::Create("Inventory")->AddComponent<Inventory>();  // the save pad writes through the shop
    Enter(*player, Zone(*this, "Save", "Save Point"));
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Saved!");
    Enter(*player, Zone(*this, "Finish", "Drop Off"));
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Destination Reached");
}

TEST_F(PlayerControllerTest, aGangZoneAlertsOnceWithTheShockAndACollectiblesZoneGoes) {
    BuildPlayer();
    Settle();
    AudioSystem::Get().UseSilent();
    GameObject* bankObj = GameObject::Create("AudioManager");
    // Must not start by itself, or isPlaying would be true below without any alert.
    bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    AudioManager* bank = bankObj->AddComponent<AudioManager>(
        [](AudioManager& b) { b.shockSound = AudioClip::Create("shock", 22050, 1, 44100); });
    Step(1, kDt);

    GameObject* gang = Zone(*this, "Untagged", "GANG");
    Enter(*player, gang);
    EXPECT_TRUE(bank->aud->isPlaying());
    // The two zones are used up in different ways: a gang zone loses only its collider and its
    // object stays shown, while a CLT zone is hidden whole.
    EXPECT_FALSE(gang->GetComponent<BoxCollider>()->enabled()) << "each gang alerts once";
    EXPECT_TRUE(gang->activeSelf());

    GameObject* pickup = Zone(*this, "Untagged", "CLT");
    Enter(*player, pickup);
    EXPECT_FALSE(pickup->activeSelf());
}

TEST_F(PlayerControllerTest, aSecondSpookyZoneWithinThreeSecondsScaresNoMore) {
    BuildPlayer();
    Settle();
    std::vector<std::string> log;
    Debug::messageReceived().Add([&](const std::string& m, LogType) { log.push_back(m); });
    const auto count = [&](const char* m) { return std::count(log.begin(), log.end(), std::string(m)); };
    Enter(*player, Zone(*this, "Spooky", "Alley"));
    Step(100, kDt);  // 2 s
    Enter(*player, Zone(*this, "Spooky", "Yard"));
    EXPECT_EQ(count("scared"), 1);
    EXPECT_EQ(count("triggerred spooked"), 2);
    // 160 steps make 3.2 s since the first zone. Had the second zone restarted the wait, the scare
    // would last until 5 s, so this also shows that entering again does not extend it.
    Step(60, kDt);  // past 3 s from the first: brave again
    EXPECT_FALSE(player->scared);
    Enter(*player, Zone(*this, "Spooky", "Cellar"));
    EXPECT_EQ(count("scared"), 2);
}

TEST_F(PlayerControllerTest, theElectricFenceShocksUntilTheFirstStandUpTest) {
    BuildPlayer();
    Settle();
    Enter(*player, Zone(*this, "Untagged", "Electricity"));
    EXPECT_TRUE(Ragdolled());
    EXPECT_TRUE(shock->activeSelf());
    EXPECT_TRUE(ragdoll->IsInvoking("GetShocks"));
    // The stop is pending on the player although the swap has just hidden his body, so the wait
    // must go on while that object is inactive.
    EXPECT_TRUE(player->IsInvoking("StopZapping"));
    Step(105, kDt);  // the stand-up test at 2 s stops the shocks
    EXPECT_FALSE(shock->activeSelf());
    EXPECT_FALSE(ragdoll->IsInvoking("GetShocks"));
}

// ---- grab and drop ------------------------------------------------------------------------------

TEST_F(PlayerControllerTest, aGrabbedPropHangsOnASpringAndGoesOnTheListWhenDropped) {
    BuildPlayer();
    Settle();
    GameObject* crate = Box("Crate", {0.f, 0.3f, 3.f}, {0.5f, 0.5f, 0.5f});
    player->GrabObject(crate);
    // Hides the fixture's member of the same name: from here on, body is the crate's rigidbody and
    // not the player's object.
    Rigidbody* body = crate->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);  // given one
    SpringJoint* spring = crate->GetComponent<SpringJoint>();
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(spring->connectedBody.get(), player->grabBody.get());
    EXPECT_EQ(spring->spring, 5000.f);
    EXPECT_EQ(spring->damper, 1.f);
    EXPECT_EQ(spring->maxDistance, 0.01f);
    // With the automatic anchor off and the anchor at zero, the spring pulls towards the grab
    // point itself. An automatic anchor would keep whatever offset the crate had when it was
    // joined.
    EXPECT_FALSE(spring->autoConfigureConnectedAnchor);
    EXPECT_EQ(spring->connectedAnchor, Vector3::zero);
    EXPECT_LT(Vector3::Distance(crate->transform()->position(), player->grabBody->transform()->position()), 1e-4f);
    EXPECT_EQ(player->grabbedRB.get(), body);

    player->Drop();
    // Gives a removal that is put off to the end of the frame time to happen before the joint is
    // looked for.
    Step(1, kDt);
    EXPECT_EQ(crate->GetComponent<SpringJoint>(), nullptr);
    EXPECT_EQ(player->grabbedRB.get(), nullptr);
    ASSERT_EQ(gm->grabRbs.size(), 1u);
    EXPECT_EQ(gm->grabRbs[0].get(), body);

    // Picked up again, it leaves the list.
    player->GrabObject(crate);
    EXPECT_TRUE(gm->grabRbs.empty());
}

TEST_F(PlayerControllerTest, aRagdollLimbIsHeldRigidlyAndNeverListed) {
    BuildPlayer();
    Settle();
    GameObject* torso = Box("Torso", {0.f, 1.f, 3.f}, {0.4f, 0.5f, 0.3f});
    GameObject* arm = Box("Arm", {0.4f, 1.f, 3.f}, {0.3f, 0.1f, 0.1f});
    arm->SetTag("NPC");
    Rigidbody* torsoBody = torso->AddComponent<Rigidbody>();
    // The joint to the torso and the NPC tag make the arm a limb, unlike the crate above. It gets
    // a fixed joint instead of a spring, and dropping it leaves grabRbs empty.
    arm->AddComponent<CharacterJoint>([&](CharacterJoint& j) { j.connectedBody = torsoBody; });
    player->GrabObject(arm);
    FixedJoint* hold = arm->GetComponent<FixedJoint>();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->connectedBody.get(), player->grabBody.get());
    EXPECT_EQ(arm->GetComponent<SpringJoint>(), nullptr);
    player->Drop();
    Step(1, kDt);
    EXPECT_EQ(arm->GetComponent<FixedJoint>(), nullptr);
    EXPECT_TRUE(gm->grabRbs.empty());
}

TEST_F(PlayerControllerTest, droppingWithNothingHeldDoesNothing) {
    BuildPlayer();
    Settle();
    player->Drop();
    player->GrabObject(nullptr);
    EXPECT_TRUE(gm->grabRbs.empty());
    EXPECT_TRUE(errors.empty());
}

// ---- aiming and selfie ----------------------------------------------------------------------------

TEST_F(PlayerControllerTest, aimingHalvesTheLookAndResetFovRestoresIt) {
    BuildPlayer();
    Settle();
    look->sensitivity = look->iniSensitivity = 500.f;
    player->Aim();
    EXPECT_TRUE(player->IsAiming);
    EXPECT_EQ(look->sensitivity, 250.f);
    // The two look speeds are cut by different factors: sensitivity by half, the gyro by a fifth,
    // 0.8 * 0.8 = 0.64.
    EXPECT_EQ(look->gyroSensitivity, 0.64f);
    // Arm, lens and dot are all put out of place first, so the checks after ResetFov can't pass on
    // values that had not changed.
    player->armRig->SetLocalPosition({0.1f, 0.1f, 0.f});
    player->fpsCam->fieldOfView = 40.f;
    ui->ch_dot->SetActive(false);
    player->ResetFov();
    EXPECT_FALSE(player->IsAiming);
    EXPECT_EQ(look->sensitivity, 500.f);
    EXPECT_EQ(look->gyroSensitivity, 0.8f);
    EXPECT_EQ(player->fpsCam->fieldOfView, 60.f);
    EXPECT_EQ(player->armRig->localPosition(), Vector3::zero);
    EXPECT_TRUE(ui->ch_dot->activeSelf());
    EXPECT_FALSE(ui->ch_zoom->activeSelf());
}

TEST_F(PlayerControllerTest, theDirectorsStandUpEndsAimingAndBringsTheCrosshairBack) {
    BuildPlayer();
    Settle();
    player->Aim();
    player->SpawnRagdoll(Vector3::zero, false);
    // The group that holds both the dot and the zoom crosshair. The swap hides this parent, so the
    // dot's own flag would not show it.
    GameObject* crosshairs = ui->ch_dot->transform()->parent()->gameObject();
    EXPECT_FALSE(crosshairs->activeSelf());
    // Called directly instead of waiting for the stand-up test at 2 s.
    gm->StandUp();
    EXPECT_FALSE(player->IsAiming);
    EXPECT_TRUE(crosshairs->activeSelf());
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(PlayerControllerTest, theDirectorsGrabButtonGrabsNothingWithoutAProbeAndDrops) {
    BuildPlayer();
    Settle();
    GameObject* crate = Box("Crate", {0.f, 0.3f, 3.f}, {0.5f, 0.5f, 0.5f});
    gm->GrabIt(true);  // no object in view without the context probe
    EXPECT_EQ(player->grabbedRB.get(), nullptr);
    player->GrabObject(crate);
    gm->GrabIt(false);
    EXPECT_EQ(player->grabbedRB.get(), nullptr);
    EXPECT_EQ(gm->grabRbs.size(), 1u);
}

TEST_F(PlayerControllerTest, selfieModeWalksReversedAtFive) {
    BuildPlayer();
    Settle();
    player->EnableSelfieMode(true);
    EXPECT_EQ(mover->m_RunSpeed, 5.f);
    EXPECT_EQ(mover->inverseDirection, -1.f);
    EXPECT_FALSE(player->armRig->gameObject()->activeSelf());
    EXPECT_FALSE(player->fpsCam->enabled());
    player->EnableSelfieMode(false);
    // The same speed that BuildPlayer gave the mover, so leaving selfie mode brings back the
    // normal run.
    EXPECT_EQ(mover->m_RunSpeed, 9.f);
    EXPECT_EQ(mover->inverseDirection, 1.f);
    EXPECT_TRUE(player->fpsCam->enabled());
}

}  // namespace
