#pragma once

// The police helicopter (`policeHeli`): white with a navy belly and a blue-and-yellow band,
// red and blue beacons. Root (PoliceHelicopter, a kinematic body so contacts reach it, the
// rotor sound) → "HeliBody" and "Tail Box" colliders tagged "Tv" (direct children, so a
// shot or a blast finds the helicopter one level up) → "Heli Root" (the swaying body root):
// [0] the body model, "Pilot" (the shot zone round the pilot, two levels below the root),
// the seated pilot in uniform, the main and tail rotors, the sniper arm under the nose
// carrying the laser and the searchlight (a real spot light with a faint beam), and the
// minimap icon template `uiWings` (inactive; each helicopter puts a copy on the minimap).

#include "engine/math/Vector3.h"

class AIManager;
class GameObject;
class Prefab;

namespace PoliceHeli {

inline constexpr const char* kBodyCollider = "HeliBody";
inline constexpr const char* kPilotCollider = "Pilot";
inline constexpr const char* kRootName = "Heli Root";
inline constexpr const char* kIconName = "Police Heli Icon";

const Prefab* Template();
// The pilot's body thrown out when he is shot.
const Prefab* PilotRagdoll();

// Hands the manager `policeHeli`.
void Give(AIManager& m);

// The world's patrol helicopter (`IsIdle`): it puts itself on its far ring round the player
// when it starts.
GameObject* PlaceIdle(Vector3 at);

}  // namespace PoliceHeli
