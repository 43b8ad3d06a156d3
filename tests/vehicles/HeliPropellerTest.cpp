/*
 * Checks what happens when something enters the rotor disc, and how the engine sound follows the
 * engine force. Most tests call Hover to fix a helicopter in the air at a chosen share of full
 * force, place an Obstacle in the disc, step the physics and then read the rotor, controller,
 * director and player. Contact time builds up as wear in dmg, while sparks, spin kick and pushes
 * depend on the engine force as well. The force drains while the controls are off, so the number
 * of steps matters as much as the starting share.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "vehicles/HeliFixture.h"
#include "vehicles/HeliSounds.h"

namespace {

// The test helicopter standing still in the air (no gravity), with things put into its
// main rotor's disc.
class HeliPropellerTest : public HeliFixture {
protected:
    // The body is kinematic, so neither gravity nor blade strikes move the helicopter. The force
    // is written after the first step, so that step cannot drain it and the test begins at exactly
    // `share` of kM.
    void Hover(float share) {
        BuildHeli({0, 20.f, 0});
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        StepFixed();
        heli->CurEngineForce = share * kM;
    }
    // A solid box (with a body of `mass` when above 0) in the main rotor's disc, 2 m over the root.
    GameObject* Obstacle(Vector3 offset = {3, 2, 0}, float mass = 0.f, bool trigger = false) {
        // Needs Hover first, since the offset is taken from the helicopter's root. The main disc
        // is centred 2 m up and reaches 5 m to each side, so the default offset puts the box well
        // inside it and clear of the fuselage, which is 1 m to a side.
        GameObject* go = GameObject::Create("Obstacle");
        go->transform()->SetPosition(heli->transform()->position() + offset);
        go->AddComponent<BoxCollider>([trigger](BoxCollider& b) {
            b.SetSize({0.5f, 0.5f, 0.5f});
            b.SetIsTrigger(trigger);
        });
        if (mass > 0.f) {
            go->AddComponent<Rigidbody>([mass](Rigidbody& b) {
                b.SetMass(mass);
                b.SetUseGravity(false);
            });
        }
        return go;
    }
    // Valid only after a build with rotors, as it reads through mainRotor.
    bool SparksOn() const { return mainRotor->HitParticles->GetComponent<ParticleSystem>()->isPlaying(); }
};

// The engine force is zero here, so the wear is shown to need contact alone.
TEST_F(HeliPropellerTest, twoCollidersWearTheMainRotorTwiceAsFastAndOneLeavingResetsIt) {
    Hover(0.f);
    Obstacle();
    StepFixed(10);
    const float one = mainRotor->dmg;
    EXPECT_GT(one, 0.f);
    GameObject* second = Obstacle({-3, 2, 0});
    StepFixed(10);
    // Allows for the first stretch counting one step fewer. If ten steps gave 0.18, the second
    // stretch should add 2 × (0.18 + 0.02) = 0.40, within 0.06.
    EXPECT_NEAR(mainRotor->dmg - one, 2.f * (one + kStep), 3.f * kStep);
    second->transform()->SetPosition({50, 50, 50});
    // One step only: the first box is still in the disc, and more steps would let its wear build
    // up again from zero.
    StepFixed(1);
    EXPECT_FLOAT_EQ(mainRotor->dmg, 0.f);
}

TEST_F(HeliPropellerTest, aTriggerCountsForTheMainRotorsWearButNeverSparks) {
    // Full force, so the missing sparks are due to the trigger and not to a slow rotor.
    Hover(1.f);
    Obstacle({3, 2, 0}, 0.f, true);
    StepFixed(10);
    EXPECT_GT(mainRotor->dmg, 0.f);
    EXPECT_FALSE(mainRotor->_hit);
    EXPECT_FALSE(SparksOn());
}

TEST_F(HeliPropellerTest, touchingForThreeSecondsWhileThePlayerStandsAtTheDoorBlowsTheRotorOffAndHurtsNoOne) {
    Hover(0.9f);
    gm->heliToDrive = heli;  // in reach at the door, not flown
    Obstacle();
    StepFixed(140);  // 2.8 s
    EXPECT_FALSE(mainRotor->crashed);
    // Brings the contact to 3.2 s, past the three-second limit that 2.8 s stayed under.
    StepFixed(20);
    EXPECT_TRUE(mainRotor->crashed);
    EXPECT_FALSE(heli->enabled());
    EXPECT_FALSE(mainRotor->enabled());
    // The rotor is now a loose object: no parent, moved by physics, and solid instead of a
    // trigger.
    EXPECT_EQ(mainRotor->transform()->parent(), nullptr);
    EXPECT_FALSE(mainRotor->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(mainRotor->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_FALSE(mainRotor->BladesBlur->activeSelf());
    EXPECT_EQ(player->health, 100);
    EXPECT_FALSE(gm->InTheCar);
}

TEST_F(HeliPropellerTest, aRotorOfAHelicopterNotInReachNeverBlowsOff) {
    Hover(0.9f);
    Obstacle();
    // Six seconds of contact, twice the limit. The wear keeps counting, but with heliToDrive unset
    // it does not end in a crash.
    StepFixed(300);
    EXPECT_GT(mainRotor->dmg, 5.f);
    EXPECT_FALSE(mainRotor->crashed);
    EXPECT_TRUE(heli->enabled());
}

TEST_F(HeliPropellerTest, aRotorBlownOffInFlightThrowsThePlayerOutWithFiftyDamage) {
    Hover(0.9f);
    gm->heliToDrive = heli;
    gm->EnterHeli();
    ASSERT_TRUE(gm->InTheCar);
    ASSERT_TRUE(heliPanel->activeSelf());
    Obstacle();
    // 3.2 s again, this time with the player seated, so the crash also closes the panel, takes 50
    // of the 100 health and turns on the ragdoll.
    StepFixed(160);
    EXPECT_TRUE(mainRotor->crashed);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(heliPanel->activeSelf());
    EXPECT_EQ(player->health, 50);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
}

// One row of the kick table: the struck object's mass and the _hitForce expected from it.
struct KickCase {
    const char* name;
    float mass;   // 0: no body
    float kick;
};

const KickCase kKick[] = {
    {"noBodyKicksTen", 0.f, 10.f},
    {"aLightBodyKicksItsMass", 4.f, 4.f},
    {"aHeavyBodyLeavesTheKick", 25.f, 0.f},
};

class HeliKickTable : public HeliPropellerTest, public testing::WithParamInterface<KickCase> {};

TEST_P(HeliKickTable, aBladeStrikeLeavesASpinKick) {
    Hover(1.f);
    Obstacle({3, 2, 0}, GetParam().mass);
    // The tolerance below is 6 × 0.02 = 0.12, one step of decay, because the reading may fall just
    // after a decay.
    StepFixed(2);
    EXPECT_TRUE(mainRotor->_hit);
    EXPECT_TRUE(heli->HeliBladesHitting);
    // The kick is set each step it touches and decays by 6 a second in between.
    EXPECT_NEAR(mainRotor->_hitForce, GetParam().kick, 6.f * kStep + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliKickTable, testing::ValuesIn(kKick),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliPropellerTest, aStruckBodyIsPushedSidewaysAndUp) {
    Hover(1.f);
    GameObject* box = Obstacle({3, 2, 0}, 4.f);
    StepFixed(3);
    const Vector3 v = box->GetComponent<Rigidbody>()->velocity();
    // The box has no gravity and starts at rest, so its whole velocity comes from the blades.
    EXPECT_GT(v.y, 0.1f);
    EXPECT_LT(v.x, -0.1f);  // against the rotor's right
}

TEST_F(HeliPropellerTest, belowThirtyPercentTheBladesNeitherSparkNorPushButTheWearRuns) {
    // A quarter of full force is under the 30 percent the blades need to strike, yet the contact
    // itself still counts as wear.
    Hover(0.25f);
    GameObject* box = Obstacle({3, 2, 0}, 4.f);
    StepFixed(5);
    EXPECT_FALSE(mainRotor->_hit);
    EXPECT_FLOAT_EQ(mainRotor->_hitForce, 0.f);
    EXPECT_FALSE(SparksOn());
    EXPECT_FALSE(heli->HeliBladesHitting);
    EXPECT_LT(box->GetComponent<Rigidbody>()->velocity().magnitude(), 1e-4f);
    EXPECT_GT(mainRotor->dmg, 0.f);
}

TEST_F(HeliPropellerTest, theObstacleLeavingStopsTheSparksAndTheHitting) {
    Hover(1.f);
    GameObject* box = Obstacle();
    StepFixed(3);
    ASSERT_TRUE(SparksOn());
    box->transform()->SetPosition({80, 80, 80});
    // A single step is enough to clear all three signs of contact.
    StepFixed(1);
    EXPECT_FALSE(SparksOn());
    EXPECT_FALSE(mainRotor->_hit);
    EXPECT_FALSE(heli->HeliBladesHitting);
}

TEST_F(HeliPropellerTest, grindingBladesSlowAStrongEngine) {
    Hover(1.f);
    Obstacle();
    StepFixed(3);
    const float before = heli->CurEngineForce;
    // Each step takes (12000 + 6000 + 0.6) × 0.02, about 360. Three steps from 20000 leave roughly
    // 18900, still above the 15000 where grinding stops.
    StepFixed(1);
    // 0.6·M a second off (no lift input while the controls are off: the parked drain too).
    EXPECT_NEAR(before - heli->CurEngineForce, (0.6f * kM + 0.3f * kM + 0.6f) * kStep, 1.f);
}

TEST_F(HeliPropellerTest, anEngineAtThreeQuartersOrBelowDoesNotGrind) {
    Hover(0.7f);
    Obstacle();
    StepFixed(3);
    // Proves the blades are striking, so the smaller loss of about 120 a step is not just a lack
    // of contact.
    ASSERT_TRUE(mainRotor->_hit);
    const float before = heli->CurEngineForce;
    StepFixed(1);
    EXPECT_NEAR(before - heli->CurEngineForce, (0.3f * kM + 0.6f) * kStep, 0.5f) << "only the parked drain";
}

// Once the blades are clear the kick dies away by 6 a second.
TEST_F(HeliPropellerTest, theSpinKickDecaysOnceTheBladesAreClear) {
    Hover(1.f);
    GameObject* box = Obstacle();
    StepFixed(2);
    box->transform()->SetPosition({80, 80, 80});
    StepFixed(1);
    const float kick = mainRotor->_hitForce;
    // The kick must be large enough not to run out while measured: ten steps take off 6 × 0.2 =
    // 1.2.
    ASSERT_GT(kick, 5.f);
    StepFixed(10);
    EXPECT_NEAR(mainRotor->_hitForce, kick - 6.f * 10.f * kStep, 1e-3f);
}

// A blown-off rotor silences the engine: its sound goes off with the flight model.
TEST_F(HeliPropellerTest, blowingOffSwitchesTheEngineSoundOff) {
    Hover(0.9f);
    Transform* t = Child(heli->transform(), "Engine Sound", {});
    t->gameObject()->AddComponent<AudioSource>();
    HeliSounds* sound = t->gameObject()->AddComponent<HeliSounds>();
    StepFixed();
    // Called directly, so the test does not have to wait for the wear to build up.
    mainRotor->Explode();
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(heli->enabled());
    EXPECT_TRUE(mainRotor->crashed);
}

// Only a player in the helicopter's seat, its panel up, is thrown out: one in another
// vehicle stays where they are.
TEST_F(HeliPropellerTest, blowingOffLeavesAPlayerInAnotherVehicleAlone) {
    Hover(0.9f);
    gm->heliToDrive = heli;
    // Seated according to the director, but with the helicopter panel down: the combination that
    // stands for another vehicle.
    gm->InTheCar = true;
    ASSERT_FALSE(heliPanel->activeSelf());
    mainRotor->Explode();
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_EQ(player->health, 100);
}

TEST_F(HeliPropellerTest, theBladesSpinWithTheEngineAndTheBlurFollowsIt) {
    Hover(0.5f);
    heli->EnableControls = true;
    VirtualInput::SetAxis("Vertical2", 0.f);
    const Quaternion before = mainRotor->HeliBlades->transform()->localRotation();
    StepFixed(1);
    // Read after the step, so the expected values use the force as that step left it. Near a share
    // of 0.5 the blades turn about 600 × 0.5 × 0.02 = 6 degrees and the blur's alpha is about 0.3.
    const float v = heli->CurEngineForce / kM;
    const float turned = Quaternion::Angle(before, mainRotor->HeliBlades->transform()->localRotation());
    EXPECT_NEAR(turned, 600.f * v * kStep, 0.3f);
    const Color c = mainRotor->BladesBlur->GetComponent<MeshRenderer>()->material()->GetColor("_Color");
    EXPECT_NEAR(c.a, v - 0.2f, 0.02f);
    // The tail rotor turns about its own z axis, faster.
    const Vector3 tailAxis = tailRotor->HeliBlades->transform()->localRotation() * Vector3::forward;
    // A turn about z leaves the forward axis where it was, while a turn about x or y would tilt
    // it.
    EXPECT_LT(Vector3::Distance(tailAxis, Vector3::forward), 1e-4f);
}

// --- Engine sound -------------------------------------------------------------------------

struct SoundCase {
    const char* name;
    float share, volume, pitch;
};

// The rows follow volume = 0.5 × share and pitch = 0.1 + share, so half force gives 0.25 and 0.6.
const SoundCase kSound[] = {
    {"parkedIsSilentAndLow", 0.f, 0.f, 0.1f},
    {"halfForce", 0.5f, 0.25f, 0.6f},
    {"fullForce", 1.f, 0.5f, 1.1f},
};

class HeliSoundTable : public HeliPropellerTest, public testing::WithParamInterface<SoundCase> {};

TEST_P(HeliSoundTable, theEngineLoopFollowsTheEngineForce) {
    // Built without rotors, so mainRotor is null here and the rotor helpers of the base class
    // cannot be used.
    BuildHeli({0, 20.f, 0}, false);
    body->SetIsKinematic(true);
    GameObject* s = GameObject::Create("Engine Sound");
    s->transform()->SetParent(heli->transform(), false);
    AudioSource* src = s->AddComponent<AudioSource>();
    s->AddComponent<HeliSounds>();
    StepFixed();
    heli->CurEngineForce = GetParam().share * kM;
    // With no time passing, the force set above is not drained before the sound reads it.
    Step(1, 0.f);  // a frame without a physics step
    EXPECT_NEAR(src->volume, GetParam().volume, 1e-4f);
    EXPECT_NEAR(src->pitch, GetParam().pitch, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliSoundTable, testing::ValuesIn(kSound),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
