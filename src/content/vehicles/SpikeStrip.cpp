/*
 * Assembles a tyre-popping strip from primitives under one tagged root, with a separate child
 * carrying the box the wheels touch. Build makes the objects directly; Place instead copies the
 * template, whose registered builder is Build at the origin.
 */
#include "content/vehicles/SpikeStrip.h"

#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Primitives.h"

namespace SpikeStrip {

GameObject* Build(Vector3 pos, float yaw) {
    GameObject* strip = GameObject::Create("Spike Strip");
    strip->SetTag("Pop Tire");
    strip->transform()->SetPositionAndRotation(pos, Quaternion::Euler(0, yaw, 0));
    // The wheels' ground rays meet this box, so the strip is felt as well as seen; the wheels
    // read the tag of the collider's own object.
    GameObject* pad = GameObject::Create("Spike Pad");
    pad->SetTag("Pop Tire");
    pad->transform()->SetParent(strip->transform(), false);
    // Raising the centre by half the height rests the box's underside on the ground plane of the
    // root.
    pad->transform()->SetLocalPosition({0, kHeight * 0.5f, 0});
    pad->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({kLength, kHeight, kDepth}); });
    auto base = WeaponParts::Paint(Color(0.12f, 0.12f, 0.13f));
    auto steel = WeaponParts::Paint(Color(0.7f, 0.71f, 0.74f));
    auto stripe = WeaponParts::Paint(Color(0.9f, 0.75f, 0.1f));
    WeaponParts::Part(PrimitiveType::Cube, "Base", strip->transform(), {0, kHeight * 0.3f, 0},
                      {kLength, kHeight * 0.6f, kDepth}, {}, base);
    // The step of 2 visits only -1 and 1. Each stripe is centred at 1.6 - 0.08 = 1.52 m, so its
    // outer edge is flush with the strip's end.
    for (int end = -1; end <= 1; end += 2) {
        WeaponParts::Part(PrimitiveType::Cube, "End Stripe", strip->transform(),
                          {end * (kLength * 0.5f - 0.08f), kHeight * 0.62f, 0}, {0.16f, 0.01f, kDepth}, {}, stripe);
    }
    // Dividing by 11, one less than the count, puts the first spike at x = -1.4 and the last at
    // 1.4.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 12; ++i) {
            const float x = -kLength * 0.5f + 0.2f + static_cast<float>(i) * (kLength - 0.4f) / 11.f;
            const float z = row == 0 ? -kDepth * 0.25f : kDepth * 0.25f;
            WeaponParts::Part(PrimitiveType::Cone, "Spike", strip->transform(), {x, kHeight * 0.8f, z},
                              {0.025f, kHeight * 0.8f, 0.025f}, {}, steel);
        }
    }
    return strip;
}

const Prefab* Template() {
    // The static initialiser registers on the first call; later calls return the same pointer.
    static const Prefab* tpl = Prefab::Register(kTemplateName, [] { return Build(Vector3::zero, 0.f); });
    return tpl;
}

GameObject* Place(Vector3 pos, float yaw) {
    return Object::Instantiate(*Template(), pos, Quaternion::Euler(0, yaw, 0));
}

}  // namespace SpikeStrip
