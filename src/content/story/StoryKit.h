#pragma once

// Small makers the story's sets share: painted boxes and cylinders with or without
// colliders, glowing trim, trigger volumes and a blinking lamp.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class GameObject;
class Light;
class Transform;

namespace StoryKit {

// A painted box centred at `centre` in `parent`'s space; `solid` adds a box collider.
GameObject* Box(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, Color c, bool solid = true,
                float yaw = 0.f);
// A glowing box (no collider, unlit): lamps, signs, markings.
GameObject* Glow(Transform* parent, const std::string& name, Vector3 centre, Vector3 size, Color c);
// An upright cylinder standing on `base`, `diameter` across and `height` tall.
GameObject* Cylinder(Transform* parent, const std::string& name, Vector3 base, float diameter, float height, Color c,
                     bool solid = false, Vector3 euler = {});
// A ball `diameter` across.
GameObject* Ball(Transform* parent, const std::string& name, Vector3 centre, float diameter, Color c, bool glow = false);
// A trigger box named `name` on the layer shots pass through, centred at `centre` (world).
GameObject* TriggerBox(const std::string& name, Vector3 centre, Vector3 size, Transform* parent = nullptr);
// A trigger sphere the same way.
GameObject* TriggerSphere(const std::string& name, Vector3 centre, float radius, Transform* parent = nullptr);
// A point light in `parent`'s space.
Light* Lamp(Transform* parent, const std::string& name, Vector3 pos, Color c, float range, float intensity);

}  // namespace StoryKit

// Flashes its object's lights and glowing children on and off, each light at its own phase:
// the police station's alarm lights.
class AlarmBlink final : public Behaviour {
public:
    float period = 0.6f;  // seconds per flash, on then off
    float time = 0.f;

    static void Declare(Declarations<AlarmBlink>& d);

protected:
    void Update() override;
};

// Floats over the car to deliver while it still is one, bobbing: the player finds the car.
class DeliveryBeacon final : public Behaviour {
public:
    Ref<Transform> car;   // followed in world space, not parented (the car rolls)
    Ref<GameObject> sign; // shown only while the car is to be delivered and nobody drives it
    float height = 3.2f;  // above the car's origin, metres
    float time = 0.f;

    static void Declare(Declarations<DeliveryBeacon>& d);

protected:
    void LateUpdate() override;
};
