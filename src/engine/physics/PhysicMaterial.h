#pragma once

// Surface friction and bounce of a collider. Two touching colliders combine their values by
// the stronger of their two combine modes (Average < Minimum < Multiply < Maximum). Friction
// in a step uses the dynamic value; Bullet has one Coulomb coefficient, and static friction is
// kept for content that reads it back.

#include <string>

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;  // 0 keeps nothing of the approach speed, 1 keeps all of it
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // No friction against anything (ice, the player's capsule sliding along walls).
    static PhysicMaterial Frictionless() {
        PhysicMaterial m;
        m.name = "Frictionless";
        m.dynamicFriction = 0.f;
        m.staticFriction = 0.f;
        m.frictionCombine = PhysicMaterialCombine::Minimum;
        return m;
    }

    static float Combine(float a, float b, PhysicMaterialCombine mode);
};
