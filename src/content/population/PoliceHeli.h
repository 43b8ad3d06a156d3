#pragma once

// The police helicopter (`policeHeli`): navy above, a white belly and a blue-and-yellow band,
// flashing red and blue beacons, white strobes, red and green navigation lights, a lit
// cockpit and a soft wash on the belly so it reads at night. Root (PoliceHelicopter, a kinematic body so contacts reach it, the
// rotor sound) → "HeliBody" and "Tail Box" colliders tagged "Tv" (direct children, so a
// shot or a blast finds the helicopter one level up) → "Heli Root" (the swaying body root):
// [0] the body model, "Pilot" (the shot zone round the pilot, two levels below the root),
// the seated pilot in uniform, the main and tail rotors, the sniper arm under the nose
// carrying the laser and the searchlight (a real spot light with a faint beam), and the
// minimap icon template `uiWings` (inactive; each helicopter puts a copy on the minimap).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class AIManager;
class GameObject;
class Prefab;

// The helicopter's flashing lamps, found by name under it when it starts: the police
// beacons swap red and blue, the white strobes double-flash.
class HeliLamps final : public Behaviour {
public:
    static constexpr float kBeaconPeriod = 0.7f;  // s for red then blue
    static constexpr float kStrobePeriod = 1.3f;  // s between double flashes
    static constexpr float kFlash = 0.09f;        // s each flash lasts

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Ref<GameObject>> red_, blue_, strobes_;
    float phase_ = 0.f;
};

namespace PoliceHeli {

inline constexpr const char* kBodyCollider = "HeliBody";
inline constexpr const char* kPilotCollider = "Pilot";
inline constexpr const char* kRootName = "Heli Root";
inline constexpr const char* kIconName = "Police Heli Icon";
inline constexpr const char* kBeaconRed = "Beacon Red";
inline constexpr const char* kBeaconBlue = "Beacon Blue";
inline constexpr const char* kStrobe = "Strobe";

const Prefab* Template();
// The pilot's body thrown out when he is shot.
const Prefab* PilotRagdoll();

// Hands the manager `policeHeli`.
void Give(AIManager& m);

// The world's patrol helicopter (`IsIdle`): it puts itself on its far ring round the player
// when it starts.
GameObject* PlaceIdle(Vector3 at);

}  // namespace PoliceHeli
