#pragma once

// The player's body and everything it carries: the walking body with its mover, character
// controller, animator and footstep source; the look pivot and first-person camera with the
// arm rig (where the gun handler hangs its weapons) and the grab anchor; the selfie body and
// camera; the ragdoll of character-jointed parts with its camera and shock effect; the two
// heroes' skins on one body material; and loose props to pick up.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class AudioClip;
class GameObject;
class Material;
class PlayerController;
class Texture2D;
class Transform;

namespace PlayerContent {

// Names the rest of the game finds the rig by.
inline constexpr const char* kBodyName = "Player";
inline constexpr const char* kPivotName = "FirstPersonCharacter";
inline constexpr const char* kCameraName = "FirstPersonCharacter_Cam";  // the effects shake its parent
inline constexpr const char* kArmRigName = "Arm Rig";
inline constexpr float kEyeAbovePivot = 0.f;
inline constexpr float kPivotAboveBody = 0.8f;  // the body's origin is the capsule's centre
inline constexpr float kBodyAboveFeet = 1.f;

// The two heroes' skins: one palette texture each, painted onto one body material.
struct Skins {
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> jack, mike;
};
Skins MakeSkins();

// A humanoid of primitives in the skin material, feet at the object's origin, facing +z; no
// colliders. For the selfie body.
GameObject* Humanoid(const char* name, const std::shared_ptr<Material>& skin);

// The ragdoll (inactive) with its camera; child 0 is the root part, whose child 3 is the
// shock effect. Its origin is at the feet.
Transform* Ragdoll(const std::shared_ptr<Material>& skin);

// The mover's clips: footsteps on pavement (at least two, so no step repeats the last),
// the jump and the landing.
std::vector<std::shared_ptr<AudioClip>> FootstepClips();
std::shared_ptr<AudioClip> JumpClip();
std::shared_ptr<AudioClip> LandClip();

// The whole player at `position` (the body's centre) facing `yaw`, inside the scene being built.
PlayerController* Build(Vector3 position, float yaw);

// Boxes, barrels and cones to pick up, on the ground around `around` (a body centre).
void GrabbableProps(Vector3 around);

// An electrified fence of `length` metres standing on `ground`, running along its local x:
// a thin solid barrier and, a hand's width either side, the "Electricity" zone.
void ElectricFence(Vector3 ground, float yaw, float length);

}  // namespace PlayerContent
