#pragma once

// The match scene's vehicles and what comes with them. Scene-wide: the car chase camera, the
// helicopter and plane cameras, the guidance arrow and destination marker, the taxi job and
// the crowd manager (people only: a match has no police). Per map, when the director lays it
// out: the cars, the helicopter and the plane parked on the map's "Vehicle Places", the taxi
// riders' places along the streets a taxi can drive, and a few people walking the pavements.
// Getting in and out is the director's; all of it is local to each client.

#include <vector>

#include "content/vehicles/ChaseRig.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class AIManager;
class CameraControllerPlanes;
class CameraSmoothFollow;
class CrazyTaxi;
class EasyAirplaneControls;
class GameObject;
class HeliController;
class MPGameManager;
class MobileInputGet;
class Transform;

namespace MatchVehicles {

// A car place's occupant: a garage id, or the taxi job's cab.
inline constexpr int kTaxiCab = -1;

// One map's vehicles and streets, map-local (metres from the map's centre, feet on the ground).
struct MapFleet {
    std::vector<int> cars;  // for the map's "Car Place"s in their order; kTaxiCab for the cab
    bool helicopter = false, plane = false;
    std::vector<Vector3> riderPlaces;  // x, z and the way the rider faces (y: yaw, degrees)
    std::vector<Vector3> walkTargets;  // where the people walk between
    float ground = 0.f;                // height of the pavements the two lists stand on
    int people = 0;                    // how many walk
};
// By map id; maps past the table hold nothing.
const MapFleet& Fleet(int mapId);

struct SceneParts {
    ChaseRig::Rig car;
    CameraSmoothFollow* heliCam = nullptr;
    CameraControllerPlanes* planeCam = nullptr;
    Transform* arrow = nullptr;
    Transform* marker = nullptr;
    CrazyTaxi* taxi = nullptr;
    AIManager* crowd = nullptr;
};
// Builds the scene-wide parts into the scene being built, before the director.
SceneParts BuildScene();
// Hands them to the director, as the editor would (before its creation lays the map out).
void Wire(MPGameManager& g, const SceneParts& p);

// Parks map `mapId`'s vehicles on the marked places under `mapRoot` and gives the root what
// hands the map's streets to the taxi job and the crowd (the map templates call this).
void Furnish(GameObject* mapRoot, int mapId);

// In the scene: the parked car of garage kind `garageId` (never the taxi's cab), the
// helicopter and the plane; null when there is none.
MobileInputGet* ParkedCar(int garageId);
HeliController* TheHelicopter();
EasyAirplaneControls* ThePlane();

}  // namespace MatchVehicles

// On a map's root: when the map is made, gives the director's taxi job the riders' places
// and the crowd manager the people's walking targets (both children of this root).
class MapStreets final : public Behaviour {
public:
    std::vector<Ref<Transform>> riderPlaces, walkTargets;
    int people = 0;

protected:
    void Awake() override;
};

// On the guidance arrow: floats it in front of the view, pointing at the destination marker,
// while the director shows it.
class MarkerArrow final : public Behaviour {
public:
    Ref<Transform> marker;
    Vector3 offset{0.f, -0.55f, 2.5f};  // from the main camera: right, up, ahead, metres

protected:
    void LateUpdate() override;
};
