#include "content/player/PlayerContent.h"

// An electrified fence at the edge of the park: posts, humming wires and a warning sign, with
// the "Electricity" zone along it that throws whoever touches it.

#include <string>

#include "content/player/PlayerParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"

namespace PlayerContent {

void ElectricFence(Vector3 ground, float yaw, float length) {
    GameObject* fence = GameObject::Create("Electric Fence");
    fence->transform()->SetPositionAndRotation(ground, Quaternion::Euler(0.f, yaw, 0.f));
    Transform* t = fence->transform();

    auto post = Material::Create("Standard");
    post->SetColor(Color(0.32f, 0.34f, 0.36f));
    auto wire = Material::Create("Unlit/Color");
    wire->SetColor(Color(0.55f, 0.85f, 1.f));
    auto sign = Material::Create("Standard");
    sign->SetColor(Color(1.f, 0.8f, 0.1f));
    auto mark = Material::Create("Unlit/Color");
    mark->SetColor(Color(0.08f, 0.08f, 0.08f));

    const int posts = static_cast<int>(length / 2.5f) + 1;
    const float step = length / static_cast<float>(posts - 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + step * static_cast<float>(i);
        Plain(t, "Post", PrimitiveType::Cylinder, {x, 0.8f, 0.f}, {0.08f, 0.8f, 0.08f}, post);
        Plain(t, "Insulator", PrimitiveType::Sphere, {x, 1.62f, 0.f}, {0.11f, 0.11f, 0.11f}, sign);
    }
    for (float h : {0.45f, 0.85f, 1.25f}) {
        Plain(t, "Wire", PrimitiveType::Cube, {0.f, h, 0.f}, {length, 0.025f, 0.025f}, wire);
    }
    Plain(t, "Warning Sign", PrimitiveType::Cube, {0.f, 1.05f, -0.05f}, {0.6f, 0.45f, 0.02f}, sign);
    Plain(t, "Bolt", PrimitiveType::Cube, {0.f, 1.05f, -0.065f}, {0.07f, 0.3f, 0.01f}, mark, {0.f, 0.f, 25.f});

    // The solid barrier; the zone reaches a hand's width past it, so only a body pressed
    // against the wires (the controller keeps its skin clear of the barrier) is shocked.
    GameObject* barrier = GameObject::Create("Barrier");
    barrier->transform()->SetParent(t, false);
    barrier->transform()->SetLocalPosition({0.f, 0.9f, 0.f});
    barrier->AddComponent<BoxCollider>([&](BoxCollider& c) { c.SetSize({length, 1.8f, 0.1f}); });
    GameObject* zone = GameObject::Create("Electricity");
    zone->transform()->SetParent(t, false);
    zone->transform()->SetLocalPosition({0.f, 0.9f, 0.f});
    zone->AddComponent<BoxCollider>([&](BoxCollider& c) {
        c.SetSize({length + 0.3f, 1.8f, 0.1f + 2.f * 0.12f});
        c.SetIsTrigger(true);
    });
}

}  // namespace PlayerContent
