// Vehicle lamps: which lamps the LightController lights from the flags, pedals, travel and
// transmission, and how each VehicleLight shows its lens and shares its light with its partner.
//
// The vehicle root here has no body, so its inputs and local velocity stay as the test sets them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/LightController.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParent.h"

namespace {

// Ten of these frames make up the 0.2 s blinker interval that MakeCar sets, so the flip times
// below can be checked in whole frames.
constexpr float kFrame = 0.02f;

class LightsFixture : public EngineFixture {
protected:
    LightsFixture() {
        // Two materials from the same shader: Shows compares pointers, so they need only be
        // different objects, not look different.
        offMat = Material::Create("Unlit/Color");
        onMat = Material::Create("Unlit/Color");
    }

    // A lamp: a renderer with the unlit material and a lit one to swap in.
    VehicleLight* Lamp(const char* name, Transform* parent = nullptr) {
        // The order matters: the renderer must already hold offMat when the VehicleLight is added,
        // because the lamp takes its unlit material from the renderer at creation. Added the other
        // way round, a lamp that goes out would have no offMat to return to.
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(offMat);
        return go->AddComponent<VehicleLight>([&](VehicleLight& l) { l.onMaterial = onMat; });
    }

    static Light* Bulb(const char* name) { return GameObject::Create(name)->AddComponent<Light>(); }

    // Two lamps sharing one light, each with its own.
    struct Pair {
        VehicleLight *a, *b;
        Light *shared, *ownA, *ownB;
    };
    // Each lamp names the other as its sharer and both point at the same shared light, while
    // targetLight differs. That lets a test tell the pair's joint light from the light a lamp uses
    // when its partner is broken.
    Pair MakePair(Transform* parent = nullptr) {
        Pair p{Lamp("Lamp L", parent), Lamp("Lamp R", parent), Bulb("Shared"), Bulb("Own L"), Bulb("Own R")};
        p.a->sharedLight = p.b->sharedLight = p.shared;
        p.a->targetLight = p.ownA;
        p.b->targetLight = p.ownB;
        p.a->sharer = p.b;
        p.b->sharer = p.a;
        return p;
    }

    // A vehicle root without a body, a controller on it, and lamps of every kind.
    void MakeCar(Transmission* trans = nullptr) {
        // The lamps are built before the controller so that its setup callback can hand them over
        // in the same call that adds it. With no transmission passed, the controller's pointer
        // stays null, which the reverse flag test relies on.
        root = GameObject::Create("Car");
        vp = root->AddComponent<VehicleParent>();
        heads = MakePair(root->transform());
        tails = MakePair(root->transform());
        right = Lamp("Blinker R", root->transform());
        left = Lamp("Blinker L", root->transform());
        reverse = Lamp("Reverse", root->transform());
        lc = root->AddComponent<LightController>([&](LightController& c) {
            c.transmission = trans;
            c.blinkerInterval = 0.2f;
            c.headlights = {heads.a, heads.b};
            c.brakeLights = {tails.a, tails.b};
            c.RightBlinkers = {right};
            c.LeftBlinkers = {left};
            c.ReverseLights = {reverse};
        });
    }

    // Tests which material object the lens has now, by identity. It says nothing about the light
    // sources, which are checked through enabled().
    bool Shows(const VehicleLight* l, const std::shared_ptr<Material>& m) const {
        return l->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial() == m;
    }

    std::shared_ptr<Material> offMat, onMat;
    GameObject* root = nullptr;
    VehicleParent* vp = nullptr;
    LightController* lc = nullptr;
    Pair heads{}, tails{};
    VehicleLight *right = nullptr, *left = nullptr, *reverse = nullptr;
};

// --- blinkers -------------------------------------------------------------------------------

TEST_F(LightsFixture, theFirstBlinkerPhaseLightsOnTheFrameTheFlagIsSetThenFlipsEveryInterval) {
    MakeCar();
    // A few frames with no flag set show that the blinker stays dark by itself and that the lit
    // phase below comes from the flag.
    Step(5, kFrame);
    EXPECT_FALSE(left->on);
    lc->leftBlinkersOn = true;
    Step(1, kFrame);
    EXPECT_TRUE(lc->blinkerIntervalOn);
    EXPECT_TRUE(left->on);
    EXPECT_TRUE(Shows(left, onMat)) << "the lamp lights the same frame";
    EXPECT_FALSE(right->on);
    std::vector<int> flips;
    bool phase = true;
    // Frame 0 is the one that lit the lamp, so f counts frames since then and the first gap is
    // measured from prev = 0.
    for (int f = 1; f <= 200; ++f) {
        Step(1, kFrame);
        if (lc->blinkerIntervalOn != phase) {
            phase = lc->blinkerIntervalOn;
            flips.push_back(f);
        }
        // The lamp must follow the phase in every frame, not only at the flips.
        EXPECT_EQ(left->on, phase);
    }
    // Keeps the loop below from passing on an empty list. Even at the longest gap allowed, 12
    // frames, 200 frames hold 16 flips.
    ASSERT_GE(flips.size(), 8u);
    // Each phase lasts the interval: counted down to 0, flipped on the next frame.
    int prev = 0;
    for (int f : flips) {
        // With 0.02 s frames the two bounds allow gaps of 10 to 12 frames, 0.20 to 0.24 s. The
        // small margin absorbs float rounding.
        EXPECT_GE((f - prev) * kFrame, 0.2f - 1e-4f);
        EXPECT_LE((f - prev) * kFrame, 0.2f + 2.f * kFrame + 1e-4f);
        prev = f;
    }
    lc->leftBlinkersOn = false;
    Step(1, kFrame);
    EXPECT_FALSE(lc->blinkerIntervalOn);
    // Phase and countdown are both cleared within a frame of the flag going off. Time left over
    // from the last phase would otherwise delay the next start.
    EXPECT_EQ(lc->blinkerSwitchTime, 0.f);
    EXPECT_FALSE(left->on);
    // Switched on again, it starts lit again at once.
    lc->rightBlinkersOn = true;
    Step(1, kFrame);
    EXPECT_TRUE(right->on);
}

// --- reverse lamps --------------------------------------------------------------------------

struct ReverseCase {
    const char* name;
    bool gearbox;
    // Read only when gearbox is true; a negative ratio means reverse, and zero is neutral and
    // stays dark.
    float ratio;     // gearbox
    bool reversing;  // continuous
    bool lit;
};

class ReverseLampTest : public LightsFixture, public testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseLampTest, followTheTransmission) {
    const ReverseCase& c = GetParam();
    GameObject* box = GameObject::Create("Transmission");
    Transmission* t = nullptr;
    GearboxTransmission* gear = nullptr;
    ContinuousTransmission* cvt = nullptr;
    // Held still: the test plays the transmission's part.
    if (c.gearbox) t = gear = box->AddComponent<GearboxTransmission>();
    else t = cvt = box->AddComponent<ContinuousTransmission>();
    t->SetEnabled(false);
    MakeCar(t);
    // This frame lets the controller sort its transmission into gearTrans or conTrans, of which
    // exactly one is then set. The ratio or the reversing flag is written afterwards and read in
    // the next frame.
    Step(1, kFrame);
    EXPECT_EQ(static_cast<bool>(lc->gearTrans), c.gearbox);
    EXPECT_EQ(static_cast<bool>(lc->conTrans), !c.gearbox);
    if (gear) gear->curGearRatio = c.ratio;
    if (cvt) cvt->reversing = c.reversing;
    Step(1, kFrame);
    EXPECT_EQ(lc->reverseLightsOn, c.lit);
    EXPECT_EQ(reverse->on, c.lit);
    EXPECT_EQ(Shows(reverse, onMat), c.lit);
}

INSTANTIATE_TEST_SUITE_P(Table, ReverseLampTest,
                         testing::Values(ReverseCase{"gearboxInReverse", true, -3.2f, false, true},
                                         ReverseCase{"gearboxInFirst", true, 3.5f, false, false},
                                         ReverseCase{"gearboxInNeutral", true, 0.f, false, false},
                                         ReverseCase{"continuousReversing", false, 0.f, true, true},
                                         ReverseCase{"continuousForward", false, 0.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no transmission to read, the controller does not write reverseLightsOn, so a value set by
// hand survives both frames and still reaches the lamp.
TEST_F(LightsFixture, withoutATransmissionTheReverseFlagIsLeftAlone) {
    MakeCar();
    lc->reverseLightsOn = true;
    Step(2, kFrame);
    EXPECT_TRUE(reverse->on);
}

// --- brake lamps ----------------------------------------------------------------------------

struct BrakeCase {
    const char* name;
    // Choose how the pedals are read. The table sets at most one of them; with both false the
    // brake pedal alone decides, whichever way the car moves.
    bool accelIsBrake, brakeIsReverse;
    // lz is the speed along the car's own z axis, positive when going forward.
    float accel, brake, burnout, lz;
    bool lit;
};

class BrakeLampTest : public LightsFixture, public testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeLampTest, lightFromThePedalsAndTheWayTheCarMoves) {
    const BrakeCase& c = GetParam();
    MakeCar();
    vp->accelAxisIsBrake = c.accelIsBrake;
    vp->brakeIsReverse = c.brakeIsReverse;
    vp->accelInput = c.accel;
    vp->brakeInput = c.brake;
    vp->burnout = c.burnout;
    vp->localVelocity = {0, 0, c.lz};
    Step(1, kFrame);
    EXPECT_EQ(lc->brakelightsOn, c.lit);
    // Braking drives halfOn, and the tail lights drive on, so the same lamp can serve both without
    // one flag overwriting the other.
    EXPECT_EQ(tails.a->halfOn, c.lit);
    EXPECT_FALSE(tails.a->on) << "tail lights are off with the headlights";
    EXPECT_EQ(Shows(tails.a, onMat), c.lit);
    // A brake lamp lights its lens only: the light sources stay with the tail lights.
    EXPECT_FALSE(tails.shared->enabled());
}

// With the throttle axis as brake, the lamp lights when the axis opposes the travel: -0.5 at speed
// 5 lights, 0.5 at 5 does not, and at speed 0.5 or 0 even a backward axis stays dark. With the
// brake as reverse, brake 0.5 lights at speed 4 but not at -4, where throttle 0.6 lights instead;
// a burnout lights even at a standstill.
INSTANTIATE_TEST_SUITE_P(
    Table, BrakeLampTest,
    testing::Values(
        BrakeCase{"throttleAxisBackWhileGoingForward", true, false, -0.5f, 0, 0, 5.f, true},
        BrakeCase{"throttleAxisForwardWhileGoingForward", true, false, 0.5f, 0, 0, 5.f, false},
        BrakeCase{"throttleAxisForwardWhileRollingBack", true, false, 0.5f, 0, 0, -3.f, true},
        BrakeCase{"throttleAxisBackBelowWalkingPace", true, false, -0.5f, 0, 0, 0.5f, false},
        BrakeCase{"throttleAxisAtRest", true, false, 0.f, 0, 0, 5.f, false},
        BrakeCase{"throttleAxisBackAtRestCountsAsForward", true, false, -1.f, 0, 0, 0.f, false},
        BrakeCase{"brakePedal", false, false, 0, 0.3f, 0, -5.f, true},
        BrakeCase{"noBrakePedal", false, false, 1.f, 0.f, 0, 5.f, false},
        BrakeCase{"reversingBrakeWhileGoingForward", false, true, 0, 0.5f, 0, 4.f, true},
        BrakeCase{"reversingBrakeWhileReversing", false, true, 0, 0.5f, 0, -4.f, false},
        BrakeCase{"reversingBurnout", false, true, 1.f, 0.9f, 0.5f, 0.f, true},
        BrakeCase{"throttleWhileReversing", false, true, 0.6f, 0, 0, -4.f, true},
        BrakeCase{"throttleWhileGoingForward", false, true, 0.6f, 0, 0, 4.f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- headlights and tail lights -------------------------------------------------------------

TEST_F(LightsFixture, headlightsLightTheLensesTailLightsAndFullBeamTheLights) {
    MakeCar();
    Step(1, kFrame);
    EXPECT_TRUE(Shows(heads.a, offMat));
    EXPECT_TRUE(Shows(tails.a, offMat));

    // Dipped beam sets halfOn on the headlights but on for the tail lamps, which is why only the
    // tail pair switches its shared light on here.
    lc->headlightsOn = true;
    Step(1, kFrame);
    EXPECT_TRUE(heads.a->halfOn);
    EXPECT_FALSE(heads.a->on);
    EXPECT_TRUE(Shows(heads.a, onMat));
    // Tail lights count as on with the headlights: lit lens, and the pair's one light.
    EXPECT_TRUE(tails.a->on);
    EXPECT_TRUE(Shows(tails.b, onMat));
    EXPECT_TRUE(tails.shared->enabled());
    EXPECT_FALSE(tails.ownA->enabled());
    EXPECT_FALSE(tails.ownB->enabled());
    // Dipped headlights light their lenses only.
    EXPECT_FALSE(heads.shared->enabled());
    EXPECT_FALSE(heads.ownA->enabled());

    lc->highBeams = true;
    Step(1, kFrame);
    EXPECT_TRUE(heads.a->on);
    EXPECT_TRUE(heads.shared->enabled());
    EXPECT_FALSE(heads.ownA->enabled()) << "a lit pair uses the one shared light";
    EXPECT_FALSE(heads.ownB->enabled());
}

// Without headlightsOn the headlamps go straight to on and never get halfOn, so the tail lights
// must follow either flag.
TEST_F(LightsFixture, fullBeamAloneAlsoCountsAsTailLights) {
    MakeCar();
    lc->highBeams = true;
    Step(1, kFrame);
    EXPECT_FALSE(heads.a->halfOn);
    EXPECT_TRUE(heads.a->on);
    EXPECT_TRUE(tails.a->on);
    EXPECT_TRUE(tails.shared->enabled());
}

TEST_F(LightsFixture, aShatteredHeadlightAndItsPartnersSharedLightStayDark) {
    MakeCar();
    lc->highBeams = true;
    Step(1, kFrame);
    ASSERT_TRUE(heads.shared->enabled());
    heads.a->shattered = true;  // a lamp without glass of its own takes the flag as set
    // Repeated over ten frames because the result has to hold while both lamps keep updating, not
    // just show up once.
    for (int i = 0; i < 10; ++i) {
        Step(1, kFrame);
        EXPECT_FALSE(heads.shared->enabled());
        EXPECT_FALSE(heads.ownA->enabled());
        EXPECT_TRUE(heads.ownB->enabled()) << "the partner lights the road on its own";
        EXPECT_TRUE(Shows(heads.a, offMat)) << "a broken lens never shows lit";
        EXPECT_TRUE(Shows(heads.b, onMat));
    }
    // lit() accounts for the damage: it is false although the high beams are still switched on.
    EXPECT_FALSE(heads.a->lit());
    // Made whole again: the pair shares its light again.
    heads.a->shattered = false;
    Step(2, kFrame);
    EXPECT_TRUE(heads.shared->enabled());
    EXPECT_FALSE(heads.ownB->enabled());
    EXPECT_TRUE(Shows(heads.a, onMat));
}

// With no sharer set, the lamp changes its lens but not its targetLight. The light starts enabled
// and must still be so while the lamp is off. No controller is present, so the test sets on
// itself.
TEST_F(LightsFixture, aLampWithoutAPartnerLeavesItsLightAsSet) {
    VehicleLight* lone = Lamp("Lone");
    Light* own = Bulb("Own");
    own->SetEnabled(true);
    lone->targetLight = own;
    lone->on = false;
    Step(2, kFrame);
    EXPECT_TRUE(own->enabled());
    lone->on = true;
    Step(1, kFrame);
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(Shows(lone, onMat));
    // The unlit material is the renderer's at creation.
    lone->on = false;
    Step(1, kFrame);
    EXPECT_TRUE(Shows(lone, offMat));
}

// With crash damage's glass over the lamp: its breaking, not a flag, darkens the pair.
TEST_F(LightsFixture, aLampWhoseGlassShattersStaysDarkUntilTheGlassIsWhole) {
    MakeCar();
    auto broken = Material::Create("Unlit/Color");
    // The glass sits on the lamp's own object, and from then on the lamp's shattered flag follows
    // it.
    ShatterPart* glass = heads.a->gameObject()->AddComponent<ShatterPart>([&](ShatterPart& s) { s.brokenMaterial = broken; });
    lc->highBeams = true;
    Step(1, kFrame);
    // The shared light must be lit before the break, or the dark checks below would prove nothing.
    ASSERT_TRUE(heads.shared->enabled());
    glass->Shatter();
    for (int i = 0; i < 5; ++i) {
        Step(1, kFrame);
        EXPECT_TRUE(heads.a->shattered);
        EXPECT_FALSE(heads.shared->enabled());
        EXPECT_FALSE(heads.ownA->enabled());
        EXPECT_TRUE(heads.ownB->enabled());
        // The lens shows the glass's broken material here, not the unlit one that a lamp without
        // glass falls back to.
        EXPECT_TRUE(Shows(heads.a, broken));
    }
    glass->Restore();
    // Two frames give the lamp time to see the whole glass, and the pair time to go back to its
    // shared light.
    Step(2, kFrame);
    EXPECT_FALSE(heads.a->shattered);
    EXPECT_TRUE(heads.shared->enabled());
    EXPECT_TRUE(Shows(heads.a, onMat));
}

}  // namespace
