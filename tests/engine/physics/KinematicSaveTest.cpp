#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "ShortcutRuns.h"

// Each step Bullet saves every awake kinematic body's pose: it takes the pose from the body's
// motion state and works its velocities out from the pose it was on. A save that found the
// body already on that pose would come out the same the next time, until something writes
// the body or its motion state, so it is skipped. Each row runs a small scene twice, in fresh
// engines, skipping and saving every time, and the two runs must agree step by step on what
// Bullet holds (the bodies' velocities and interpolated poses among it), on every pose bit for
// bit and on every callback heard.

namespace {

using Scene = ShortcutScene;

struct SaveRow {
    const char* name;
    std::function<Scene()> build;
};

GameObject* Ground() {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 1, 60}); });
    return go;
}

GameObject* Kinematic(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
    go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    return go;
}

GameObject* Crate(const std::string& name, Vector3 pos, Scene& s) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.8f, 0.8f, 0.8f}); });
    go->AddComponent<Rigidbody>();
    s.logs.push_back(go->AddComponent<ContactLog>());
    s.watched.push_back(go->transform());
    return go;
}

const SaveRow kRows[] = {
    // Swept by MovePosition, the body gets the velocity to push with, and keeps none once held.
    {"pusherSweptIntoACrateThenHeld",
     [] {
         Scene s;
         Ground();
         GameObject* pusher = Kinematic("Pusher", {0, 0.5f, 0});
         Crate("Crate", {1.3f, 0.4f, 0}, s);
         auto* body = pusher->GetComponent<Rigidbody>();
         s.watched.push_back(pusher->transform());
         s.act = [body](int i) {
             if (i >= 5 && i < 20) body->MovePosition({0.05f * float(i - 4), 0.5f, 0});
             if (i == 30 || i == 31) body->MovePosition({0.75f, 0.5f, 0});  // where it stands
             if (i == 40) body->MoveRotation(Quaternion::Euler({0, 20, 0}));
         };
         return s;
     }},
    // An animated bone written between steps, every other step as frames fall between fixed
    // steps, leaving a crate that leant on it (Bullet writes a touching body's velocities) and
    // passing a sleeping one.
    {"boneWrittenEveryOtherStepUnderCrates",
     [] {
         Scene s;
         Ground();
         GameObject* bone = Kinematic("Bone", {0, 0.6f, 0}, {0.4f, 1.2f, 0.4f});
         Crate("Leaning", {0.6f, 0.4f, 0}, s);
         Crate("Sleeper", {-0.8f, 0.4f, 0.75f}, s);
         s.watched.push_back(bone->transform());
         s.act = [bone](int i) {
             if (i % 2 == 0 && i < 60) {
                 bone->transform()->SetPosition({-0.03f * float(i), 0.6f, 0});
                 bone->transform()->SetRotation(Quaternion::Euler({0, 3.f * float(i), 0}));
             }
         };
         return s;
     }},
    // The body falls as a dynamic one, is caught kinematic again, and is swept on.
    {"pusherDroppedThenCaughtAgain",
     [] {
         Scene s;
         Ground();
         GameObject* pusher = Kinematic("Pusher", {0, 2, 0});
         Crate("Crate", {1.2f, 0.4f, 0}, s);
         auto* body = pusher->GetComponent<Rigidbody>();
         s.watched.push_back(pusher->transform());
         s.act = [body](int i) {
             if (i == 6) body->SetIsKinematic(false);
             if (i == 24) body->SetIsKinematic(true);
             if (i >= 30 && i < 40) body->MovePosition(body->transform()->position() + Vector3{0.04f, 0, 0});
         };
         return s;
     }},
    // A turned body standing by a crate, its velocity set from outside (a kinematic body
    // keeps none), then the steps made shorter and the body swept on.
    {"standingPusherGivenAVelocityThenShorterSteps",
     [] {
         Scene s;
         Ground();
         GameObject* pusher = Kinematic("Pusher", {0, 0.5f, 0});
         pusher->transform()->SetRotation(Quaternion::Euler({7, 33, 3}));
         Crate("Crate", {0.95f, 0.4f, 0}, s);
         auto* body = pusher->GetComponent<Rigidbody>();
         s.watched.push_back(pusher->transform());
         s.act = [body](int i) {
             if (i == 10) body->SetVelocity({1, 0, 0});
             if (i == 25) Time::SetFixedDeltaTime(0.01f);
             if (i >= 26 && i < 34) body->MovePosition(body->transform()->position() + Vector3{0.02f, 0, 0});
         };
         return s;
     }},
};

class KinematicSaveTest : public testing::TestWithParam<SaveRow> {};

TEST_P(KinematicSaveTest, skippingSettledSavesChangesNothing) {
    const ShortcutRun skipped = RunScene(GetParam().build, true, 60);
    const ShortcutRun saved = RunScene(GetParam().build, false, 60);
    EXPECT_GT(skipped.settled, 0);  // the shortcut was taken
    EXPECT_EQ(saved.settled, 0);
    ExpectSameSteps(skipped, saved);
}

INSTANTIATE_TEST_SUITE_P(Table, KinematicSaveTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
