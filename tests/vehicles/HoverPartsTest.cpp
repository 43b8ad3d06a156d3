#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"

// The hover wheel's knocked-off copy, its contact carried along between casts, the pace of
// the nozzle tilt, and the hover engine's drive and hum at speed.

namespace {

// A 1 kg body without gravity with one pod on its left under the root and the pod's nozzle.
struct Pod {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    VehicleParent* vp = nullptr;
    HoverWheel* wheel = nullptr;
    Transform* nozzle = nullptr;
};

Pod BuildPod(Vector3 at, const std::function<void(HoverWheel&)>& tune = {}) {
    Pod p;
    p.root = GameObject::Create("Pod Rig");
    p.root->transform()->SetPosition(at);
    p.rb = p.root->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(1.f);
        b.SetUseGravity(false);
        b.SetDrag(0.f);
        b.SetAngularDrag(0.f);
    });
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(p.root->transform(), false);
    body->transform()->SetLocalPosition({0, 0.5f, 0});
    body->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 0.3f, 3.f}); });
    GameObject* go = GameObject::Create("Pod");
    go->transform()->SetParent(p.root->transform(), false);
    go->transform()->SetLocalEulerAngles({0, -90.f, 0});
    GameObject* nozzle = GameObject::Create("Nozzle");
    nozzle->transform()->SetParent(go->transform(), false);
    p.nozzle = nozzle->transform();
    p.wheel = go->AddComponent<HoverWheel>([&](HoverWheel& w) {
        w.hoverDistance = 1.f;
        w.visualWheel = p.nozzle;
        if (tune) tune(w);
    });
    p.vp = p.root->AddComponent<VehicleParent>([&](VehicleParent& v) {
        v.hover = true;
        v.hoverWheels.push_back(p.wheel);
    });
    p.rb->SetCenterOfMass(Vector3::zero);
    return p;
}

class HoverParts : public VehicleFixture {};

TEST_F(HoverParts, aKnockedOffPodTakesItsMassAndMotionAndComesBackWithThem) {
    Pod p = BuildPod({0, 20, 0}, [](HoverWheel& w) {
        w.detachForce = 50.f;
        w.mass = 0.25f;
    });
    Pod fixed = BuildPod({10, 20, 0});
    StepFixed();
    ASSERT_TRUE(p.wheel->canDetach);
    ASSERT_NE(p.wheel->detachedWheel.get(), nullptr);
    EXPECT_EQ(p.wheel->detachedWheel->name(), "Pod Rig's Detached Wheel");
    EXPECT_FALSE(p.wheel->detachedWheel->activeSelf()) << "kept hidden until knocked off";
    p.rb->SetVelocity({3.f, 0, 0});

    p.wheel->Detach();
    EXPECT_FALSE(p.wheel->connected);
    EXPECT_NEAR(p.rb->mass(), 0.75f, 1e-5f) << "the part's mass leaves with it";
    GameObject* loose = p.wheel->detachedWheel.get();
    EXPECT_TRUE(loose->activeSelf());
    EXPECT_LT(Vector3::Distance(loose->transform()->position(), p.nozzle->position()), 1e-4f);
    EXPECT_LT(Vector3::Distance(p.wheel->detachedBody->velocity(), {3.f, 0, 0}), 1e-4f);
    EXPECT_FALSE(p.nozzle->gameObject()->activeSelf());
    p.wheel->Detach();
    EXPECT_NEAR(p.rb->mass(), 0.75f, 1e-5f) << "only once";

    p.wheel->Reattach();
    EXPECT_TRUE(p.wheel->connected);
    EXPECT_NEAR(p.rb->mass(), 1.f, 1e-5f);
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_TRUE(p.nozzle->gameObject()->activeSelf());
    p.wheel->Reattach();
    EXPECT_NEAR(p.rb->mass(), 1.f, 1e-5f) << "only once";

    // Without a finite detach force the pod stays on.
    EXPECT_FALSE(fixed.wheel->canDetach);
    fixed.wheel->Detach();
    EXPECT_TRUE(fixed.wheel->connected);
    EXPECT_EQ(fixed.rb->mass(), 1.f);
}

// A pod that skips its cast this step (its check group is off) moves the contact it found
// last along with the vehicle, so the contact stays under it.
TEST_F(HoverParts, aPodThatSkipsItsCastCarriesItsContactAlong) {
    Ground();
    Pod p = BuildPod({0, 0.6f, 0});
    StepFixed();
    ASSERT_TRUE(p.wheel->grounded);
    p.rb->SetVelocity({2.f, 0, 0});
    StepFixed();
    const Vector3 found = p.wheel->contactPoint.point;
    p.wheel->getContact = false;
    StepFixed();
    EXPECT_TRUE(p.wheel->grounded);
    EXPECT_NEAR(p.wheel->contactPoint.point.x - found.x, 2.f * kStep, 1e-4f);
    EXPECT_NEAR(p.wheel->contactPoint.point.y, found.y, 1e-4f);
}

// The nozzle eases toward its tilt: a fifth of the way in one 0.02 s frame at rate 10.
TEST_F(HoverParts, theNozzleEasesTowardItsTilt) {
    Pod p = BuildPod({0, 20, 0}, [](HoverWheel& w) { w.visualTiltRate = 10.f; });
    p.rb->SetIsKinematic(true);
    StepFixed(200);  // settled hanging straight down
    const Quaternion rest = p.nozzle->localRotation();
    p.wheel->steerRate = 1.f;  // as the hover steering sets it
    const Quaternion target = p.wheel->VisualTiltTarget();
    const float whole = Quaternion::Angle(rest, target);
    ASSERT_GT(whole, 20.f);
    StepFixed();
    const float moved = Quaternion::Angle(rest, p.nozzle->localRotation());
    EXPECT_GT(moved, whole * 0.12f);
    EXPECT_LT(moved, whole * 0.3f);
}

// At 25 m/s, half way up the default force curve: the hum's pitch takes the larger of the
// throttle and half the steering, times what the curve has left; a boost also reads the
// curve b m/s lower.
TEST_F(HoverParts, theEngineDrivesAndHumsByItsCurveAtSpeed) {
    Pod p = BuildPod({0, 50, 0});
    GameObject* e = GameObject::Create("Engine");
    e->transform()->SetParent(p.root->transform(), false);
    e->AddComponent<AudioSource>();
    HoverMotor* m = e->AddComponent<HoverMotor>([&](HoverMotor& hm) { hm.wheels.push_back(p.wheel); });
    p.vp->engine = m;
    StepFixed();
    p.rb->SetVelocity({0, 0, 25.f});
    p.vp->SetSteer(1.f);
    StepFixed(2);
    const float left = 1.f - m->forceCurve.Evaluate(25.f);
    ASSERT_NEAR(left, 0.5f, 1e-3f);
    EXPECT_NEAR(m->targetPitch, 0.5f * left, 1e-3f) << "half the steering, no throttle";
    p.vp->SetAccel(1.f);
    StepFixed();
    EXPECT_NEAR(m->targetPitch, 1.f * left, 1e-3f);
    EXPECT_NEAR(p.wheel->targetForce, m->forceCurve.Evaluate(25.f), 1e-3f);
    p.vp->boostButton = true;
    StepFixed();
    ASSERT_TRUE(m->boosting);
    const float b = m->boostPowerCurve.Evaluate(25.f);
    EXPECT_NEAR(p.wheel->targetForce, m->forceCurve.Evaluate(25.f - b) * (1.f + b), 1e-3f);
}

}  // namespace
