#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "ShortcutRuns.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"

// Awake objects that did not move since their broadphase box was last worked out keep it in
// the step. Each row runs a small scene twice, in fresh engines, once keeping boxes and once
// working every awake box out again, and the two runs must agree step by step on everything
// the broadphase holds (boxes, tree leaves, stages, the order of its lists and pairs), on
// every pose bit for bit and on every callback heard.

namespace {

using Scene = ShortcutScene;

struct KeptRow {
    const char* name;
    std::function<Scene()> build;
};

GameObject* Ground() {
    GameObject* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60, 1, 60}); });
    return go;
}

GameObject* Kinematic(const std::string& name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 1.f, 3.f}); });
    go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    return go;
}

// A trigger sphere hanging below `parent` (a car's wheel zone).
GameObject* Zone(GameObject* parent, Vector3 local, float radius = 0.6f) {
    GameObject* go = GameObject::Create("Zone");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<SphereCollider>([radius](SphereCollider& s) {
        s.SetRadius(radius);
        s.SetIsTrigger(true);
    });
    return go;
}

GameObject* Dropped(const std::string& name, Vector3 pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>();
    return go;
}

// The ground, a car with a wheel zone, and a listening box dropped at x = `boxX` beside it.
Scene CarBesideABox(float boxX, GameObject*& car) {
    Ground();
    car = Kinematic("Car", {0, 0.6f, 0});
    Zone(car, {0.8f, -0.4f, 1.2f});
    GameObject* box = Dropped("Box", {boxX, 0.5f, 0});
    Scene s;
    s.logs = {box->AddComponent<ContactLog>()};
    s.watched = {car->transform(), box->transform()};
    return s;
}

const KeptRow kRows[] = {
    {"parkedCarWithZonesResting",
     [] {
         Ground();
         GameObject* car = Kinematic("Car", {0, 0.6f, 0});
         Zone(car, {0.8f, -0.4f, 1.2f});
         Zone(car, {-0.8f, -0.4f, 1.2f});
         Scene s;
         s.logs = {car->AddComponent<ContactLog>()};
         s.watched = {car->transform()};
         s.act = [](int) {};
         return s;
     }},
    {"carCreepingInsideItsBoxThenJumping",
     [] {
         GameObject* car = nullptr;
         Scene s = CarBesideABox(3.f, car);
         s.act = [car](int i) {
             Transform* t = car->transform();
             if (i % 3 == 0) t->SetPosition(t->position() + Vector3{0.004f, 0, 0});
             if (i == 20) t->SetPosition({2.6f, 0.6f, 0});  // into the box
             if (i == 30) t->SetPosition({-20, 0.6f, 0});   // far away
         };
         return s;
     }},
    // Moved through MovePosition, the body reaches its new pose inside the step itself, after
    // the sync: its box has to be worked out there.
    {"carSweptByMovePositionThenHeld",
     [] {
         GameObject* car = nullptr;
         Scene s = CarBesideABox(2.5f, car);
         auto* body = car->GetComponent<Rigidbody>();
         s.act = [body](int i) {
             if (i >= 5 && i < 20) body->MovePosition({0.05f * (i - 4), 0.6f, 0});
             if (i == 30) body->MovePosition({-0.4f, 0.6f, 0});
         };
         return s;
     }},
    {"zoneRidingAFallingBoxUntilItSleeps",
     [] {
         Ground();
         GameObject* box = Dropped("Box", {0, 2, 0});
         Zone(box, {0, -0.4f, 0}, 0.3f);
         GameObject* post = Kinematic("Post", {0.4f, 0.5f, 0});
         Scene s;
         s.logs = {box->AddComponent<ContactLog>()};
         s.watched = {box->transform(), post->transform()};
         s.act = [](int) {};
         return s;
     }},
    {"walkerMovingThenStandingByATrigger",
     [] {
         Ground();
         GameObject* gate = GameObject::Create("Gate");
         gate->transform()->SetPosition({1.5f, 1, 0});
         gate->AddComponent<BoxCollider>([](BoxCollider& b) {
             b.SetSize({1, 2, 1});
             b.SetIsTrigger(true);
         });
         GameObject* walker = GameObject::Create("Walker");
         walker->transform()->SetPosition({-1, 0.05f, 0});
         auto* cc = walker->AddComponent<CharacterController>(
             [](CharacterController& c) { c.SetCenter({0, 1, 0}); });
         Scene s;
         s.logs = {walker->AddComponent<ContactLog>()};
         s.watched = {walker->transform()};
         s.act = [cc](int i) { cc->Move(i < 25 ? Vector3{0.1f, -0.05f, 0} : Vector3{0, -0.05f, 0}); };
         return s;
     }},
    {"colliderResizedWhereItStands",
     [] {
         Ground();
         GameObject* car = Kinematic("Car", {0, 0.6f, 0});
         GameObject* zone = Zone(car, {0, -0.4f, 0}, 0.2f);
         GameObject* box = Dropped("Box", {2.2f, 0.5f, 0});
         Scene s;
         s.logs = {box->AddComponent<ContactLog>()};
         s.watched = {car->transform(), box->transform()};
         s.act = [car, zone](int i) {
             if (i == 15) car->GetComponent<BoxCollider>()->SetSize({4, 1, 3});
             if (i == 25) zone->GetComponent<SphereCollider>()->SetRadius(1.5f);
         };
         return s;
     }},
    {"objectsLeavingReorderTheWorld",
     [] {
         Ground();
         std::vector<GameObject*> cars;
         for (int i = 0; i < 5; ++i) {
             cars.push_back(Kinematic("Car" + std::to_string(i), {i * 4.f, 0.6f, 0}));
             Zone(cars.back(), {0, -0.4f, 1.2f});
         }
         GameObject* box = Dropped("Box", {8, 3, 0});
         Scene s;
         s.logs = {box->AddComponent<ContactLog>()};
         s.watched = {box->transform()};
         s.act = [cars](int i) {
             if (i == 10) GameObject::Destroy(cars[0]);
             if (i == 18) GameObject::Destroy(cars[2]);
             if (i == 24) Kinematic("Late", {8, 0.6f, 3});
         };
         return s;
     }},
    {"childColliderMovedInsideItsBody",
     [] {
         Ground();
         GameObject* car = Kinematic("Car", {0, 0.6f, 0});
         GameObject* arm = GameObject::Create("Arm");
         arm->transform()->SetParent(car->transform(), false);
         arm->transform()->SetLocalPosition({0, 0.8f, 0});
         arm->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.3f, 0.3f, 2}); });
         GameObject* box = Dropped("Box", {0, 3, 1.2f});
         Scene s;
         s.logs = {box->AddComponent<ContactLog>()};
         s.watched = {car->transform(), box->transform()};
         s.act = [arm](int i) {
             if (i >= 12 && i < 16) arm->transform()->SetLocalPosition({0, 0.8f + 0.02f * (i - 11), 0});
             if (i == 22) arm->transform()->SetLocalPosition({0, 0.8f, 0});
         };
         return s;
     }},
    // The step passes over sleeping static colliders by their places in the world's list:
    // statics joining after the awake objects, and leaving so that Bullet moves the last
    // object (a kinematic pusher swept by MovePosition, whose box and saved pose only the step
    // brings up to date) into a static's, then a body's, old place.
    {"staticsComingAndGoingAmongAwakeOnes",
     [] {
         Ground();
         GameObject* parked = Kinematic("Parked", {-6, 0.6f, 0});
         Zone(parked, {0.8f, -0.4f, 1.2f});
         std::vector<GameObject*> walls;
         for (int i = 0; i < 4; ++i) {
             walls.push_back(GameObject::Create("Wall" + std::to_string(i)));
             walls.back()->transform()->SetPosition({-3.f + i * 2.f, 1, 4});
             walls.back()->AddComponent<BoxCollider>();
         }
         GameObject* crate = Dropped("Crate", {2.2f, 0.5f, 0});
         GameObject* block = Kinematic("Block", {-6, 0.6f, -6});
         GameObject* pusher = Kinematic("Pusher", {0, 0.6f, 0});
         auto* body = pusher->GetComponent<Rigidbody>();
         Scene s;
         s.logs = {crate->AddComponent<ContactLog>(), parked->AddComponent<ContactLog>()};
         s.watched = {crate->transform(), pusher->transform()};
         s.act = [walls, block, body](int i) {
             if (i == 16) GameObject::Destroy(block);  // a body: the pusher takes its place
             if (i == 4) GameObject::Destroy(walls[0]);
             if (i == 9) {
                 GameObject* late = GameObject::Create("LateWall");
                 late->transform()->SetPosition({6, 1, 4});
                 late->AddComponent<BoxCollider>();
             }
             if (i == 12) GameObject::Destroy(walls[2]);
             if (i >= 6 && i < 30) body->MovePosition({0.04f * (i - 5), 0.6f, 0});
         };
         return s;
     }},
    // A static collider turned into a trigger (it rejoins the world awake), then into a body's
    // part, then back: each time it changes kind and place in the world's list.
    {"staticTurnedTriggerThenBodyThenStaticAgain",
     [] {
         Ground();
         GameObject* parked = Kinematic("Parked", {-6, 0.6f, 0});
         Zone(parked, {0.8f, -0.4f, 1.2f});
         GameObject* post = GameObject::Create("Post");
         post->transform()->SetPosition({1.2f, 0.5f, 0});
         auto* postBox = post->AddComponent<BoxCollider>();
         GameObject* crate = Dropped("Crate", {0, 2, 0});
         Scene s;
         s.logs = {crate->AddComponent<ContactLog>(), post->AddComponent<ContactLog>()};
         s.watched = {crate->transform(), post->transform()};
         s.act = [post, postBox](int i) {
             if (i == 8) postBox->SetIsTrigger(true);
             if (i >= 10 && i < 16) post->transform()->SetPosition({1.2f - 0.1f * (i - 9), 0.5f, 0});
             if (i == 18) postBox->SetIsTrigger(false);
             if (i == 22) post->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
             if (i >= 24 && i < 28) post->transform()->SetPosition({0.6f + 0.1f * (i - 23), 0.5f, 0});
             if (i == 30) GameObject::Destroy(post->GetComponent<Rigidbody>());
         };
         return s;
     }},
};

class KeptBoxTest : public testing::TestWithParam<KeptRow> {};

TEST_P(KeptBoxTest, keepingStillBoxesChangesNothing) {
    const ShortcutRun kept = RunScene(GetParam().build, true, 40);
    const ShortcutRun worked = RunScene(GetParam().build, false, 40);
    EXPECT_GT(kept.kept, 0);  // the shortcut was taken
    EXPECT_EQ(worked.kept, 0);
    ExpectSameSteps(kept, worked);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptBoxTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
