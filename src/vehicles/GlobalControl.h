#pragma once

// The vehicle set's scene-wide settings: which layers wheels cast against, what counts as
// ground, the frictionless material of the hard colliders, tyre-mark settings, and the world up
// direction (opposite to gravity). Copied into class-wide values when it begins, so parts read
// them without finding the component.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "vehicles/VehicleLayers.h"

class GlobalControl final : public Behaviour {
public:
    // Runs before every vehicle part so the up direction is this step's.
    static constexpr int executionOrder = 90;

    float initialFixedTime = 0.f;
    int wheelCastMask = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast);
    int groundMask = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast);
    int damageMask = Physics::kDefaultRaycastLayers;
    PhysicMaterial frictionlessMat = PhysicMaterial::Frictionless();
    int tireMarkLength = 20;
    float tireMarkGap = 0.1f;
    float tireMarkHeight = 0.02f;
    float tireFadeTime = 30.f;

    // The class-wide values; they hold sensible defaults in a scene without a GlobalControl.
    struct Statics {
        int wheelCastMaskStatic = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast);
        int groundMaskStatic = Physics::kDefaultRaycastLayers & ~(1 << VehicleLayers::kIgnoreWheelCast);
        int damageMaskStatic = Physics::kDefaultRaycastLayers;
        int ignoreWheelCastLayer = VehicleLayers::kIgnoreWheelCast;
        PhysicMaterial frictionlessMatStatic = PhysicMaterial::Frictionless();
        Vector3 worldUpDir = Vector3::up;
        int tireMarkLengthStatic = 20;
        float tireMarkGapStatic = 0.1f;
        float tireMarkHeightStatic = 0.02f;
        float tireFadeTimeStatic = 30.f;
    };
    static Statics& statics() { return statics_.get(); }
    static Vector3 worldUpDir() { return statics().worldUpDir; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    static inline ContextLocal<Statics> statics_;
};
