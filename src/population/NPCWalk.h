#pragma once

// A spare test walker: walks forward at a steady pace, steered by the horizontal input axis,
// keeps to the ground under it and turns away from whatever stands in front of it. Nothing
// else in the game refers to it; it acts only where a scene places it.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

class NPCWalk final : public Behaviour {
public:
    static constexpr float kSteerRate = 250.f;      // degrees per second at full stick
    static constexpr float kTurnRate = 5.f;         // share of the way to the wanted yaw per second
    static constexpr float kGroundProbeHeight = 2.f, kGroundProbeLength = 200.f;  // metres
    static constexpr float kObstacleProbeHeight = 1.f, kObstacleProbeLength = 3.f;
    static constexpr float kObstaclePeriod = 0.1f;  // seconds

    float speed = 5.f;       // m/s
    float turnAngle = 45.f;  // degrees turned away from an obstacle at each check
    LayerMask layerMask = LayerMask::kEverything;  // the ground and the obstacles
    float tarY = 0.f;        // ground height under the walker
    float smoothY = 0.f;     // starts at the walker's height
    float yRot = 0.f;        // wanted yaw, degrees
    std::optional<RaycastHit> hit;  // the last probe's hit

    void CheckObstacle();

    static void Declare(Declarations<NPCWalk>& d);  // "CheckObstacle"

protected:
    void Start() override;
    void Update() override;

private:
    // The first hit along the ray that is not the walker's own collider.
    std::optional<RaycastHit> Probe(Vector3 from, Vector3 dir, float length) const;
};
