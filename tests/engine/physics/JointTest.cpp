/*
 * Ties bodies to each other or to the world with fixed, spring, hinge and character joints, and
 * checks how they hold, move, break and recover. Most tests place the bodies first and add the
 * joint afterwards, since the pose at that moment is what the joint keeps. They then advance fixed
 * steps and compare positions, angles or reported forces with values worked out by hand. The
 * parameter tables vary masses, break limits and settings changed while a joint already holds.
 * Bodies that may have come to rest are woken after such a change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Declarations.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"

namespace {

// Hears the joint-break message.
class BreakListener : public Behaviour {
public:
    std::vector<float> forces;
    void OnJointBreak(float force) { forces.push_back(force); }
    // OnJointBreak overrides no virtual method, so it is registered under its name here for the
    // message to find it.
    static void Declare(Declarations<BreakListener>& d) {
        d.Method("OnJointBreak", &BreakListener::OnJointBreak);
    }
};

class JointTest : public PhysicsFixture {
protected:
    // A body without a collider, held still by being kinematic: a hand or a hook.
    GameObject* Hook(const std::string& name, Vector3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        // No force moves a kinematic body, so whatever hangs from the hook cannot drag it away.
        go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        return go;
    }
};

TEST_F(JointTest, aFixedJointHoldsTwoTumblingBodiesInTheirPose) {
    GameObject* a = Box("A", {0, 10, 0});
    GameObject* b = Box("B", {1.5f, 10, 0}, Vector3::one * 0.5f, true, 3.f);
    // The turn is set before the joint is added, so the joint has to keep a 30 degree difference
    // as well as the 1.5 m offset.
    b->transform()->SetEulerAngles({0, 30, 0});
    b->AddComponent<FixedJoint>([a](FixedJoint& j) { j.connectedBody = BodyOf(a); });
    const Vector3 offset = a->transform()->InverseTransformPoint(b->transform()->position());
    // Both the offset and this rotation are expressed in A's frame, so the tumbling the two bodies
    // share cancels out and only movement between them is measured.
    const Quaternion relative =
        Quaternion::Inverse(a->transform()->rotation()) * b->transform()->rotation();
    BodyOf(a)->SetAngularVelocity({1, 2, 0.5f});
    BodyOf(b)->SetVelocity({0, 0, 3});
    StepFixed(60);
    // Free fall for 1.2 s covers about 7 m, so the pair should be near y = 3. The joint links them
    // to each other and not to the world.
    EXPECT_LT(a->transform()->position().y, 5.f);  // they fell together
    const Vector3 offsetNow = a->transform()->InverseTransformPoint(b->transform()->position());
    const Quaternion relativeNow =
        Quaternion::Inverse(a->transform()->rotation()) * b->transform()->rotation();
    EXPECT_LT(Vector3::Distance(offsetNow, offset), 0.02f);
    EXPECT_LT(Quaternion::Angle(relativeNow, relative), 1.f);
}

TEST_F(JointTest, aFixedJointWithoutAConnectedBodyHoldsItsBodyInTheAir) {
    GameObject* box = Box("Box", {0, 3, 0});
    // The box falls for a few steps first, so the joint must catch it where it is at that moment
    // and not where it was created.
    StepFixed(5);
    box->AddComponent<FixedJoint>();
    const Vector3 held = box->transform()->position();
    StepFixed(50);
    EXPECT_LT(Vector3::Distance(box->transform()->position(), held), 0.01f);
    EXPECT_TRUE(box->GetComponent<FixedJoint>()->isHolding());
    // Removed at run time, it lets go.
    GameObject::Destroy(box->GetComponent<FixedJoint>());
    // In 0.4 s a released box drops about 0.78 m, which clears the 0.5 m asked for below.
    StepFixed(20);
    EXPECT_LT(box->transform()->position().y, held.y - 0.5f);
}

TEST_F(JointTest, aJointAddedToAnObjectWithoutABodyGivesItOne) {
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<BoxCollider>();
    plain->AddComponent<HingeJoint>();
    // The joint needs a body to act on and adds one itself. The object staying at y = 0 under
    // gravity shows that the new body is also held.
    ASSERT_NE(plain->GetComponent<Rigidbody>(), nullptr);
    StepFixed(10);
    EXPECT_TRUE(plain->GetComponent<HingeJoint>()->isHolding());
    EXPECT_NEAR(plain->transform()->position().y, 0.f, 0.01f);
}

TEST_F(JointTest, aSpringJointOscillatesTowardsItsRestLength) {
    Physics::SetGravity(Vector3::zero);
    GameObject* weight = Ball("Weight", {2, 0, 0});
    weight->AddComponent<SpringJoint>([](SpringJoint& s) {
        s.autoConfigureConnectedAnchor = false;
        s.connectedAnchor = Vector3::zero;  // a point in the world
        s.spring = 100.f;
        s.damper = 1.f;
        // Equal minimum and maximum distances leave no slack: the spring pulls beyond 1 m and
        // pushes below it.
        s.minDistance = 1.f;
        s.maxDistance = 1.f;
    });
    // Period 2π·√(m/k) ≈ 0.63 s: the first swing passes the rest length and comes back short.
    float shortest = 2.f;
    // The step of closest approach marks half a period, about 0.31 s or 16 steps. Starting 1 m
    // beyond the rest length, an undamped swing would just reach the origin, and damping keeps it
    // short of that.
    int shortestStep = 0;
    for (int i = 1; i <= 40; ++i) {
        StepFixed();
        const float d = weight->transform()->position().magnitude();
        if (d < shortest) {
            shortest = d;
            shortestStep = i;
        }
    }
    EXPECT_LT(shortest, 1.f);
    EXPECT_GT(shortest, 0.f);
    EXPECT_NEAR(shortestStep * kStep, 0.32f, 0.08f);
    StepFixed(400);
    EXPECT_NEAR(weight->transform()->position().magnitude(), 1.f, 0.01f);
}

struct HoldCase {
    const char* name;
    // The sag and the spring force both grow with this mass, so the expected values are computed
    // from it.
    float mass;
};

const HoldCase kHolds[] = {
    {"lightProp", 0.2f},
    {"oneKilogram", 1.f},
    {"heavyCrate", 25.f},
};

class SpringHoldTest : public JointTest, public testing::WithParamInterface<HoldCase> {};

// A grab: the prop is put at the hand and tied to it with a stiff, barely damped spring.
TEST_P(SpringHoldTest, aStiffSpringHoldsAPropBelowAHandAndFollowsIt) {
    GameObject* hand = Hook("Hand", {0, 2, 0});
    GameObject* prop = Box("Prop", {0, 2, 0}, Vector3::one * 0.3f, true, GetParam().mass);
    prop->AddComponent<SpringJoint>([hand](SpringJoint& s) {
        s.connectedBody = BodyOf(hand);
        s.spring = 5000.f;
        s.damper = 1.f;
        // The spring is slack within 1 cm of the hand and pulls beyond that, which is why the
        // expected sag starts at 0.01.
        s.maxDistance = 0.01f;
        s.autoConfigureConnectedAnchor = false;
        s.connectedAnchor = Vector3::zero;
    });
    StepFixed(150);
    // At rest the stretch past the slack is m * g / k. For 25 kg that is 245 / 5000 = 0.049 m, so
    // the prop hangs 0.059 m below the hand; for 1 kg the sag is about 0.012 m.
    const float sag = 0.01f + GetParam().mass * 9.81f / 5000.f;
    EXPECT_NEAR(prop->transform()->position().y, 2.f - sag, 0.002f);
    EXPECT_NEAR(prop->transform()->position().x, 0.f, 1e-3f);
    // At rest the spring's upward force must equal the weight, for example 9.81 N for 1 kg, within
    // about one percent.
    EXPECT_NEAR(prop->GetComponent<SpringJoint>()->currentForce().y, GetParam().mass * 9.81f,
                GetParam().mass * 0.1f);
    // The hand walks off at 2 m/s; the prop comes along.
    for (int i = 1; i <= 50; ++i) {
        // Moving 0.04 m in each 0.02 s step gives 2 m/s and brings the hand to x = 2 after 50
        // steps.
        BodyOf(hand)->MovePosition({i * 0.04f, 2, 0});
        StepFixed();
    }
    // Stopped short, the prop may swing round the hand, but stays in its grip.
    StepFixed(100);
    EXPECT_LT(Vector3::Distance(prop->transform()->position(), {2, 2, 0}), sag + 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Masses, SpringHoldTest, testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

// A door 1 m wide hinged on its left edge to the world, about the vertical axis.
class HingeDoorTest : public JointTest {
protected:
    GameObject* Door() {
        GameObject* door = Box("Door", {0.5f, 1, 0}, {1, 2, 0.1f});
        door->AddComponent<HingeJoint>([](HingeJoint& h) {
            // The anchor is in the door's own frame: the centre is at x = 0.5, so the hinge line
            // stands at x = 0 in the world.
            h.anchor = {-0.5f, 0, 0};
            h.axis = Vector3::up;
        });
        return door;
    }
    static void Push(GameObject* door, float impulse) {
        // The impulse acts at the free edge, 1 m from the hinge, so its turning effect has the
        // same number as the impulse itself.
        BodyOf(door)->AddForceAtPosition({0, 0, impulse}, {1, 1, 0}, ForceMode::Impulse);
    }
};

TEST_F(HingeDoorTest, aFreeHingeTurnsOnlyAboutItsAxis) {
    GameObject* door = Door();
    auto* hinge = door->GetComponent<HingeJoint>();
    StepFixed();
    Push(door, 2.f);
    // A 1 kg door of this width has an inertia near 1/3 about its edge, so an impulse of 2 gives
    // about 6 rad/s. In 0.4 s that is some 137 degrees, still below the 180 where the signed angle
    // would wrap.
    StepFixed(20);
    EXPECT_GT(std::abs(hinge->angle()), 10.f);
    // The hinge edge stays put and the door stays upright.
    EXPECT_LT(Vector3::Distance(door->transform()->TransformPoint({-0.5f, 0, 0}), {0, 1, 0}),
              0.01f);
    EXPECT_GT(Vector3::Dot(door->transform()->up(), Vector3::up), 0.999f);
    // The angle reads the turn from the rest pose.
    const float yaw = Vector3::SignedAngle(Vector3::right, door->transform()->right(), Vector3::up);
    // The two angles are compared by size, so the test does not depend on which direction the
    // hinge counts as positive.
    EXPECT_NEAR(std::abs(hinge->angle()), std::abs(yaw), 1.f);
}

TEST_F(HingeDoorTest, limitsStopTheTurnEitherWay) {
    for (float push : {20.f, -20.f}) {
        GameObject* door = Door();
        auto* hinge = door->GetComponent<HingeJoint>();
        hinge->useLimits = true;
        // The stops are uneven, at -30 and 60, so a mix-up of the two sides would show. The third
        // value is the bounciness.
        hinge->limits = {-30.f, 60.f, 0.f};
        StepFixed();
        Push(door, push);
        float lo = 0, hi = 0;
        for (int i = 0; i < 60; ++i) {
            StepFixed();
            lo = std::min(lo, hinge->angle());
            hi = std::max(hi, hinge->angle());
        }
        // The larger swing of the run must end at one of the two stops, and the bounds that follow
        // keep either side from passing its own stop by more than 3 degrees.
        const float reached = std::max(std::abs(lo), std::abs(hi));
        EXPECT_TRUE(std::abs(reached - 30.f) < 3.f || std::abs(reached - 60.f) < 3.f)
            << "push " << push << " reached " << lo << ".." << hi;
        EXPECT_GE(lo, -33.f);
        EXPECT_LE(hi, 63.f);
        // The door goes at once, because the next round builds another in the same place.
        GameObject::DestroyImmediate(door);
    }
}

TEST_F(HingeDoorTest, aBouncyLimitThrowsTheDoorBackAndADeadOneHoldsIt) {
    float backTo[2] = {0, 0};
    const float bounce[2] = {0.f, 0.8f};
    for (int k = 0; k < 2; ++k) {
        GameObject* door = Door();
        auto* hinge = door->GetComponent<HingeJoint>();
        hinge->useLimits = true;
        hinge->limits = {-90.f, 90.f, bounce[k]};
        StepFixed();
        Push(door, -3.f);  // swings towards -90
        float peak = 0;
        // The door reaches its stop around the middle of these 20 steps, which leaves the bouncy
        // one time to swing well away again. The peak is tracked each step because the final angle
        // no longer shows it.
        for (int i = 0; i < 20; ++i) {
            StepFixed();
            peak = std::max(peak, std::abs(hinge->angle()));
        }
        // The stop catches the door a step early rather than let it through.
        EXPECT_NEAR(peak, 90.f, 6.f) << k;
        backTo[k] = std::abs(hinge->angle());
        GameObject::DestroyImmediate(door);
    }
    EXPECT_GT(backTo[0], 80.f);  // stays at its stop
    EXPECT_LT(backTo[1], 60.f);  // thrown back the way it came
}

TEST_F(HingeDoorTest, aSpringTurnsTheDoorToItsTarget) {
    GameObject* door = Door();
    auto* hinge = door->GetComponent<HingeJoint>();
    hinge->useSpring = true;
    // The third value is the target angle. Six seconds of stepping give the swing time to die out,
    // which the angular velocity check confirms.
    hinge->spring = {20.f, 4.f, 45.f};
    StepFixed(300);
    EXPECT_NEAR(hinge->angle(), 45.f, 2.f);
    EXPECT_LT(BodyOf(door)->angularVelocity().magnitude(), 0.05f);
}

// Settings changed after the joint is holding take effect on the next step.
struct HingeChangeCase {
    const char* name;
    bool springFirst;       // a spring towards 45 degrees from the start
    bool limitsLater;       // then limits of +-10 degrees
    float targetLater;      // then a spring towards this target
    // With limits at 10 degrees and a spring still pulling towards 45, the door must rest at 10,
    // so this can differ from the target.
    float expected;
};

const HingeChangeCase kHingeChanges[] = {
    {"targetMovedLater", true, false, -30.f, -30.f},
    {"springSwitchedOnLater", false, false, 45.f, 45.f},
    {"limitsSwitchedOnLater", true, true, 45.f, 10.f},
};

class HingeChangeTest : public HingeDoorTest,
                        public testing::WithParamInterface<HingeChangeCase> {};

TEST_P(HingeChangeTest, aChangeToAHoldingHingeTakesEffect) {
    const HingeChangeCase& c = GetParam();
    GameObject* door = Door();
    auto* hinge = door->GetComponent<HingeJoint>();
    if (c.springFirst) {
        hinge->useSpring = true;
        hinge->spring = {20.f, 4.f, 45.f};
    }
    StepFixed(300);
    ASSERT_TRUE(hinge->isHolding());
    // The change is tested only after the first setting has demonstrably taken hold: 45 degrees
    // with a spring, 0 without.
    EXPECT_NEAR(hinge->angle(), c.springFirst ? 45.f : 0.f, 2.f);
    if (c.limitsLater) {
        hinge->useLimits = true;
        hinge->limits = {-10.f, 10.f, 0.f};
    }
    hinge->useSpring = true;
    hinge->spring = {20.f, 4.f, c.targetLater};
    // After 6 s at rest the door may be asleep, and changing fields on the joint does not by
    // itself have to wake it.
    BodyOf(door)->WakeUp();
    StepFixed(300);
    EXPECT_NEAR(hinge->angle(), c.expected, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HingeChangeTest, testing::ValuesIn(kHingeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

struct BreakCase {
    const char* name;
    float load;  // kg hanging 1 m out from the joint
    float breakForce;
    // Each row makes one limit infinite, so a break can be put down to the other. With the load 1
    // m out, force and torque have the same number: 9.81 for 1 kg and 98.1 for 10 kg, on either
    // side of 50.
    float breakTorque;
    bool breaks;
};

const BreakCase kBreaks[] = {
    {"holdsBelowItsBreakForce", 1.f, 50.f, Joint::kInfinity, false},
    {"breaksPastItsBreakForce", 10.f, 50.f, Joint::kInfinity, true},
    {"holdsBelowItsBreakTorque", 1.f, Joint::kInfinity, 50.f, false},
    {"breaksPastItsBreakTorque", 10.f, Joint::kInfinity, 50.f, true},
};

class JointBreakTest : public JointTest, public testing::WithParamInterface<BreakCase> {};

// A beam held at one end by a hinge with a horizontal axis, its spring holding it level: the
// joint carries the weight (m·g) and the weight's torque about the hinge (m·g·1 m).
TEST_P(JointBreakTest, aHingeLetsGoOnlyPastItsLimits) {
    const BreakCase& c = GetParam();
    GameObject* beam = Box("Beam", {1, 5, 0}, {2, 0.1f, 0.1f}, true, c.load);
    beam->AddComponent<BreakListener>();
    beam->AddComponent<HingeJoint>([&c](HingeJoint& h) {
        // The 2 m beam is centred at x = 1, which puts the hinge at x = 0 and the centre of mass 1
        // m away from it.
        h.anchor = {-1, 0, 0};
        h.axis = Vector3::forward;
        h.useLimits = true;  // held level at its stop
        h.limits = {0.f, 0.f, 0.f};
        h.breakForce = c.breakForce;
        h.breakTorque = c.breakTorque;
    });
    // Breaking removes the component, so a Ref is kept: it tests false afterwards, where a raw
    // pointer would dangle.
    Ref<HingeJoint> hinge = beam->GetComponent<HingeJoint>();
    StepFixed(30);
    auto* listener = beam->GetComponent<BreakListener>();
    if (!c.breaks) {
        ASSERT_TRUE(hinge);
        EXPECT_TRUE(hinge->isHolding());
        EXPECT_NEAR(hinge->currentForce().y, c.load * 9.81f, c.load * 0.5f);
        EXPECT_NEAR(std::abs(hinge->currentTorque().z), c.load * 9.81f, c.load * 0.5f);
        EXPECT_TRUE(listener->forces.empty());
        EXPECT_GT(beam->transform()->position().y, 4.9f);
        return;
    }
    EXPECT_FALSE(hinge);  // removed when broken
    // The break must be announced exactly once, although the simulation may run on for many steps
    // after it.
    ASSERT_EQ(listener->forces.size(), 1u);
    EXPECT_LT(beam->transform()->position().y, 4.9f);
    // A joint that breaks is an ordinary event and must not be logged as an error.
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, JointBreakTest, testing::ValuesIn(kBreaks),
                         [](const auto& info) { return std::string(info.param.name); });

struct CollideCase {
    const char* name;
    bool enableCollision;
    bool collide;
};

class JointCollisionTest : public JointTest, public testing::WithParamInterface<CollideCase> {};

TEST_P(JointCollisionTest, jointBodiesCollideOnlyWhenTheJointSaysSo) {
    GameObject* a = Box("A", {0, 1, 0});
    // Box centres 0.6 m apart with 1 m sides overlap by 0.4 m, so the pair makes contact from the
    // start unless the joint suppresses it.
    GameObject* b = Box("B", {0.6f, 1, 0});
    auto* log = a->AddComponent<ContactLog>();
    // Pinning A to the world keeps the overlapping pair from simply falling away.
    a->AddComponent<FixedJoint>();  // held to the world
    b->AddComponent<HingeJoint>([&](HingeJoint& h) {
        h.connectedBody = BodyOf(a);
        h.enableCollision = GetParam().enableCollision;
        h.axis = Vector3::forward;
    });
    StepFixed(20);
    EXPECT_EQ(log->Count("CollisionEnter:B") > 0, GetParam().collide);
}

const CollideCase kCollide[] = {
    {"notByDefault", false, false},
    {"whenEnabled", true, true},
};

INSTANTIATE_TEST_SUITE_P(Table, JointCollisionTest, testing::ValuesIn(kCollide),
                         [](const auto& info) { return std::string(info.param.name); });

// A ragdoll arm: three capsules laid out level along +x, each tied to the one before by a
// character joint (the first to the world), twisting about the bone and swinging at most 30
// degrees. Let go, it droops until every joint sits at its swing stop, and no further.
TEST_F(JointTest, aCharacterJointChainHangsUnderGravityWithinItsLimits) {
    constexpr float kLimit = 30.f;
    std::vector<GameObject*> bones;
    for (int i = 0; i < 3; ++i) {
        GameObject* bone = GameObject::Create("Bone" + std::to_string(i));
        bone->transform()->SetPosition({0.25f + 0.5f * i, 3, 0});
        bone->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            // Direction 0 lays the capsule along the bone's local x axis, which is also the twist
            // axis below, so drooping is pure swing.
            c.SetDirection(0);
            c.SetHeight(0.5f);
            c.SetRadius(0.08f);
        });
        bone->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(2.f); });
        Rigidbody* parent = i > 0 ? BodyOf(bones.back()) : nullptr;
        bone->AddComponent<CharacterJoint>([parent](CharacterJoint& j) {
            j.connectedBody = parent;
            // The anchor is the bone's near end. With centres at 0.25, 0.75 and 1.25, the joints
            // stand at x = 0, 0.5 and 1.
            j.anchor = {-0.25f, 0, 0};
            j.axis = Vector3::right;
            j.swingAxis = Vector3::up;
            j.lowTwistLimit.limit = -10.f;
            j.highTwistLimit.limit = 10.f;
            // Both swing limits get the same value, so it does not matter which of the two axes
            // the droop uses.
            j.swing1Limit.limit = kLimit;
            j.swing2Limit.limit = kLimit;
        });
        bones.push_back(bone);
    }
    float worst = 0.f;
    for (int step = 0; step < 150; ++step) {
        StepFixed();
        // Each bone is measured against the one before, and the first against the world's x axis,
        // the direction it was joined in. Checking every step catches an overshoot that has
        // settled by the end.
        Vector3 previous = Vector3::right;
        for (GameObject* bone : bones) {
            const Vector3 dir = bone->transform()->right();
            worst = std::max(worst, Vector3::Angle(previous, dir));
            previous = dir;
        }
    }
    EXPECT_LT(worst, kLimit + 3.f);
    // At rest each joint sits at its stop: the bones bend down 30, 60 and 90 degrees.
    for (int i = 0; i < 3; ++i) {
        const Vector3 dir = bones[static_cast<std::size_t>(i)]->transform()->right();
        EXPECT_NEAR(Vector3::Angle(Vector3::right, dir), kLimit * (i + 1), 3.f) << i;
        EXPECT_LT(dir.y, 0.f);
    }
    // The chain stays joined: each bone starts where the one before ends.
    for (int i = 1; i < 3; ++i) {
        const Vector3 end =
            bones[static_cast<std::size_t>(i - 1)]->transform()->TransformPoint({0.25f, 0, 0});
        const Vector3 start =
            bones[static_cast<std::size_t>(i)]->transform()->TransformPoint({-0.25f, 0, 0});
        EXPECT_LT(Vector3::Distance(end, start), 0.01f) << i;
    }
    EXPECT_LT(Vector3::Distance(bones[0]->transform()->TransformPoint({-0.25f, 0, 0}), {0, 3, 0}),
              0.01f);
}

TEST_F(JointTest, aCharacterJointsWidenedSwingLimitLetsTheBoneDropFurther) {
    GameObject* bone = GameObject::Create("Bone");
    bone->transform()->SetPosition({0.25f, 3, 0});
    bone->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetDirection(0);
        c.SetHeight(0.5f);
        c.SetRadius(0.08f);
    });
    bone->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(2.f); });
    auto* joint = bone->AddComponent<CharacterJoint>([](CharacterJoint& j) {
        j.anchor = {-0.25f, 0, 0};
        j.axis = Vector3::right;
        j.swingAxis = Vector3::up;
        j.swing1Limit.limit = 20.f;
        j.swing2Limit.limit = 20.f;
    });
    // A lambda, so that the angle is measured afresh at each check rather than once.
    const auto drop = [&] { return Vector3::Angle(Vector3::right, bone->transform()->right()); };
    StepFixed(150);
    EXPECT_NEAR(drop(), 20.f, 3.f);
    // The limits are widened on the live joint without recreating it, so the joint has to pick up
    // the new values itself.
    joint->swing1Limit.limit = 50.f;
    joint->swing2Limit.limit = 50.f;
    BodyOf(bone)->WakeUp();  // it has come to rest on its stop
    StepFixed(150);
    EXPECT_NEAR(drop(), 50.f, 3.f);
}

TEST_F(JointTest, aJointOnAnObjectSwitchedOffLetsGoAndHoldsAgainWhenBack) {
    GameObject* box = Box("Box", {0, 3, 0});
    box->AddComponent<FixedJoint>();
    StepFixed(5);
    box->SetActive(false);
    // One step passes while the box is off, so the simulation runs without the joint before it
    // returns.
    StepFixed();
    box->SetActive(true);
    // An unheld box would fall about 1.8 m in these 30 steps, so staying within 1 cm of y = 3
    // means the joint has taken hold again.
    StepFixed(30);
    EXPECT_NEAR(box->transform()->position().y, 3.f, 0.01f);
    EXPECT_TRUE(box->GetComponent<FixedJoint>()->isHolding());
}

TEST_F(JointTest, aCopiedRagdollIsJoinedToItsOwnBodies) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* upper = Box("Upper", {0, 3, 0}, {0.2f, 0.5f, 0.2f});
    upper->transform()->SetParent(rig->transform());
    upper->AddComponent<CharacterJoint>();  // to the world
    GameObject* lower = Box("Lower", {0, 2.5f, 0}, {0.2f, 0.5f, 0.2f});
    lower->transform()->SetParent(rig->transform());
    lower->AddComponent<CharacterJoint>([upper](CharacterJoint& j) {
        j.connectedBody = BodyOf(upper);
        // This is the top end of the lower box, at y = 2.5 + 0.25 = 2.75, where the bottom of the
        // upper box lies.
        j.anchor = {0, 0.25f, 0};
    });
    StepFixed();
    GameObject* copy = GameObject::Instantiate(rig, {5, 0, 0}, Quaternion::identity);
    GameObject* copyUpper = copy->transform()->GetChild(0)->gameObject();
    GameObject* copyLower = copy->transform()->GetChild(1)->gameObject();
    // The reference inside the copied hierarchy must point to the copy's own upper body. If it
    // still named the original, the copy would be tied to a rig 5 m away.
    EXPECT_EQ(copyLower->GetComponent<CharacterJoint>()->connectedBody.get(), BodyOf(copyUpper));
    StepFixed(60);
    EXPECT_TRUE(copyLower->GetComponent<CharacterJoint>()->isHolding());
    EXPECT_LT(Vector3::Distance(copyLower->transform()->position(), {5, 2.5f, 0}), 0.05f);
    // The original must be undisturbed too, so copying has not altered its joints.
    EXPECT_LT(Vector3::Distance(lower->transform()->position(), {0, 2.5f, 0}), 0.05f);
}

TEST_F(JointTest, aRagdollSwitchedOnAgainHoldsItsBonesAsTheyWereJoined) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* bone = Box("Bone", {0, 3, 0}, {0.2f, 0.5f, 0.2f});
    bone->transform()->SetParent(rig->transform());
    bone->AddComponent<FixedJoint>();
    StepFixed(5);
    rig->SetActive(false);
    // The bone is moved while the joint is inactive. If switching on captured the pose again, it
    // would stay at y = 2 instead of returning to 3.
    bone->transform()->SetPosition({0, 2, 0});  // left lying elsewhere
    rig->SetActive(true);
    StepFixed(60);
    EXPECT_NEAR(bone->transform()->position().y, 3.f, 0.05f);  // pulled back to its hold
}

TEST_F(JointTest, aSpringPulledPastItsBreakForceLetsGo) {
    GameObject* hook = Hook("Hook", {0, 5, 0});
    for (float mass : {2.f, 10.f}) {
        GameObject* load = Box("Load", {mass, 5, 0}, Vector3::one * 0.3f, true, mass);
        load->transform()->SetPosition({0, 5, 0});
        load->AddComponent<BreakListener>();
        load->AddComponent<SpringJoint>([hook](SpringJoint& s) {
            s.connectedBody = BodyOf(hook);
            s.spring = 2000.f;
            s.damper = 10.f;
            // Without slack or damping, a load let go at the hook peaks at twice its weight. For 2
            // kg that is about 39 N, still under the limit, while 10 kg passes it by weight alone.
            s.breakForce = 50.f;  // holds 2 kg (19.6 N), not 10 kg (98 N)
        });
        StepFixed(50);
        // A broken joint is removed from its object, so its absence is the sign of a break, and
        // the listener must have heard exactly one message in that case.
        const bool broke = load->GetComponent<SpringJoint>() == nullptr;
        EXPECT_EQ(broke, mass > 5.f) << mass;
        EXPECT_EQ(load->GetComponent<BreakListener>()->forces.size(), broke ? 1u : 0u);
        // The load is removed before the next is placed at the same hook, so the two never meet.
        GameObject::DestroyImmediate(load);
    }
}

TEST_F(JointTest, aJointWhoseBodyIsRemovedWaitsAndHoldsAgainWithANewOne) {
    GameObject* box = Box("Box", {0, 3, 0});
    box->AddComponent<FixedJoint>();
    StepFixed(5);
    // Only the body is destroyed. The joint component stays on the object, stops holding, and is
    // expected to pick up the replacement body without being added again.
    GameObject::Destroy(BodyOf(box));
    StepFixed(5);
    EXPECT_FALSE(box->GetComponent<FixedJoint>()->isHolding());
    box->AddComponent<Rigidbody>();
    StepFixed(30);
    EXPECT_TRUE(box->GetComponent<FixedJoint>()->isHolding());
    EXPECT_NEAR(box->transform()->position().y, 3.f, 0.01f);
    // Waiting for a body is a normal state, so nothing may be logged during the gap.
    EXPECT_TRUE(errors.empty());
}

TEST_F(JointTest, aJointConnectedToItsOwnBodyIsLoggedAndHoldsNothing) {
    GameObject* box = Box("Box", {0, 3, 0});
    box->AddComponent<FixedJoint>([box](FixedJoint& j) { j.connectedBody = BodyOf(box); });
    StepFixed(10);
    EXPECT_FALSE(box->GetComponent<FixedJoint>()->isHolding());
    // One error over ten steps means the mistake is reported once and not repeated on each step.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_LT(box->transform()->position().y, 3.f);
}

TEST_F(JointTest, destroyingTheConnectedBodyLeavesTheJointHeldWhereItWas) {
    GameObject* hook = Box("Hook", {0, 3, 0});
    // The hook is itself fixed to the world, so the box is still at its starting height when the
    // hook goes.
    hook->AddComponent<FixedJoint>();
    GameObject* box = Box("Box", {0, 1.5f, 0});
    box->AddComponent<FixedJoint>([hook](FixedJoint& j) { j.connectedBody = BodyOf(hook); });
    StepFixed(5);
    GameObject::Destroy(hook);
    StepFixed(30);
    // Without any hold the box would drop about 1.8 m in these 30 steps. It stays because the
    // joint now ties it to the world at the same spot.
    EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.02f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(JointTest, destroyingTheConnectedBodyKeepsAHandSetAnchorWhereItStood) {
    GameObject* hook = Box("Hook", {0, 3, 0});
    hook->AddComponent<FixedJoint>();
    GameObject* box = Box("Box", {0, 1.5f, 0});
    box->AddComponent<FixedJoint>([hook](FixedJoint& j) {
        j.connectedBody = BodyOf(hook);
        j.autoConfigureConnectedAnchor = false;
        j.connectedAnchor = {0, -1.5f, 0};  // the box's centre, in the hook's frame
    });
    StepFixed(5);
    GameObject::Destroy(hook);
    StepFixed(30);
    // The hook is freed at the end of its frame; the anchor it left stays in the world.
    EXPECT_NEAR(box->transform()->position().y, 1.5f, 0.02f);
    // The anchor changes frame when the hook goes: (0, -1.5, 0) seen from the hook at y = 3
    // becomes the world point (0, 1.5, 0). Left unconverted, it would pull the box down to y =
    // -1.5.
    EXPECT_LT(Vector3::Distance(box->GetComponent<FixedJoint>()->connectedAnchor, {0, 1.5f, 0}), 0.02f);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
