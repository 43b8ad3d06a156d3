#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

namespace {

// A tumbling pile: boxes, balls and capsules dropped onto each other and a ramp, stepped
// 300 times; the hash covers every pose bit for bit.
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
    for (int s = 0; s < 300; ++s) Engine::Get().Step(0.02f);
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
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
