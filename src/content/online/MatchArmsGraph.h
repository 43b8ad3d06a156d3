#pragma once

// The first-person arms' animator graph of the match player, on the player object's root.
// Parameters: trigger "Jump"; floats "walkSpeed", "Sprint", "SprintX" (the sprint's speed);
// bools "Aim", "AimSniper", "AimSniper8x", "ShowFx", "hasPistol", "hasSniper". States: "Run"
// (at rest), "Walk", "Sprint", "Jump", "Aim", "Scope" (the 4x sight) and "Scope 8x".
//
// Walking, sprinting and jumping move the whole arm rig; aiming moves each gun rig so that
// its own sight sits on the middle of the screen and narrows the view; a scope lowers the
// arms out of sight, narrows the view to the sight's power and shows the reticle.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class AnimatorController;
class MPWeapon;
class Transform;

namespace MatchArmsGraph {

inline constexpr const char* kArmRigPath = "FirstPersonCharacter/look/Arm Rig";
inline constexpr const char* kCameraPath = "FirstPersonCharacter/look";
inline constexpr const char* kReticlePath = "FirstPersonCharacter/look/Scope Reticle";

// Fields of view, degrees.
inline constexpr float kPlainFov = 60.f;
inline constexpr float kAimFov = 45.f;
inline constexpr float kMarksmanFov = 30.f;  // the 6x rifle aims through its sight, unmagnified by the arms
inline constexpr float kScopeFov = 15.f;     // 4x
inline constexpr float kScope8xFov = 7.5f;   // 8x

// The graph for these rigs (by gun id, under the arm rig's sway root); rigs with the same
// names and places share one graph. Null entries are skipped.
std::shared_ptr<AnimatorController> For(const std::vector<MPWeapon*>& rigs);

// Where the eye looks along gun `id`, in the gun model's own space (on its sights or
// through its scope); false for a gun without sights (the slap, the minigun, thrown items).
bool SightOf(int id, Vector3& sight);

// The scope's reticle under the first-person camera, switched off ("Scope Reticle").
void AddReticle(Transform* camera);

}  // namespace MatchArmsGraph
