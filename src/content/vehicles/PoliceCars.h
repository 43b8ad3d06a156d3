#pragma once

// The police cars that chase the player. The patrol car (`popoCar`): black with white doors,
// a siren, the roof lights (`flashyLights`: a light bar whose red and blue halves flash), an
// officer at the wheel with his legacy animation, his head bone for the look at the player,
// his voice, a "PDriver" collider two levels below the root (under the seat holder, its first
// child, so shooting the driver hits him) and the ragdoll he leaves the car as. The big
// police car (`policeCarBig`): an armoured van with the siren and lights and no visible
// driver. Both are fitted like traffic (see TrafficCars.h).
//
// The police driver (FollowAI) on the templates is given these parts by PoliceCars::Parts.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class AIManager;
class Animation;
class AudioSource;
class GameObject;
class Prefab;
class Transform;

namespace PoliceCars {

inline constexpr const char* kDriverCollider = "PDriver";
inline constexpr const char* kSeatHolder = "Popo Seat";
inline constexpr const char* kDriverName = "Popo Driver";
inline constexpr const char* kLightsName = "Flashy Lights";

// The police parts a car carries, found on a built car.
struct Parts {
    Ref<Transform> neck;     // the driver's head bone (null on the van)
    Ref<AudioSource> voice;  // PopoAud
    Ref<AudioSource> siren;
    Ref<Animation> driver;   // its object is the visible driver (null on the van)
    Ref<GameObject> lights;
};
Parts Find(GameObject* car);

GameObject* BuildPatrol(Vector3 pos, float yaw);
GameObject* BuildArmoured(Vector3 pos, float yaw);

const Prefab* PopoCar();
const Prefab* PoliceCarBig();
// The officer's ragdoll, thrown out of the car when he is shot at the wheel.
const Prefab* DriverRagdoll();

// Hands the manager `popoCar` and `policeCarBig`.
void Give(AIManager& m);

}  // namespace PoliceCars
