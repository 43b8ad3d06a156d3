#pragma once

// The aeroplane's particles: tyre smoke on touchdown, a puff of engine smoke when the throttle
// opens on the ground, and the exhaust, shown while the plane goes faster than 10 m/s.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EasyAirplaneControls;
class GameObject;
class ParticleSystem;

class PlaneEffects final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeMovement;  // found at start on its object or a parent
    std::vector<Ref<ParticleSystem>> tyreSkid;
    std::vector<Ref<ParticleSystem>> engineSmoke;
    Ref<GameObject> engineExhaustPs;  // may be absent

    void Landed();
    void EngineSmoke();

    static constexpr float kExhaustSpeed = 10.f;  // m/s; at exactly this the exhaust is hidden

    static void Declare(Declarations<PlaneEffects>& d);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};
