#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GridMesh.h"
#include "PhysicsFixture.h"
#include "ShortcutRuns.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

// A convex shape over a triangle mesh with no triangle near it and no contact points kept is
// left alone by the step. Each row runs a small scene twice, in fresh engines, with the
// shortcut and without, and the runs must agree step by step: Bullet's digest, the watched
// poses bit for bit and every callback heard. Each row leaves some pair alone at least once.

namespace {

// A street of 1 m cells as one triangle mesh, its top at y = 0 except a ridge 0.6 m high
// along z = 4 (the city's ground is meshes; the ridge is a kerb the cars run into).
GameObject* Street(const std::string& name = "Street", Vector3 at = Vector3::zero) {
    constexpr int n = 16;
    // A spire at one corner makes the mesh's box tall, as the city's buildings do theirs.
    auto mesh = GridMesh(n, [](int x, int z) { return x + z == 0 ? 8.f : z == 12 ? 0.6f : 0.f; },
                         {-n / 2.f, 0, -n / 2.f});
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshCollider>([mesh](MeshCollider& m) { m.SetSharedMesh(mesh); });
    return go;
}

GameObject* Sphere(const std::string& name, Transform* parent, Vector3 local, float radius,
                   bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<SphereCollider>([radius, trigger](SphereCollider& s) {
        s.SetRadius(radius);
        s.SetIsTrigger(trigger);
    });
    return go;
}

// A car: a body of a box and four wheel spheres (a compound), with a trigger sphere round
// each wheel as the guns' targets, heard on the car's own object.
struct Car {
    GameObject* root = nullptr;
    std::vector<GameObject*> wheels, targets;
    ContactLog* log = nullptr;
    Rigidbody* body() const { return root->GetComponent<Rigidbody>(); }
};

Car MakeCar(Vector3 at, bool kinematic, bool listens = true) {
    Car c;
    c.root = GameObject::Create("Car");
    c.root->transform()->SetPosition(at);
    c.root->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({1.6f, 0.6f, 3.6f});
        b.SetCenter({0, 0.5f, 0});
    });
    int i = 0;
    for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.3f, 1.3f}) {
            const std::string n = std::to_string(i++);
            c.wheels.push_back(Sphere("Wheel " + n, c.root->transform(), {x, 0, z}, 0.35f, false));
            c.targets.push_back(Sphere("Target " + n, c.wheels.back()->transform(), {}, 0.4f, true));
        }
    }
    c.root->AddComponent<Rigidbody>([kinematic](Rigidbody& r) {
        r.SetMass(800.f);
        r.SetIsKinematic(kinematic);
    });
    if (listens) c.log = c.root->AddComponent<ContactLog>();
    return c;
}

// Moves a kinematic car by `v` a step, from step `from` to step `to`.
std::function<void(int)> Drive(Car c, Vector3 v, int from = 0, int to = 1 << 30) {
    return [c, v, from, to](int i) {
        if (i >= from && i < to)
            c.root->transform()->SetPosition(c.root->transform()->position() + v);
    };
}

ShortcutScene Watch(const Car& c, std::function<void(int)> act) {
    ShortcutScene s;
    s.watched.push_back(c.root->transform());
    if (c.log) s.logs.push_back(c.log);
    s.act = std::move(act);
    return s;
}

// What listeners added during a run heard, in the order heard (RunScene compares only the
// logs a scene starts with).
std::vector<std::string> gLateHeard;

class LateLog : public Behaviour {
protected:
    void Note(const char* what, const Collider& other) {
        gLateHeard.push_back(gameObject()->name() + " " + what + ":" + other.gameObject()->name());
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
};

struct QuietRow {
    const char* name;
    std::function<ShortcutScene()> build;
    int steps = 90;
};

const QuietRow kRows[] = {
    // Hanging above the street, then driven down onto it and across the ridge.
    {"kinematicCarLoweredAndDrivenOverTheRidge", [] {
         Street();
         Car c = MakeCar({0, 3.f, -4}, true);
         return Watch(c, [c](int i) {
             if (i >= 10 && i < 40) Drive(c, {0, -0.095f, 0})(i);
             if (i >= 40) Drive(c, {0, 0, 0.12f})(i);
         });
     }},
    // A dynamic car dropped from high up: quiet while it falls, then it lands, bounces and
    // settles; wheels and targets heard on the body.
    {"dynamicCarDroppedOntoTheStreet", [] {
         Street();
         return Watch(MakeCar({0.3f, 4.f, 0}, false), [](int) {});
     }, 140},
    // A dynamic car thrown up and over the ridge, a wheel pushed out of place in mid-air and
    // its box grown as it comes down: the body's parts change while the body is quiet.
    {"dynamicCarThrownWhileItsPartsChange", [] {
         Street();
         Car c = MakeCar({0, 0.5f, 1.f}, false);
         return Watch(c, [c](int i) {
             if (i == 5) c.body()->AddForce({0, 6000.f, 4000.f}, ForceMode::Impulse);
             if (i == 25) c.wheels[0]->transform()->SetLocalPosition({-0.8f, -0.6f, -1.3f});
             if (i == 35) c.root->GetComponent<BoxCollider>()->SetSize({1.6f, 1.6f, 3.6f});
         });
     }, 140},
    // One wheel on a layer the street's ignores: the compound's filter keeps that part from
    // the mesh while the rest of the car falls, lands and rolls.
    {"aPartTheFilterKeepsFromTheStreet", [] {
         PhysicsWorld::Get().IgnoreLayerCollision(9, 0, true);
         Street();
         Car c = MakeCar({0.3f, 3.f, 0}, false);
         c.wheels[3]->SetLayer(9);
         return Watch(c, [c](int i) {
             if (i == 70) c.body()->AddForce({0, 0, 8000.f}, ForceMode::Impulse);
         });
     }, 140},
    // A parked car asleep just above the street, nudged off its rest later and rolling on.
    {"parkedCarNudged", [] {
         Street();
         Car c = MakeCar({0, 0.36f, 0}, false);
         return Watch(c, [c](int i) {
             if (i == 60) c.body()->AddForce({0, 4000.f, 20000.f}, ForceMode::Impulse);
         });
     }, 150},
    // Rolling along with the wheels and their zones in the street, lifted clear of it in one
    // step and set down again, over and over at uneven times: the points they kept go at
    // once, and the zones leave.
    {"carLiftedClearOfTheStreet", [] {
         Street();
         Car c = MakeCar({0, 0.3f, -6}, true);
         return Watch(c, [c](int i) {
             Drive(c, {0.01f, 0, 0.02f})(i);
             for (int lift : {40, 51, 63, 76, 90, 105}) {
                 if (i == lift) Drive(c, {0, 2.5f, 0})(i);
                 if (i == lift + 5) Drive(c, {0, -2.5f, 0})(i);
             }
         });
     }, 115},
    // The street itself moved up under a hanging car, then away again.
    {"streetRaisedUnderTheCarAndLowered", [] {
         GameObject* street = Street();
         Car c = MakeCar({0, 2.f, 0}, true);
         return Watch(c, [street](int i) {
             if (i == 20) street->transform()->SetPosition({0, 1.8f, 0});
             if (i == 50) street->transform()->SetPosition({0, -3.f, 0});
             if (i == 70) street->transform()->SetPosition({0, 1.7f, 0.5f});
         });
     }},
    // The street's mesh made taller by its scale under a car that stays put over the ridge.
    {"streetScaledUpToTheCar", [] {
         GameObject* street = Street();
         Car c = MakeCar({0, 1.85f, 5.3f}, true);
         return Watch(c, [street](int i) {
             if (i == 30) street->transform()->SetLocalScale({1, 2.5f, 1});
         });
     }},
    // The wheel zones of a car creeping sideways grown until they reach the ground, and
    // shrunk away again.
    {"targetsGrownToTheGround", [] {
         Street();
         Car c = MakeCar({0, 1.5f, 0}, true);
         return Watch(c, [c](int i) {
             Drive(c, {0.01f, 0, 0})(i);
             if (i != 30 && i != 60) return;
             for (GameObject* t : c.targets)
                 t->GetComponent<SphereCollider>()->SetRadius(i == 30 ? 1.8f : 0.3f);
         });
     }},
    // Nobody listens at first; a listener arrives on a wheel zone while it glides high over
    // the street, another on the car as it comes down, and they hear the ridge and the street
    // touched from then on.
    {"listenerArrivesMidRun", [] {
         Street();
         Car c = MakeCar({0, 2.5f, -4}, true, false);
         ShortcutScene s;
         s.watched.push_back(c.root->transform());
         s.act = [c](int i) {
             Drive(c, {0, -0.02f, 0.08f})(i);
             if (i == 40) c.targets[0]->AddComponent<LateLog>();
             if (i == 75) c.root->AddComponent<LateLog>();
         };
         return s;
     }, 115},
    // Two streets side by side, the second one higher, a car gliding from above the first
    // into the second's ground.
    {"drivingFromOneStreetOntoAnother", [] {
         Street("West");
         Street("East", {16.f, 1.1f, 0});
         Car c = MakeCar({0, 1.4f, -6}, true);
         return Watch(c, Drive(c, {0.2f, 0, 0.02f}));
     }},
};

class QuietMeshTest : public ::testing::TestWithParam<QuietRow> {};

TEST_P(QuietMeshTest, stepsAsIfEveryPairWereWorkedOut) {
    const QuietRow& row = GetParam();
    long left = 0;
    gLateHeard.clear();
    const ShortcutRun with = RunScene(row.build, true, row.steps);
    const std::vector<std::string> lateWith = gLateHeard;
    {
        // Counted in a run of its own, as RunScene's engine is gone once it returns.
        Engine e;
        Engine::Scope scope(e);
        Time::SetFixedDeltaTime(0.02f);
        ShortcutScene s = row.build();
        for (int i = 0; i < row.steps; ++i) {
            if (s.act) s.act(i);
            e.Step(0.02f);
        }
        left = PhysicsWorld::Get().quietMeshPairs();
        e.DestroyAllObjects();
    }
    gLateHeard.clear();
    const ShortcutRun without = RunScene(row.build, false, row.steps);
    ExpectSameSteps(with, without);
    EXPECT_EQ(lateWith, gLateHeard);
    EXPECT_GT(left, 0) << "no pair was left alone: the row tests nothing";
    // The listeners heard something, so the rows compare more than silence.
    std::size_t heard = lateWith.size();
    for (const auto& lines : with.heard) heard += lines.size();
    EXPECT_GT(heard, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, QuietMeshTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
