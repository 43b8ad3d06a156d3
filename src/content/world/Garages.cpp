/*
 * Builds a garage at each numbered world anchor that exists and returns the Garage components. The
 * anchor's position and rotation pass to a group holding the shell, and the trigger and parking
 * point hang below that group, so everything follows the anchor's pose. In local space the doorway
 * lies at z = 0 and the interior runs towards negative z.
 */
#include "content/world/Garages.h"

#include <string>

#include "content/weapons/WeaponParts.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldLayout.h"
#include "director/Garage.h"
#include "director/GaragePoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace Garages {
namespace {

using namespace VenueKit;

constexpr float kWidth = 4.6f, kDepth = 8.f, kHeight = 3.2f;
constexpr Color kBrick{0.62f, 0.42f, 0.34f, 1.f};
constexpr Color kConcrete{0.5f, 0.5f, 0.5f, 1.f};

Garage* One(int id, Transform* anchor) {
    Transform* unit = Group(nullptr, "Garage " + std::to_string(id), anchor->position());
    unit->SetRotation(anchor->rotation());
    const float hw = kWidth / 2;
    // The slab is centred at 0.05 and 0.1 thick, so its top is at 0.1; the stripes, centred at
    // 0.11 and 0.02 thick, rest exactly on it.
    Solid(unit, "Floor", {0.f, 0.05f, -kDepth / 2}, {kWidth, 0.1f, kDepth}, Paint(kConcrete));
    for (float x : {-hw, hw}) Solid(unit, "Side", {x, kHeight / 2, -kDepth / 2}, {0.25f, kHeight, kDepth}, Paint(kBrick));
    Solid(unit, "Back", {0.f, kHeight / 2, -kDepth}, {kWidth, kHeight, 0.25f}, Paint(kBrick));
    Solid(unit, "Roof", {0.f, kHeight + 0.1f, -kDepth / 2}, {kWidth + 0.4f, 0.2f, kDepth + 0.3f}, Paint(Color(0.3f, 0.3f, 0.32f)));
    // The roller door, rolled up under the lintel; white stripes lead in.
    Solid(unit, "Lintel", {0.f, kHeight - 0.3f, 0.f}, {kWidth, 0.6f, 0.25f}, Paint(kBrick));
    // Spans heights 2.3 to 2.6, directly under the lintel's lower edge, so the clear opening is
    // 2.3 rather than 2.6.
    Trim(unit, "Rolled Door", {0.f, kHeight - 0.75f, -0.3f}, {kWidth - 0.3f, 0.3f, 0.35f}, Paint(Color(0.7f, 0.72f, 0.74f)));
    for (float x : {-1.2f, 1.2f}) {
        Trim(unit, "Stripe", {x, 0.11f, -kDepth / 2}, {0.12f, 0.02f, kDepth - 0.6f}, Paint(Color(0.92f, 0.9f, 0.8f)));
    }
    Trim(unit, "Lamp", {0.f, kHeight - 0.05f, -kDepth / 2}, {1.2f, 0.05f, 0.2f}, WeaponParts::Glow(Color(1.f, 0.92f, 0.75f, 0.9f)));
    // The lintel's front face is at z = 0.125; 0.14 keeps the sign just in front of it.
    Transform* face = Group(unit, "Sign", {0.f, kHeight - 0.3f, 0.14f}, 0.f);
    Sign(face, "Label", "GARAGE " + std::to_string(id + 1), {}, 2.4f, 0.45f, 34, Color(1.f, 0.85f, 0.3f));

    // Where the parked car stands, facing out; the garage's trigger fills the floor.
    GameObject* keeper = GameObject::Create("Garage Trigger");
    keeper->transform()->SetParent(unit, false);
    keeper->transform()->SetLocalPosition({0.f, 0.6f, -kDepth / 2});
    keeper->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetCenter({0.f, 0.6f, 0.f});
        // With the keeper's own 0.6 offset the box spans heights 0.3 to 2.1 and z from -0.4 to
        // -7.6, staying inside the walls and behind the doorway.
        b.SetSize({kWidth - 0.6f, 1.8f, kDepth - 0.8f});
        b.SetIsTrigger(true);
    });
    GameObject* point = GameObject::Create("Garage Point");
    point->transform()->SetParent(keeper->transform(), false);
    point->AddComponent<GaragePoint>();
    return keeper->AddComponent<Garage>([&](Garage& g) { g.garageId = id; });
}

}  // namespace

std::vector<Ref<Garage>> Build() {
    std::vector<Ref<Garage>> garages;
    for (int id = 0; id < kCount; ++id) {
        Transform* anchor = WorldAnchors::Find("Garages/Garage " + std::to_string(id));
        // A missing anchor skips its id, so a garage's index in the result can differ from its
        // garageId.
        if (!anchor) continue;
        garages.push_back(One(id, anchor));
    }
    return garages;
}

}  // namespace Garages
