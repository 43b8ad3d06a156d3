#pragma once

// The places the story's steps send the player: Kiril's three parts and the battery as
// "CLT" volumes in places worth reaching (the police jail's roof, the end of the old west
// pier, a pontoon under the bridge reached by a catwalk from the quay, and the breakwater by
// the lighthouse), the gang's yard across the avenue from Kiril's, the jail wing behind the
// police headquarters with Mike in cell 17 and its number plate, the station's alarm lights,
// the second hero's door with the trigger of his house, and the intro's trigger by the new
// game's spawn.

#include <vector>

#include "engine/math/Vector3.h"

class GameObject;
class Renderer;
class Transform;

namespace StorySites {

inline constexpr const char* kPickupName = "CLT";
inline constexpr const char* kGangZoneName = "GANG";
inline constexpr const char* kCutSceneTriggerName = "CutS";
inline constexpr int kStoryGang = 420;
inline constexpr int kGangSize = 5;
inline constexpr const char* kJailNumberText = "17";

// Where each pickup floats (its trigger's centre).
inline constexpr Vector3 kRoofPart{-49.f, 8.1f, -241.f};      // the jail wing's roof
inline constexpr Vector3 kPierPart{-80.f, 0.9f, -786.f};      // the end of the old west pier
inline constexpr Vector3 kBridgePart{100.f, -0.4f, -792.f};   // the pontoon under the bridge
inline constexpr Vector3 kBattery{507.f, 2.1f, -733.f};       // the breakwater by the lighthouse
// The gang's yard on the apron east of the bridge avenue.
inline constexpr Vector3 kGangYard{126.f, 0.f, -613.f};
inline constexpr Vector3 kGangYardSize{34.f, 3.f, 40.f};

struct Pickups {
    GameObject* parts = nullptr;    // objectCollectMission: the three parts
    GameObject* battery = nullptr;  // batteryCollectMission
    std::vector<Transform*> devices;  // what bobs: the parts and then the battery
};
Pickups BuildPickups();

// The gang's yard with its "GANG" volume (box collider, trigger) holding the members.
GameObject* BuildGangYard();

struct Jail {
    Renderer* number = nullptr;       // jailNumber: the plate over Mike's cell
    GameObject* mike = nullptr;       // prisonMike
    GameObject* door = nullptr;       // jailDoor: the barred door of his cell
    GameObject* alarms = nullptr;     // policeDepLights, off until the alarm
};
Jail BuildJail();

struct RichiesHouse {
    GameObject* door = nullptr;       // RichieDoor
    GameObject* trigger = nullptr;    // the "CutS" volume at his door, off until the finale
};
RichiesHouse BuildRichiesHouse();

// The "CutS" volume round the new game's spawn point.
GameObject* BuildIntroTrigger(Vector3 spawn);

}  // namespace StorySites
