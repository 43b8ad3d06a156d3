// A traffic car on asphalt, up to speed and into a handbrake turn: its tyres lay marks that
// stay for the fade time and are gone a second after; the car's lamps and screech are fitted.

#include <gtest/gtest.h>

#include <cmath>

#include "content/fx/NightLights.h"
#include "content/vehicles/CarLamps.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "interface/MobileInputGet.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceInstance.h"
#include "vehicles/LightController.h"
#include "vehicles/TireMark.h"
#include "vehicles/TireMarkCreate.h"
#include "vehicles/TireScreech.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

constexpr float kStep = 0.02f;
// Written into GlobalControl by SetUp and used again to time the waits in the fade test. It has to
// stay above 2.1, or the step count computed there drops to zero or below.
constexpr float kFade = 3.f;

// Puts one traffic car on a flat road with its AI driver switched off, which leaves Drive to set
// the pedals and steering.
class MarksScenario : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        if (GlobalControl* g = Object::FindObjectOfType<GlobalControl>()) g->tireFadeTime = kFade;
        GameObject* ground = GameObject::Create("Road");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
        ground->AddComponent<GroundSurfaceInstance>([](GroundSurfaceInstance& s) { s.surfaceType = 0; });
        road = ground->transform();
        // The road spans z from -200 to 200 and the car starts at -100, heading along +z. Even 12
        // s at 14 m/s is 168 m, which ends near z = 68, still on the road.
        car = TrafficCars::Build(TrafficCars::Kind::Hatchback, 0, {0, TrafficCars::RestHeight() + 0.05f, -100.f}, 0.f);
        car->GetComponent<FollowAI>()->SetEnabled(false);
        vp = car->GetComponent<VehicleParent>();
    }

    // Counts the marks by name among the road's direct children, so it relies on marks being
    // parented to the surface they lie on. Destroyed marks that are still attached are left out.
    int Marks() const {
        int n = 0;
        for (int i = 0; i < road->childCount(); ++i) {
            const GameObject* c = road->GetChild(i)->gameObject();
            if (c->name() == TireMarkCreate::kMarkName && !c->IsDestroyed()) ++n;
        }
        return n;
    }

    // Sets the inputs again before every single step, so a value changed during a step does not
    // carry into the next. The foot brake stays at 0; only ebrake, the handbrake, is used for
    // stopping.
    void Drive(float accel, float steer, float ebrake, int steps) {
        for (int i = 0; i < steps; ++i) {
            vp->SetAccel(accel);
            vp->SetBrake(0.f);
            vp->SetSteer(steer);
            vp->SetEbrake(ebrake);
            Step(1, kStep);
        }
    }

    Transform* road = nullptr;
    GameObject* car = nullptr;
    VehicleParent* vp = nullptr;
};

TEST_F(MarksScenario, aHandbrakeTurnLaysMarksThatFadeAfterTheFadeTime) {
    // One second without input lets the car drop the last 0.05 and settle on its wheels.
    Drive(0.f, 0.f, 0.f, 50);
    // Advances one step per pass so the loop ends as soon as 14 is reached; 600 steps, or 12 s, is
    // the limit, and the assert below tells a timeout from success.
    for (int i = 0; i < 600 && vp->localVelocity.z < 14.f; ++i) Drive(1.f, 0.f, 0.f, 1);
    ASSERT_GE(vp->localVelocity.z, 14.f);
    EXPECT_EQ(Marks(), 0) << "driving straight leaves no marks";
    const float headingBefore = car->transform()->eulerAngles().y;
    Drive(0.f, 1.f, 1.f, 75);
    // DeltaAngle takes the short way round, so a heading that passes 360 still compares properly:
    // from 350 to 80 counts as 90, not 270.
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(headingBefore, car->transform()->eulerAngles().y)), 45.f);
    const int laid = Marks();
    EXPECT_GE(laid, 2) << "a mark under each sliding wheel";
    TireScreech* screech = car->GetComponentInChildren<TireScreech>();
    ASSERT_NE(screech, nullptr);
    // Stopped on the handbrake: the marks stay for the fade time...
    Drive(0.f, 0.f, 1.f, 100);
    // After 2 s with the steering straight no wheel may still be laying a mark, otherwise the
    // count taken next could go on growing.
    for (TireMarkCreate* t : car->GetComponentsInChildren<TireMarkCreate>()) EXPECT_FALSE(t->creatingMark);
    const int kept = Marks();
    EXPECT_GE(kept, laid);
    // With a fade of 3 this is 0.9 s, about 45 steps. Added to the 2 s above it makes 2.9 s since
    // the turn ended, just short of the fade time.
    Drive(0.f, 0.f, 1.f, static_cast<int>((kFade - 2.1f) / kStep));
    EXPECT_EQ(Marks(), kept) << "all still there just before the fade time";
    // ... and are gone a second after it.
    Drive(0.f, 0.f, 1.f, static_cast<int>(2.5f / kStep));
    // The last 2.5 s bring the total to 5.4 s. Even a mark finished at the very end of the 2 s
    // stop would be 3.4 s old by now.
    EXPECT_EQ(Marks(), 0);
}

TEST_F(MarksScenario, everyWheelMarksAndTheCarCarriesItsLampsWithHeadlightsOn) {
    for (const Ref<Wheel>& w : vp->wheels) {
        const TireMarkCreate* t = w->gameObject()->GetComponent<TireMarkCreate>();
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->tireMarkMaterials.empty());
        EXPECT_EQ(t->tireMarkMaterials.size(), t->rimMarkMaterials.size());
        ASSERT_NE(t->sparks.get(), nullptr);
    }
    Step(2, kStep);
    for (const Ref<Wheel>& w : vp->wheels) {
        const TireMarkCreate* t = w->gameObject()->GetComponent<TireMarkCreate>();
        // The offset along the car is read from the wheel's parent, not from the wheel itself; a
        // negative z there means the rear axle, which expects one debris system instead of five.
        const bool rear = w->transform()->parent()->localPosition().z < 0.f;
        EXPECT_EQ(t->debrisParticles.size(), rear ? 1u : 5u);
        EXPECT_EQ(w->gameObject()->tag(), "Wheel");
    }
    const LightController* lc = car->GetComponent<LightController>();
    ASSERT_NE(lc, nullptr);
    EXPECT_TRUE(lc->headlightsOn);
    EXPECT_EQ(lc->headlights.size(), 2u);
    EXPECT_EQ(lc->brakeLights.size(), 2u);
    EXPECT_EQ(lc->LeftBlinkers.size(), 2u);
    EXPECT_EQ(lc->RightBlinkers.size(), 2u);
    EXPECT_EQ(lc->ReverseLights.size(), 2u);
    EXPECT_TRUE(static_cast<bool>(lc->gearTrans));
    const VehicleLight* head = lc->headlights.front().get();
    EXPECT_TRUE(head->sharedLight && head->targetLight && head->sharer);
    EXPECT_TRUE(head->lit());
    const TireScreech* screech = car->GetComponentInChildren<TireScreech>();
    ASSERT_NE(screech, nullptr);
    EXPECT_EQ(screech->wheels.size(), vp->wheels.size());
    EXPECT_TRUE(screech->gameObject()->GetComponent<AudioSource>());
}

// A parked car has its headlights off; whoever drives it after dark switches them on (on full
// beam, which throws the light on the road), and off again on getting out or at daybreak.
TEST_F(MarksScenario, aParkedCarDrivenAfterDarkLightsItsHeadlights) {
    GameObject* parked = Fleet::Build(0, {8.f, 1.f, -100.f}, 0.f);
    LightController* lc = parked->GetComponent<LightController>();
    MobileInputGet* input = parked->GetComponent<MobileInputGet>();
    ASSERT_NE(lc, nullptr);
    ASSERT_NE(input, nullptr);
    // An enabled input component stands for a driver in the seat, so the car starts out with
    // nobody driving it.
    input->SetEnabled(false);
    struct Row {
        const char* name;
        float level;
        bool driven, headlights;
    };
    // The rows run in order on the same car and each starts from the state the last one left. From
    // row to row either the light level or the driver changes, not both, so a failure points at
    // one cause.
    const Row rows[] = {{"parkedAtNight", 1.f, false, false}, {"drivenAtNight", 1.f, true, true},
                        {"drivenAtDaybreak", 0.f, true, false}, {"drivenAtNightAgain", 1.f, true, true},
                        {"leftAtNight", 1.f, false, false}};
    for (const Row& r : rows) {
        NightLights::Apply(r.level);
        input->SetEnabled(r.driven);
        Step(2, kStep);
        EXPECT_EQ(lc->headlightsOn, r.headlights) << r.name;
        EXPECT_EQ(lc->highBeams, r.headlights) << r.name;
    }
    // A traffic car keeps its headlights when its driver gets out.
    const LightController* traffic = car->GetComponent<LightController>();
    // The last row left the level at 1, so it is still night for the traffic car here.
    EXPECT_TRUE(traffic->headlightsOn);
    EXPECT_TRUE(traffic->highBeams);
    // By day it drives on dipped headlights: the lenses show, no beam.
    NightLights::Apply(0.f);
    Step(2, kStep);
    EXPECT_TRUE(traffic->headlightsOn);
    EXPECT_FALSE(traffic->highBeams);
}

}  // namespace
