#pragma once

// The player's helicopter and its camera rig. The helicopter: a body on skids with a
// "HeliPivot", the main and tail rotors on their own children (trigger discs, kinematic
// bodies, blades, a blur disc, sparks), the door zone, the camera point, two muzzles under
// the stub wings each showing a rocket, the second weapons (a chin gun and two rocket pods)
// and the engine loop. It stands with its engine off until the director hands it the controls.

#include "engine/math/Vector3.h"

class CameraSmoothFollow;
class GameObject;

namespace Helicopter {

// The root's height over the ground it stands on (the skids' underside).
inline constexpr float kRideHeight = 1.33f;
// Where the camera point sits behind and above the helicopter, in its own space.
inline constexpr Vector3 kCamPoint{0.f, 4.2f, -13.5f};
// The main rotor's disc, metres across; the rotor's height above the root.
inline constexpr float kRotorSpan = 10.6f;
inline constexpr float kRotorHeight = 1.72f;

// A parked helicopter whose skids rest at `ground`, nose along `yaw`.
GameObject* Build(Vector3 ground, float yaw);

// "Heli Camera Rig" (CameraSmoothFollow) → "Heli Camera" (the camera and the ears); built
// switched off: the director shows it while the player flies.
CameraSmoothFollow* CameraRig();

}  // namespace Helicopter
