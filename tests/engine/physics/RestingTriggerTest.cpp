#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

// A trigger at rest against a collider at rest (a parked car's wheel zone on the road) keeps
// the overlap the narrow phase last found there; these check that every way of ending or
// starting that overlap is still heard on the very next step.

namespace {

// A parked car: a kinematic body above a static ridge (a long box turned 45 degrees about its
// length, so its bounding box reaches well beyond its sloping faces), the car's trigger
// sphere hanging down onto the ridge's top edge.
struct ParkedRig {
    GameObject* road = nullptr;
    GameObject* car = nullptr;
    GameObject* target = nullptr;
    std::function<void(int)> step;
};

struct RestingRow {
    const char* name;
    bool listensFromStart;                      // else the listener arrives after the rest
    std::function<void(ParkedRig&)> act;        // done after the rest, may step itself
    int stepsAfter;                             // then stepped, listening
    std::vector<std::string> heard;             // lines heard from the act on
};

const RestingRow kRows[] = {
    {"restingKeepsStaying", true, [](ParkedRig&) {}, 3,
     {"TriggerStay:Road", "TriggerStay:Road", "TriggerStay:Road"}},
    {"roadTakenAwayExits", true,
     [](ParkedRig& r) { r.road->transform()->SetPosition({0, -50, 0}); }, 2, {"TriggerExit:Road"}},
    {"carLiftedAwayExits", true,
     [](ParkedRig& r) { r.car->transform()->SetPosition({0, 20, 0}); }, 2, {"TriggerExit:Road"}},
    // Off the ridge but still inside its bounding box: Bullet keeps the pair, only the narrow
    // phase can tell.
    {"roadSlidAsideExits", true,
     [](ParkedRig& r) { r.road->transform()->SetPosition({1.2f, -1.2f, 0}); }, 2,
     {"TriggerExit:Road"}},
    {"carSlidAsideExits", true,
     [](ParkedRig& r) { r.car->transform()->SetPosition({-1.2f, 1.5f, 0}); }, 2,
     {"TriggerExit:Road"}},
    {"carMovedAlongTheRidgeStays", true,
     [](ParkedRig& r) { r.car->transform()->SetPosition({0, 1.5f, 2}); }, 2,
     {"TriggerStay:Road", "TriggerStay:Road"}},
    {"targetShrunkClearExits", true,
     [](ParkedRig& r) { r.target->GetComponent<SphereCollider>()->SetRadius(0.05f); }, 2,
     {"TriggerExit:Road"}},
    {"roadAwayAndBackEntersAgain", true,
     [](ParkedRig& r) {
         r.road->transform()->SetPosition({0, -50, 0});
         r.step(1);
         r.road->transform()->SetPosition({0, -1.2f, 0});
     },
     1, {"TriggerExit:Road", "TriggerEnter:Road"}},
    {"listenerArrivingHearsEnterAtOnce", false, [](ParkedRig&) {}, 2,
     {"TriggerEnter:Road", "TriggerStay:Road"}},
};

class RestingTriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<RestingRow> {
protected:
    ParkedRig Build() {
        ParkedRig r;
        // The ridge's top edge at y = 0.21; the sphere reaches down to y = 0.
        r.road = Box("Road", {0, -1.2f, 0}, {2, 2, 10}, false);
        r.road->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
        r.car = Box("Car", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
        BodyOf(r.car)->SetIsKinematic(true);
        r.target = GameObject::Create("Target");
        r.target->transform()->SetParent(r.car->transform(), false);
        r.target->transform()->SetLocalPosition({0, -1, 0});
        r.target->AddComponent<SphereCollider>([](SphereCollider& s) {
            s.SetRadius(0.5f);
            s.SetIsTrigger(true);
        });
        r.step = [this](int n) { StepFixed(n); };
        return r;
    }
};

TEST_P(RestingTriggerTest, aTriggerAtRestHearsEveryChangeOnTheNextStep) {
    const RestingRow& row = GetParam();
    ParkedRig rig = Build();
    ContactLog* log = row.listensFromStart ? rig.target->AddComponent<ContactLog>() : nullptr;
    StepFixed(20);  // long past the steps a placed pose is worked out afresh
    if (log) {
        ASSERT_EQ(log->Count("TriggerEnter:Road"), 1);
        ASSERT_EQ(log->Count("TriggerExit:Road"), 0);
        log->lines.clear();
    } else {
        log = rig.target->AddComponent<ContactLog>();
    }
    row.act(rig);
    StepFixed(row.stepsAfter);
    EXPECT_EQ(log->lines, row.heard);
}

INSTANTIATE_TEST_SUITE_P(Table, RestingTriggerTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
