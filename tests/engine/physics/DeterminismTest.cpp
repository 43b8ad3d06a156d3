/*
 * Builds one crowded physics scene twice, each time in a fresh engine, and demands that both runs
 * end with identical bits. RunPile creates the scene, steps it and folds the final position and
 * rotation of each tracked body into one hash, which the test compares. Scene values come from
 * loop indices and constants, so a difference can come only from the simulation itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SpringJoint.h"

namespace {

// A tumbling pile: boxes, balls and capsules dropped onto each other and a ramp, a limb chain
// swinging into it, a crate on a spring and a walker pushing through, stepped 300 times; the
// hash covers every pose bit for bit.
std::uint64_t RunPile() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 1, 40}); });
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->SetPosition({0, 1, 0});
    ramp->transform()->SetEulerAngles({0, 0, 25});
    ramp->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({6, 0.3f, 4}); });
    std::vector<Transform*> bodies;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("Piece");
        // Piece 7, for example, starts at x = 2 * 0.7 - 1.4 = 0, y = 3 + 4.2 = 7.2 and z = 0.5.
        // The rising heights make the pieces land one after another.
        go->transform()->SetPosition({(i % 5) * 0.7f - 1.4f, 3.f + i * 0.6f, (i % 3) * 0.5f});
        go->transform()->SetEulerAngles({i * 17.f, i * 31.f, 0});
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>();
                break;
            case 1:
                go->AddComponent<SphereCollider>();
                break;
            default:
                go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetHeight(1.2f); });
                break;
        }
        go->AddComponent<Rigidbody>([i](Rigidbody& r) { r.SetMass(1.f + i * 0.1f); });
        bodies.push_back(go->transform());
    }
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* bone = GameObject::Create("Bone");
        bone->transform()->SetPosition({-2.f + 0.4f * i, 4, 0.3f});
        bone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.4f, 0.1f, 0.1f}); });
        bone->AddComponent<CharacterJoint>([previous](CharacterJoint& j) {
            // The first bone has a null previous body and so hangs from the world. Each later one
            // has its left end at the right end of the bone before: bone 1 is centred at -1.6, and
            // -1.6 - 0.2 = -1.8 = -2 + 0.2.
            j.connectedBody = previous;
            j.anchor = {-0.2f, 0, 0};
        });
        // No Rigidbody was added by hand here: adding the joint gives the bone one.
        previous = bone->GetComponent<Rigidbody>();
        bodies.push_back(bone->transform());
    }
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({2, 3, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<SpringJoint>([](SpringJoint& j) {
        j.spring = 40.f;
        j.maxDistance = 0.5f;
    });
    bodies.push_back(crate->transform());
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({-4, 0.1f, -1});
    auto* cc = walker->AddComponent<CharacterController>([](CharacterController& c) {
        c.SetCenter({0, 1, 0});
    });
    bodies.push_back(walker->transform());
    for (int s = 0; s < 300; ++s) {
        // The downward part keeps the walker pressed to the ground while it moves on along x.
        cc->Move(Vector3{0.06f, -0.1f, 0.01f});
        Engine::Get().Step(0.02f);
    }
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        // The bits are hashed, not the value, so the smallest rounding difference changes the
        // result. Xor followed by a multiply also makes the order of the floats count.
        h ^= std::bit_cast<std::uint32_t>(f);
        h *= 1099511628211ull;
    };
    for (Transform* t : bodies) {
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

TEST(PhysicsDeterminism, theSameSceneSteppedTwiceEndsBitForBitTheSame) {
    std::uint64_t first = 0, second = 0;
    {
        // Each run's engine is gone before the next one starts, so no state can carry over.
        Engine e;
        Engine::Scope scope(e);
        first = RunPile();
    }
    {
        Engine e;
        Engine::Scope scope(e);
        second = RunPile();
    }
    EXPECT_EQ(first, second);
}

}  // namespace
