/*
 * Tests the parts that turn the flight model's outputs into something seen or heard: exhaust,
 * propeller, control surfaces, engine and rolling sounds, wingtip trails and the blur disc. The
 * fixture boards a plane, lifts it into the air and lets the parts run. Most tests then call
 * Freeze, write the plane's outputs by hand, run a frame and read what each part made of them.
 * Freezing comes first, since a running flight model could replace the written values. The disc
 * test is apart from this and uses an object of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "vehicles/PlaneFixture.h"
#include "vehicles/PlaneFlaps.h"
#include "vehicles/PlanePropeller.h"
#include "vehicles/PlaneTrails.h"
#include "vehicles/PropellerAnimation.h"

namespace {

// A flown test plane held still in the air (the parts only read it), with its surfaces,
// propeller, trails and a flickering disc.
class PlaneParts : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        plane = MakePlane();
        Transform* r = plane->transform();
        auto node = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(r, false);
            return go;
        };
        flaps = plane->gameObject()->AddComponent<PlaneFlaps>([&](PlaneFlaps& f) {
            f.elevator = node("Elevator")->transform();
            f.rudder = node("Rudder")->transform();
            f.aileronL = node("Aileron L")->transform();
            f.aileronR = node("Aileron R")->transform();
        });
        // The hub carries the propeller component, while the blades and the blur are its siblings
        // under the plane, reached only through low and high.
        GameObject* hub = node("Propeller");
        low = node("Blades");
        high = node("Blur");
        // Starts with the blades shown and the blur hidden, the state the propeller test expects
        // at idle.
        high->SetActive(false);
        prop = hub->AddComponent<PlanePropeller>([&](PlanePropeller& p) {
            p.low = low;
            p.high = high;
        });
        trails = node("Tips")->AddComponent<PlaneTrails>([&](PlaneTrails& t) {
            t.planeMovement = plane;
            t.trail1 = node("Trail 1")->AddComponent<TrailRenderer>();
            t.trail2 = node("Trail 2")->AddComponent<TrailRenderer>();
        });
        // A first frame on the ground, before the plane is boarded and moved.
        Run(1);
        Fly(plane);  // every part on
        Rigidbody* b = plane->GetComponent<Rigidbody>();
        b->SetUseGravity(false);
        plane->transform()->SetPosition({0.f, 300.f, 0.f});
        // The height change is measured against the last height. Left at its ground value, the
        // jump to 300 m would count as a climb of almost 299 m in one frame.
        plane->lastHeight = 300.f;
        // A plane still marked as grounded would be treated as having lost the ground beneath it.
        plane->grounded = false;
        Run(1);
    }

    // Holds the flight model's outputs for the parts to read: no speed, no rates.
    void Freeze() {
        // Only this component stops; the propeller, flaps, sounds, effects and trails keep
        // updating and reading its fields.
        plane->SetEnabled(false);
    }

    EasyAirplaneControls* plane = nullptr;
    PlaneFlaps* flaps = nullptr;
    PlanePropeller* prop = nullptr;
    PlaneTrails* trails = nullptr;
    GameObject* low = nullptr;
    GameObject* high = nullptr;
};

TEST_F(PlaneParts, theExhaustShowsOnlyAbove10MetresASecond) {
    Freeze();
    GameObject* exhaust = plane->planeEffects->engineExhaustPs.get();
    // The limit itself is excluded: 10 m/s hides the exhaust and 10.01 shows it. Ending on 40
    // leaves it visible for the check after the loop.
    for (const auto& [speed, shown] : {std::pair{10.f, false}, {10.01f, true}, {0.f, false}, {40.f, true}}) {
        plane->currentSpeed = speed;
        Run(1);
        EXPECT_EQ(exhaust->activeSelf(), shown) << speed;
    }
    // No frame runs between this and the check, so the exhaust must go at the moment of disabling.
    plane->planeEffects->SetEnabled(false);
    EXPECT_FALSE(exhaust->activeSelf());
}

TEST_F(PlaneParts, thePropellerBlursAbout07sAfterTheThrottleOpens) {
    Freeze();
    plane->throttle = 0.f;
    prop->power = 0.f;
    Run(10);
    EXPECT_TRUE(low->activeSelf());
    const float turned = prop->lowrot;
    Run(1);
    EXPECT_NE(prop->lowrot, turned);  // idling blades still turn
    // The blades' local z rotation is lowrot itself, in degrees.
    EXPECT_LT(Quaternion::Angle(low->transform()->localRotation(), Quaternion::Euler(0.f, 0.f, prop->lowrot)), 0.01f);
    plane->throttle = 1.f;
    float blurredAt = -1.f;
    // Finds the first frame with the blur active, giving up after 2 s. If it never shows,
    // blurredAt stays -1 and the check below fails; the tolerance admits frames 33 to 37.
    for (int i = 1; i <= 100 && blurredAt < 0.f; ++i) {
        Run(1);
        if (high->activeSelf()) blurredAt = static_cast<float>(i) * kStep;
    }
    EXPECT_NEAR(blurredAt, 0.7f, 0.05f);
    EXPECT_FALSE(low->activeSelf());
    EXPECT_GE(prop->randomizer, 0.7f);
    EXPECT_LE(prop->randomizer, 1.3f);
}

// One row holds the plane's rates and the local Euler angles, in degrees, that the surfaces should
// then have.
struct FlapCase {
    const char* name;
    float elevator, aileron, rudder;  // the plane's rates, degrees per second
    float elevatorX, aileronLX, aileronRX, rudderY;
    // GoogleTest finds this by name and prints the row's name in a failure instead of its raw
    // bytes.
    friend void PrintTo(const FlapCase& c, std::ostream* os) { *os << c.name; }
};

// Limits: elevator 32, ailerons 80, rudder 28.
const FlapCase kFlaps[] = {
    {"centred", 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
    {"fullPullRaisesTheElevator", 32.f, 0.f, 0.f, -30.f, 0.f, 0.f, 0.f},
    {"halfPushLowersIt", -16.f, 0.f, 0.f, 15.f, 0.f, 0.f, 0.f},
    {"rollRightMovesTheAileronsApart", 0.f, 80.f, 0.f, 0.f, 45.f, -45.f, 0.f},
    {"rollLeftHalfway", 0.f, -40.f, 0.f, 0.f, -22.5f, 22.5f, 0.f},
    {"rudderRight", 0.f, 0.f, 14.f, 0.f, 0.f, 0.f, -22.5f},
    {"taxiYawPastTheLimitStopsAt45", 0.f, 0.f, 45.f, 0.f, 0.f, 0.f, -45.f},
    {"taxiYawLeftStopsAt45", 0.f, 0.f, -45.f, 0.f, 0.f, 0.f, 45.f},
};

class Flaps : public PlaneParts, public testing::WithParamInterface<FlapCase> {};

// Euler angles may be read back as 0 to 360; this turns 330 into -30 so that it compares with the
// table.
float Signed(float a) { return Mathf::DeltaAngle(0.f, a); }

// Each angle is the rate's share of its limit times the surface's full travel, 30 degrees for the
// elevator and 45 for the others. A pitch rate of -16 out of 32 gives +15; a roll rate of -40 out
// of 80 gives -22.5 on the left and +22.5 on the right. A yaw rate of 45 exceeds the limit of 28,
// so its share is held at 1 and the rudder stops at -45.
TEST_P(Flaps, theSurfacesFollowTheRatesShareOfTheirLimits) {
    const FlapCase& c = GetParam();
    Freeze();
    plane->currentElevatorRotation = c.elevator;
    plane->currentAileronRotation = c.aileron;
    plane->currentRudderRotation = c.rudder;
    Run(1);
    EXPECT_NEAR(Signed(flaps->elevator->localEulerAngles().x), c.elevatorX, 0.05f);
    EXPECT_NEAR(Signed(flaps->aileronL->localEulerAngles().x), c.aileronLX, 0.05f);
    EXPECT_NEAR(Signed(flaps->aileronR->localEulerAngles().x), c.aileronRX, 0.05f);
    EXPECT_NEAR(Signed(flaps->rudder->localEulerAngles().y), c.rudderY, 0.05f);
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Flaps, testing::ValuesIn(kFlaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Inputs come first, with overspeed and stall as shares, then the volume and pitch expected of
// each layer.
struct SoundCase {
    const char* name;
    float throttle, overspeed, stall, speed;
    bool grounded;
    float farVol, farPitch, idleVol, idlePitch, engineVol, enginePitch, rollVol, rollPitch;
    friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }
};

// idle_volume runs 0.6 → 0.2 over the throttle; the roll's curves 0 → 0.8 and 0.7 → 1.3 over 0..20 m/s.
const SoundCase kSounds[] = {
    {"idleOnTheGround", 0.f, 0.f, 0.f, 0.f, true, 0.f, 0.7f, 0.6f, 0.8f, 0.f, 0.8f, 0.f, 0.7f},
    {"fullThrottleTaxiing", 1.f, 0.f, 0.f, 10.f, true, 0.38f, 1.f, 0.2f, 2.4f, 1.f, 1.4f, 0.4f, 1.f},
    {"halfThrottleOverspeeding", 0.5f, 0.4f, 0.f, 50.f, true, 0.19f, 0.85f, 0.4f, 1.6f, 0.5f, 1.22f, 0.8f, 1.3f},
    {"stalling", 0.5f, 0.f, 0.5f, 9.f, true, 0.19f, 0.85f, 0.4f, 1.6f, 0.5f, 0.8f, 0.36f, 0.97f},
};

class Sounds : public PlaneParts, public testing::WithParamInterface<SoundCase> {};

TEST_P(Sounds, layersFollowTheThrottleAndTheRollFollowsTheSpeed) {
    const SoundCase& c = GetParam();
    Freeze();
    plane->throttle = c.throttle;
    plane->maxSpeedPercent = c.overspeed;
    plane->stallingPercent = c.stall;
    plane->currentSpeed = c.speed;
    plane->grounded = c.grounded;
    Run(1);
    const PlaneSounds& s = *plane->planeSounds;
    EXPECT_NEAR(s.far->volume, c.farVol, 1e-3f);
    EXPECT_NEAR(s.far->pitch, c.farPitch, 1e-3f);
    EXPECT_NEAR(s.idle->volume, c.idleVol, 1e-3f);
    EXPECT_NEAR(s.idle->pitch, c.idlePitch, 1e-3f);
    // Both engine layers are expected to have the same volume and pitch.
    for (const AudioSource* a : {s.mid.get(), s.high.get()}) {
        EXPECT_NEAR(a->volume, c.engineVol, 1e-3f);
        EXPECT_NEAR(a->pitch, c.enginePitch, 1e-3f);
    }
    EXPECT_NEAR(s.planeRoll->volume, c.rollVol, 1e-3f);
    EXPECT_NEAR(s.planeRoll->pitch, c.rollPitch, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, Sounds, testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneParts, inTheAirTheRollFadesAndKeepsItsPitch) {
    Freeze();
    plane->grounded = true;
    // 20 m/s is the end of the roll's curves, so the fade starts from the full 0.8.
    plane->currentSpeed = 20.f;
    Run(1);
    const float pitch = plane->planeSounds->planeRoll->pitch;
    plane->grounded = false;
    Run(1);
    // One frame in the air takes off 5 · 0.02 = a tenth of the volume, leaving 0.72.
    EXPECT_NEAR(plane->planeSounds->planeRoll->volume, 0.8f * (1.f - 5.f * kStep), 1e-3f);
    Run(100);
    EXPECT_LT(plane->planeSounds->planeRoll->volume, 0.01f);
    // Exact equality, because the pitch is left untouched in the air rather than computed again.
    EXPECT_EQ(plane->planeSounds->planeRoll->pitch, pitch);
}

// The divisor 60 is the plane's maxSpeed, not its topSpeed of 40, so 30 m/s gives a width of 0.5.
TEST_F(PlaneParts, trailsStartAsWideAsTheShareOfTheTopSpeed) {
    Freeze();
    for (float speed : {0.f, 30.f, 60.f}) {
        plane->currentSpeed = speed;
        Run(1);
        EXPECT_NEAR(trails->trail1->startWidth, speed / 60.f, 1e-4f);
        EXPECT_NEAR(trails->trail2->startWidth, speed / 60.f, 1e-4f);
    }
}

TEST_F(PlaneParts, theBlurDiscSwapsItsTwoMaterialsTwentyTimesASecond) {
    GameObject* disc = GameObject::Create("Disc");
    MeshRenderer* r = disc->AddComponent<MeshRenderer>();
    auto a = Material::Create("Mobile/Diffuse");
    auto b = Material::Create("Mobile/Diffuse");
    PropellerAnimation* anim = disc->AddComponent<PropellerAnimation>([&](PropellerAnimation& p) { p.mats = {a, b}; });
    // Shorter frames than kStep, so that a swap every 0.05 s falls on a whole number of them,
    // five.
    Step(2, 0.01f);  // starts: the first swap at once
    EXPECT_EQ(r->sharedMaterial(), a);
    EXPECT_TRUE(anim->yes);
    int swaps = 0;
    // Counting starts from the material already shown, so the first swap is not included in the
    // total.
    auto last = r->sharedMaterial();
    for (int i = 0; i < 100; ++i) {  // 1 s
        Step(1, 0.01f);
        if (r->sharedMaterial() != last) {
            ++swaps;
            last = r->sharedMaterial();
        }
    }
    // One either way is allowed, as rounding in the summed frame times can push a swap across the
    // end of the second.
    EXPECT_NEAR(swaps, 20, 1);
}

}  // namespace
