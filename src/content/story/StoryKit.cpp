/*
 * Builds the simple shapes, trigger volumes and point lights that story sets are made of, and runs
 * two small behaviours, a group blinker and a marker that hovers over a car. The shape makers
 * share one part builder and differ in paint, collider and shadow settings. Shapes and lamps are
 * placed in their parent's space, while trigger volumes are placed in the world. Each behaviour
 * keeps its own running time, which drives the flashing of one and the bobbing and turning of the
 * other.
 */
#include "content/story/StoryKit.h"

#include <cmath>

#include "content/weapons/WeaponParts.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "interface/MobileInputGet.h"
#include "vehicles/VehicleParent.h"

namespace StoryKit {

GameObject* Box(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, Color c, bool solid, float yaw) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, parent, centre, size, {0.f, yaw, 0.f},
                                       WeaponParts::Paint(c));
    if (solid) go->AddComponent<BoxCollider>();
    return go;
}

GameObject* Glow(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, Color c) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Cube, name, parent, centre, size, {}, WeaponParts::Glow(c));
    // The box stands for a source of light, so it casts no shadow of its own.
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::Off;
    return go;
}

GameObject* Cylinder(Transform* parent, const std::string& name, Vector3 base, float diameter, float height, Color c,
                     bool solid, Vector3 euler) {
    // The offset from base to centre is turned by the same angles as the cylinder, so a tilted one
    // still has the middle of its foot at `base`.
    const Vector3 centre = base + Quaternion::Euler(euler) * Vector3(0.f, height * 0.5f, 0.f);
    // The cylinder primitive is 2 units tall, so the height scale is half the height: a bar 3 tall
    // gets a scale of 1.5 and a centre 1.5 above its base.
    GameObject* go = WeaponParts::Part(PrimitiveType::Cylinder, name, parent, centre, {diameter, height * 0.5f, diameter},
                                       euler, WeaponParts::Paint(c));
    // The collider is a capsule, so its ends are rounded where the drawn ones are flat.
    if (solid) go->AddComponent<CapsuleCollider>();
    return go;
}

GameObject* Ball(Transform* parent, const std::string& name, Vector3 centre, float diameter, Color c, bool glow) {
    GameObject* go = WeaponParts::Part(PrimitiveType::Sphere, name, parent, centre, Vector3::one * diameter, {},
                                       glow ? WeaponParts::Glow(c) : WeaponParts::Paint(c));
    if (glow) {
        if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::Off;
    }
    return go;
}

namespace {

GameObject* Volume(const std::string& name, Vector3 centre, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    // Set in world space and after parenting, so `centre` holds wherever the parent is. Set
    // before, it would be kept as an offset from the parent instead.
    go->transform()->SetPosition(centre);
    go->SetLayer(Physics::kIgnoreRaycastLayer);
    return go;
}

}  // namespace

GameObject* TriggerBox(const std::string& name, Vector3 centre, Vector3 size, Transform* parent) {
    GameObject* go = Volume(name, centre, parent);
    go->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetIsTrigger(true);
        b.SetSize(size);
    });
    return go;
}

GameObject* TriggerSphere(const std::string& name, Vector3 centre, float radius, Transform* parent) {
    GameObject* go = Volume(name, centre, parent);
    go->AddComponent<SphereCollider>([&](SphereCollider& s) {
        s.SetIsTrigger(true);
        s.SetRadius(radius);
    });
    return go;
}

// Gives off light without any visible body; callers add a ball or box where a lamp should be seen.
// It casts no shadows.
Light* Lamp(Transform* parent, const std::string& name, Vector3 pos, Color c, float range, float intensity) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    return go->AddComponent<Light>([&](Light& l) {
        l.type = LightType::Point;
        l.color = c;
        l.range = range;
        l.intensity = intensity;
        l.shadows = LightShadows::None;
    });
}

}  // namespace StoryKit

// ---- the alarm lights ----------------------------------------------------------------------------

void AlarmBlink::Declare(Declarations<AlarmBlink>&) {}

// Expects two levels below it: the direct children stay active and set the phase, and what they
// hold is switched. A light put directly under this object would not blink. With a period of 0.6,
// children 0 and 2 are lit for the first 0.3 s and child 1 for the next 0.3 s. The period is a
// divisor, so it must be above zero.
void AlarmBlink::Update() {
    time += Time::deltaTime();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        // Neighbours flash in turn, so the row sweeps.
        const bool on = std::fmod(time / period + 0.5f * static_cast<float>(i), 1.f) < 0.5f;
        Transform* lamp = t->GetChild(i);
        for (int k = 0; k < lamp->childCount(); ++k) lamp->GetChild(k)->gameObject()->SetActive(on);
    }
}

// ---- the delivery car's beacon ------------------------------------------------------------------

void DeliveryBeacon::Declare(Declarations<DeliveryBeacon>&) {}

// Works in LateUpdate so that it follows the position the car has after this frame's Update calls.
void DeliveryBeacon::LateUpdate() {
    time += Time::deltaTime();
    const Transform* c = car.get();
    const VehicleParent* vp = c ? c->gameObject()->GetComponent<VehicleParent>() : nullptr;
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* driven = gm && gm->InTheCar ? gm->carToDrive.get() : nullptr;
    // Driving some other car leaves the sign up; it goes only when the driven object is this very
    // car, or when the car is gone or no longer marked for delivery.
    const bool show = vp && vp->carToDeliver && !(driven && driven->gameObject() == c->gameObject());
    if (GameObject* s = sign.get(); s && s->activeSelf() != show) s->SetActive(show);
    // This return comes after the sign is updated, so a car that has disappeared still takes its
    // sign down.
    if (!c) return;
    // At the default height of 3.2 it bobs between 2.95 and 3.45 above the car, once in about 2.5
    // s, and makes a full turn every 4 s. The offset and the turn are in world space, so a car on
    // its side doesn't tip the sign.
    transform()->SetPositionAndRotation(c->position() + Vector3(0.f, height + 0.25f * std::sin(time * 2.5f), 0.f),
                                        Quaternion::Euler(0.f, time * 90.f, 0.f));
}
