#pragma once

// Kiril, the story's mission giver, and his yard on the harbour apron behind the harbour
// office: the man himself (a stocky fellow in a blue tracksuit and flat cap, on a graph of
// "Idle" and the talking states "Talk1" to "Talk4"), his trigger, the point the dialogue
// camera looks at, his barbecue smoke and boombox music, and step 0's delivery: his car on
// the east quay with a beacon over it and the glowing "Park" bay in the yard.

#include <memory>
#include <string>

#include "engine/math/Vector3.h"

class AnimatorController;
class GameObject;
class Mission;
class Transform;

namespace StoryGiver {

inline constexpr const char* kGiverName = "Kiril";
inline constexpr const char* kParkBayName = "Delivery Bay";
inline constexpr const char* kParkTag = "Park";
inline constexpr const char* kBeaconName = "Delivery Beacon";
inline constexpr float kTriggerRadius = 2.4f;  // m round his feet
inline constexpr float kGiverYaw = 0.f;         // he faces north, towards his gate
// Where his car waits on the east quay, between the first two cranes, facing west.
inline constexpr Vector3 kCarSpot{222.f, 0.6f, -671.f};
inline constexpr float kCarYaw = 270.f;

// His body: the humanoid in his clothes with cap and moustache, on the default graph.
GameObject* KirilBody(const std::string& name);
// The giver's graph: "Idle" and "Talk1".."Talk4" (each back to "Idle" when played through),
// with triggers of the same names.
std::shared_ptr<AnimatorController> GiverController();
// The intro stand-in's graph: waving on a loop.
std::shared_ptr<AnimatorController> IntroController();

struct Yard {
    GameObject* giver = nullptr;       // the Mission's object (its trigger); not yet a Mission
    GameObject* body = nullptr;        // the animated body under it
    Transform* camtarget = nullptr;
    GameObject* grillSmoke = nullptr;  // kirilPs
    GameObject* music = nullptr;       // slavMusic
    GameObject* carMission = nullptr;  // child 0 the "Park" bay and its marker, child 1 the car
};

// Builds the yard round `at` (his feet) into the scene being built.
Yard BuildYard(Vector3 at);

}  // namespace StoryGiver
