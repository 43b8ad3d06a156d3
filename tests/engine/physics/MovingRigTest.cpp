#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"

// People in a crowd move by their controllers and their limbs move with them (kinematic bone
// bodies below the controller, swung by an animator): the physics has to see each of them
// where it is now, however many others moved in the same frame.

namespace {

// Walks its controller each physics step at a steady speed, held to the ground.
class Stroller : public Behaviour {
public:
    Vector3 speed;

protected:
    void FixedUpdate() override {
        GetComponent<CharacterController>()->Move((speed + Vector3::down * 2.f) *
                                                  Time::deltaTime());
    }
};

// Swings its transform back and forth about the vertical axis, the way an animator swings a
// shoulder: only the joint's own transform is written, the limb below it follows.
class Swing : public Behaviour {
public:
    float amplitude = 45.f;  // degrees
    float period = 1.5f;     // seconds

protected:
    void Update() override {
        time_ += Time::deltaTime();
        const float angle = amplitude * std::sin(2.f * Mathf::PI * time_ / period);
        transform()->SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }

private:
    float time_ = 0.f;
};

class MovingRigTest : public PhysicsFixture {
protected:
    // A person 2 m tall whose transform is at its feet.
    GameObject* Person(const std::string& name, Vector3 feet) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(feet);
        go->AddComponent<CharacterController>([](CharacterController& cc) {
            cc.SetCenter({0, 1, 0});
            cc.stepOffset = 0.3f;
        });
        return go;
    }
    // A limb below `parent`: a box with a kinematic body, as a ragdoll's bones are while
    // the animator drives them.
    GameObject* Limb(const std::string& name, Transform* parent, Vector3 local, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(local);
        go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
        go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        return go;
    }
};

TEST_F(MovingRigTest, aControllerMovingAfterAnotherMeetsItWhereItNowStands) {
    Ground();
    GameObject* a = Person("A", {0, 0.05f, 0});
    GameObject* b = Person("B", {8, 0.05f, 0});
    GameObject* aArm = Limb("ArmA", a->transform(), {0.9f, 1.2f, 0}, {0.2f, 0.2f, 0.2f});
    StepFixed(5);
    const Vector3 armBefore = aArm->transform()->position();
    // Both move between two steps, as a crowd's people do in one frame's updates.
    a->GetComponent<CharacterController>()->Move({3, 0, 0});
    // A query right after sees the arm where A took it, not where the last step left it.
    const auto there = Physics::Raycast(armBefore + Vector3{3, 0, 2}, Vector3::back, 4.f);
    ASSERT_TRUE(there);
    EXPECT_EQ(there->collider->gameObject(), aArm);
    const auto left = Physics::Raycast(armBefore + Vector3{0, 0, 2}, Vector3::back, 4.f);
    EXPECT_FALSE(left && left->collider->gameObject() == aArm);
    b->GetComponent<CharacterController>()->Move({-6, 0, 0});
    // B's capsule (radius 0.5) stops at A's arm, whose side now faces it at x = 4, not at
    // the arm's old place.
    EXPECT_NEAR(b->transform()->position().x, 4.5f, 0.1f);
    EXPECT_NEAR(a->transform()->position().x, 3.f, 0.01f);
}

TEST_F(MovingRigTest, aTriggerCarriedByAWalkingPersonEntersAndLeavesABodyItPasses) {
    Ground();
    GameObject* crate = Box("Crate", {4, 0.5f, 1.6f});
    auto* crateLog = crate->AddComponent<ContactLog>();
    GameObject* p = Person("Walker", {0, 0.05f, 0});
    p->AddComponent<Stroller>()->speed = {3, 0, 0};
    GameObject* reach = GameObject::Create("Reach");
    reach->transform()->SetParent(p->transform(), false);
    reach->transform()->SetLocalPosition({0, 1, 0});
    reach->AddComponent<SphereCollider>([](SphereCollider& s) {
        s.SetRadius(1.5f);
        s.SetIsTrigger(true);
    });
    auto* reachLog = reach->AddComponent<ContactLog>();
    // Another rig in the world whose limbs hang below each other, so the step cannot take
    // the shortcut for worlds without nested bodies.
    GameObject* other = Person("Other", {-10, 0.05f, 5});
    GameObject* upper = Limb("Upper", other->transform(), {0, 1.4f, 0}, {0.2f, 0.4f, 0.2f});
    Limb("Lower", upper->transform(), {0, -0.4f, 0}, {0.2f, 0.4f, 0.2f});
    StepFixed(200);
    EXPECT_GT(p->transform()->position().x, 9.f);
    EXPECT_NEAR(crate->transform()->position().x, 4.f, 0.01f);  // never touched, only passed
    EXPECT_EQ(reachLog->Count("TriggerEnter:Crate"), 1);
    EXPECT_EQ(reachLog->Count("TriggerExit:Crate"), 1);
    EXPECT_EQ(crateLog->Count("TriggerEnter:Reach"), 1);
    EXPECT_EQ(crateLog->Count("TriggerExit:Reach"), 1);
}

TEST_F(MovingRigTest, aLimbSwungByItsAnimatorPushesABoxWhileItsPersonWalks) {
    Ground();
    GameObject* crate = Box("Crate", {1.6f, 0.5f, 0});
    auto* crateLog = crate->AddComponent<ContactLog>();
    GameObject* p = Person("Person", {0, 0.05f, -3});
    p->AddComponent<Stroller>()->speed = {0, 0, 1.f};
    GameObject* shoulder = GameObject::Create("Shoulder");
    shoulder->transform()->SetParent(p->transform(), false);
    shoulder->transform()->SetLocalPosition({0, 0.5f, 0});
    shoulder->AddComponent<Swing>();
    // An arm reaching out to the side at knee height: the walk takes it past the crate and
    // the swing sweeps it into the crate's side.
    Limb("Arm", shoulder->transform(), {1.2f, 0, 0}, {1.4f, 0.3f, 0.3f});
    StepFixed(300);
    EXPECT_GE(crateLog->Count("CollisionEnter:Arm"), 1);
    const Vector3 moved = crate->transform()->position() - Vector3{1.6f, 0.5f, 0};
    const Vector3 across{moved.x, 0, moved.z};
    EXPECT_GT(across.magnitude(), 0.2f);
}

// ---- a few writes between two syncs -----------------------------------------------------
// After a query has brought the physics up to date, a handful of transform writes: the next
// query places only what lies below them, and must still see everything where it now is.

struct FewWritesScene {
    GameObject* holder;  // at the origin; the post hangs below it
    GameObject* post;    // a static box 3 m ahead (+z)
    GameObject* cart;    // a kinematic body 10 m to the right (+x)
    GameObject* panel;   // the cart's only collider, on a child at the cart's centre
    GameObject* spinner; // an object with no physics
};

struct FewWritesCase {
    const char* name;
    std::function<void(FewWritesScene&)> write;
    Vector3 direction;  // of a ray from the origin
    const char* hits;
    float distance;
};

const FewWritesCase kFewWrites[] = {
    {"aParentOfAStaticColliderMoved", [](FewWritesScene& s) {
         s.holder->transform()->SetPosition({0, 0, 2});
     }, Vector3::forward, "Post", 4.5f},
    {"theSameTransformWrittenTwice", [](FewWritesScene& s) {
         s.post->transform()->SetLocalPosition({0, 0, 4});
         s.post->transform()->SetLocalPosition({0, 0, 6});
     }, Vector3::forward, "Post", 5.5f},
    {"moreWritesThanAreKept", [](FewWritesScene& s) {
         for (int i = 0; i < 40; ++i) s.spinner->transform()->SetLocalEulerAngles({0, i * 9.f, 0});
         s.post->transform()->SetLocalPosition({0, 0, 6});
     }, Vector3::forward, "Post", 5.5f},
    {"aKinematicBodyMoved", [](FewWritesScene& s) {
         s.cart->transform()->SetPosition({7, 0, 0});
     }, Vector3::right, "Panel", 6.5f},
    {"aChildColliderRescaledRebuildsTheBodyAboveIt", [](FewWritesScene& s) {
         s.panel->transform()->SetLocalScale({3, 3, 3});
     }, Vector3::right, "Panel", 8.5f},
    {"aChildColliderMovedOffTheCentreRebuildsTheBodyAboveIt", [](FewWritesScene& s) {
         s.panel->transform()->SetLocalPosition({-2, 0, 0});
     }, Vector3::right, "Panel", 7.5f},
};

class FewWritesTest : public PhysicsFixture, public testing::WithParamInterface<FewWritesCase> {};

TEST_P(FewWritesTest, theNextQuerySeesWhatTheyMoved) {
    FewWritesScene s;
    s.holder = GameObject::Create("Holder");
    s.post = Box("Post", {0, 0, 3}, Vector3::one, false);
    s.post->transform()->SetParent(s.holder->transform());
    s.cart = GameObject::Create("Cart");
    s.cart->transform()->SetPosition({10, 0, 0});
    s.cart->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    s.panel = Box("Panel", {10, 0, 0}, Vector3::one, false);
    s.panel->transform()->SetParent(s.cart->transform());
    s.spinner = GameObject::Create("Spinner");
    StepFixed(2);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::forward));  // in step with the scene
    ASSERT_NEAR(Physics::Raycast(Vector3::zero, Vector3::right)->distance, 9.5f, 1e-3f);

    GetParam().write(s);
    const auto hit = Physics::Raycast(Vector3::zero, GetParam().direction);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), GetParam().hits);
    EXPECT_NEAR(hit->distance, GetParam().distance, 1e-3f);
    // And a step after agrees.
    StepFixed(1);
    EXPECT_NEAR(Physics::Raycast(Vector3::zero, GetParam().direction)->distance,
                GetParam().distance, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, FewWritesTest, testing::ValuesIn(kFewWrites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A kinematic block written every frame where it already stands must act on its neighbours
// exactly as one left alone; one written a little further each frame pushes them.
TEST_F(MovingRigTest, aKinematicBodyRewrittenInPlaceActsAsOneLeftAloneAndAMovedOnePushes) {
    Ground();
    enum Mode { kAlone, kRewritten, kPushed };
    struct Rig {
        GameObject* block;
        GameObject* beside;  // leaning on its side
        GameObject* above;   // resting on top
    };
    std::vector<Rig> rigs;
    for (int mode = 0; mode < 3; ++mode) {
        const float z = 20.f * static_cast<float>(mode);
        GameObject* block = Box("Block", {-1.f, 0.5f, z});
        BodyOf(block)->SetIsKinematic(true);
        rigs.push_back({block, Box("Beside", {0.01f, 0.5f, z}), Box("Above", {-1.f, 1.5f, z})});
    }
    std::vector<Vector3> alone, rewritten;
    for (int step = 0; step < 120; ++step) {
        const Vector3 p = rigs[kRewritten].block->transform()->position();
        rigs[kRewritten].block->transform()->SetPosition(p);
        rigs[kRewritten].block->transform()->SetRotation(Quaternion::identity);
        rigs[kPushed].block->transform()->SetPosition(
            rigs[kPushed].block->transform()->position() + Vector3(0.02f, 0, 0));
        StepFixed();
        for (int mode : {kAlone, kRewritten}) {
            auto& out = mode == kAlone ? alone : rewritten;
            const Rig& r = rigs[static_cast<std::size_t>(mode)];
            out.push_back(r.beside->transform()->position());
            out.push_back(r.above->transform()->position());
        }
    }
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // (The rigs stand apart, so the sums round a little differently.)
        ASSERT_NEAR(alone[i].x, rewritten[i].x, 1e-4f) << i;
        ASSERT_NEAR(alone[i].y, rewritten[i].y, 1e-4f) << i;
    }
    // The beside box was pushed along by the moving block.
    EXPECT_GT(rigs[kPushed].beside->transform()->position().x, 1.5f);
    EXPECT_LT(std::abs(rigs[kAlone].beside->transform()->position().x - 0.01f), 0.05f);
}

// ---- what lies below a written transform --------------------------------------------------
// The partial sync places what lies below each written transform, found by a walk down its
// branch: after every kind of change each list must be exactly the world's colliders and
// bodies under it, in the world's own order, as a pass over the whole list picks them.

namespace {

struct BelowScene {
    GameObject* world;  // everything below
    GameObject* car;    // a body with two child colliders
    GameObject* wheel;  // a collider on a child of the car
    GameObject* rim;    // nothing physical, below the wheel
    GameObject* post;   // a static collider with a small branch of its own
    GameObject* arm;    // a kinematic body below the post
    std::vector<GameObject*> all;
};

struct BelowCase {
    const char* name;
    std::function<void(BelowScene&)> change;
};

GameObject* Under(BelowScene& s, const char* name, GameObject* parent, bool collider, bool body) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({1, 0, 0});
    if (collider) go->AddComponent<BoxCollider>();
    if (body) go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    s.all.push_back(go);
    return go;
}

const BelowCase kBelowChanges[] = {
    {"nothing", [](BelowScene&) {}},
    {"aColliderAddedBelowTheRim", [](BelowScene& s) { Under(s, "Cap", s.rim, true, false); }},
    {"aBodyAddedBelowTheWheel", [](BelowScene& s) { Under(s, "Nut", s.wheel, true, true); }},
    {"theWheelMovedToThePost", [](BelowScene& s) { s.wheel->transform()->SetParent(s.post->transform()); }},
    {"theArmMovedToTheCar", [](BelowScene& s) { s.arm->transform()->SetParent(s.car->transform(), false); }},
    {"theWheelDestroyed", [](BelowScene& s) {
         std::erase(s.all, s.rim);
         std::erase(s.all, s.wheel);
         Object::Destroy(s.wheel);
     }},
    {"theCarsFirstColliderSwitchedOff", [](BelowScene& s) { s.car->GetComponent<BoxCollider>()->SetEnabled(false); }},
    {"theWheelSwitchedOff", [](BelowScene& s) { s.wheel->SetActive(false); }},
    {"siblingsReordered", [](BelowScene& s) { s.post->transform()->SetAsFirstSibling(); }},
};

class BelowTest : public PhysicsFixture, public testing::WithParamInterface<BelowCase> {
protected:
    void ExpectListsAsAPassFinds(const BelowScene& s) {
        PhysicsWorld& world = PhysicsWorld::Get();
        const auto everything = world.PhysicsBelow(*s.world->transform());
        for (GameObject* go : s.all) {
            const Transform* t = go->transform();
            auto under = [t](const Component* c) { return c->transform()->IsChildOf(t); };
            std::vector<Collider*> colliders;
            std::ranges::copy_if(everything.first, std::back_inserter(colliders), under);
            std::vector<Rigidbody*> bodies;
            std::ranges::copy_if(everything.second, std::back_inserter(bodies), under);
            const auto got = world.PhysicsBelow(*t);
            EXPECT_EQ(got.first, colliders) << go->name();
            EXPECT_EQ(got.second, bodies) << go->name();
        }
    }
};

TEST_P(BelowTest, eachTransformsListIsWhatAPassOverTheWorldFinds) {
    BelowScene s;
    s.world = GameObject::Create("World");
    s.all.push_back(s.world);
    s.post = Under(s, "Post", s.world, true, false);
    s.car = Under(s, "Car", s.world, true, false);
    s.car->AddComponent<Rigidbody>();
    s.wheel = Under(s, "Wheel", s.car, true, false);
    s.rim = Under(s, "Rim", s.wheel, false, false);
    Under(s, "Door", s.car, true, false);
    s.arm = Under(s, "Arm", s.post, true, true);
    Under(s, "Hand", s.arm, true, false);
    StepFixed(1);
    // Every registered collider and body is below the world.
    const auto everything = PhysicsWorld::Get().PhysicsBelow(*s.world->transform());
    ASSERT_EQ(everything.first.size(), 6u);
    ASSERT_EQ(everything.second.size(), 2u);
    ExpectListsAsAPassFinds(s);  // lists kept from here on

    GetParam().change(s);
    StepFixed(1);
    ExpectListsAsAPassFinds(s);
    // The world's own list holds every collider and body still registered below it.
    int colliders = 0, bodies = 0;
    for (GameObject* go : s.all) {
        for (Collider* c : go->GetComponents<Collider>()) colliders += c->isActiveAndEnabled();
        if (Rigidbody* b = go->GetComponent<Rigidbody>()) bodies += b->gameObject()->activeInHierarchy();
    }
    const auto after = PhysicsWorld::Get().PhysicsBelow(*s.world->transform());
    EXPECT_EQ(static_cast<int>(after.first.size()), colliders);
    EXPECT_EQ(static_cast<int>(after.second.size()), bodies);
    // In the order they were registered: none of these changes registers one again.
    std::vector<Collider*> registered;
    for (GameObject* go : s.all) {
        for (Collider* c : go->GetComponents<Collider>()) {
            if (c->isActiveAndEnabled()) registered.push_back(c);
        }
    }
    EXPECT_EQ(after.first, registered);
}

INSTANTIATE_TEST_SUITE_P(Table, BelowTest, testing::ValuesIn(kBelowChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
