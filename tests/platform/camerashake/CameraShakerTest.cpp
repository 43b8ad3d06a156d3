/*
 * Shakes a camera parented to a rig and checks the pose the shaker leaves on it frame by frame.
 * Starting a shake adds an instance to the shaker's list; while it lives, the target's local pose
 * is the rest offset plus the current shake offset, and a finished instance leaves the list. The
 * shaker is a singleton, so the fixture sets its rest pose and target again for each test. Sixty
 * steps make one second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "platform/camerashake/CameraShaker.h"
#include "support/EngineFixture.h"

namespace {

// Moves its object's parent every frame in LateUpdate, the way a chase camera rig does, and
// blends its own local pose somewhere else, which the shake overrides.
class RigMover : public Behaviour {
public:
    Vector3 step{0, 0, 1};

protected:
    void LateUpdate() override {
        Transform* rig = transform()->parent();
        rig->SetPosition(rig->position() + step);
        // If the shaker wrote its pose before this LateUpdate, the camera would end the frame at
        // 9, 9, 9 and the rig test would fail.
        transform()->SetLocalPosition({9, 9, 9});
    }
};

class Shake : public EngineFixture {
protected:
    CameraShaker& shaker = CameraShaker::Instance();
    GameObject* rig = GameObject::Create("rig");
    GameObject* cam = GameObject::Create("cam");

    void SetUp() override {
        // A fixed seed makes the shake repeat from run to run, which keeps the strength threshold
        // below stable.
        Random::InitState(7);
        cam->transform()->SetParent(rig->transform(), false);
        cam->transform()->SetLocalPosition({0, 0.8f, 0});
        shaker.RestPositionOffset = {0, 0.8f, 0};
        shaker.RestRotationOffset = {10, 0, 0};
        shaker.SetTarget(cam->transform());
    }
    float Offset() const {
        return Vector3::Distance(cam->transform()->localPosition(), shaker.RestPositionOffset);
    }
};

TEST_F(Shake, decaysToZeroAfterItsFadeOut) {
    // Fading in for 0.75 s and out for 1 s gives a life of 1.75 s. The 90 steps stop at 1.5 s and
    // the 30 after them reach 2 s.
    shaker.ShakeOnce(4, 4, 0.75f, 1.f);
    float strongest = 0;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: still fading out
        Step();
        strongest = std::max(strongest, Offset());
    }
    EXPECT_GT(strongest, 0.01f);
    EXPECT_EQ(shaker.ShakeInstances().size(), 1u);
    EXPECT_EQ(shaker.ShakeInstances()[0]->currentState(), CameraShakeInstance::State::FadingOut);
    Step(30);  // past 1.75 s
    EXPECT_TRUE(shaker.ShakeInstances().empty());
    EXPECT_EQ(cam->transform()->localPosition(), shaker.RestPositionOffset);
    // Angles are compared with a tolerance, unlike the position above, which must match exactly.
    EXPECT_LT(Vector3::Distance(cam->transform()->localEulerAngles(), {10, 0, 0}), 1e-3f);
    EXPECT_EQ(shaker.positionOffset(), Vector3::zero);
}

TEST_F(Shake, staysWithinHalfItsMagnitudeTimesTheInfluence) {
    shaker.ShakeOnce(4, 4, 0.f, 1.f);
    for (int i = 0; i < 60; ++i) {
        Step();
        const Vector3 p = shaker.positionOffset();
        const Vector3 r = shaker.rotationOffset();
        for (int a = 0; a < 3; ++a) {
            // Half of magnitude 4 times the 0.15 position influence allows 0.3 units per axis.
            // Rotation has an influence of 1, so its limit is 2 degrees.
            EXPECT_LE(std::fabs(p[a]), 0.5f * 4 * 0.15f + 1e-5f);
            EXPECT_LE(std::fabs(r[a]), 0.5f * 4 + 1e-5f);
        }
    }
}

TEST_F(Shake, ridesOnTheRigMovingInLateUpdate) {
    cam->AddComponent<RigMover>();
    shaker.ShakeOnce(4, 4, 0.f, 1.f);
    Step(10);
    const Vector3 world = cam->transform()->position();
    // The rig is not rotated, so its position and the local offsets can simply be added.
    const Vector3 expected = rig->transform()->position() + shaker.RestPositionOffset +
                             shaker.positionOffset();
    EXPECT_LT(Vector3::Distance(world, expected), 1e-4f);
    // Guards against the check above passing merely because no shake was running.
    EXPECT_NE(shaker.positionOffset(), Vector3::zero);
    EXPECT_NEAR(rig->transform()->position().z, 10.f, 1e-4f);
}

TEST_F(Shake, aSustainedShakeHoldsUntilItFadesOut) {
    auto s = shaker.StartShake(2, 6, 0.5f);
    // Five seconds is far past the 0.5 s fade in, so a shake that ended by itself would be gone by
    // now.
    Step(300);
    EXPECT_EQ(s->currentState(), CameraShakeInstance::State::Sustained);
    EXPECT_FLOAT_EQ(s->normalizedFadeTime(), 1.f);
    s->StartFadeOut(0.5f);
    // The 0.5 s fade out takes 30 steps; the other ten are margin.
    Step(40);
    EXPECT_TRUE(shaker.ShakeInstances().empty());
}

TEST_F(Shake, aClearedOrDestroyedTargetIsLeftAlone) {
    shaker.ShakeOnce(4, 4, 0.f, 1.f);
    Step(5);
    shaker.ClearTarget();
    EXPECT_EQ(shaker.target(), nullptr);
    // A pose away from the rest offset, so any write by the still running shake would show.
    cam->transform()->SetLocalPosition({5, 5, 5});
    Step(5);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(5, 5, 5));

    shaker.SetTarget(cam->transform());
    Object::Destroy(cam);
    Step(5);  // no target any more: shakes run on harmlessly
    EXPECT_EQ(shaker.target(), nullptr);
    EXPECT_TRUE(errors.empty());
}

// Setting a target does not move it to the rest pose; with no shake running it keeps the pose it
// was given.
TEST_F(Shake, withNoShakeTheTargetIsNotTouched) {
    cam->transform()->SetLocalPosition({1, 2, 3});
    Step(10);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(1, 2, 3));
}

}  // namespace
