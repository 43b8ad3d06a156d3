#pragma once

// The networked player's template "MP_Player_Controller": the first-person mover, look
// camera, probe, shooter place and arms on the root; the third-person body (the game's
// skinned humanoid) with its gun models, head points and hit colliders; the death and
// vehicle ragdolls; the name tag; the dance camera, emoji and selfie body and camera. The
// root follows its owner on the other clients through the service's position sync.
//
//   root "MP_Player_Controller": NetworkView, Animator (arms), CharacterController,
//     FirstPersonController, AudioSource, MPPlayerController, NetworkTransformSync
//     0 "FirstPersonCharacter" (1.8 m up)
//       "look": Camera, AudioListener, Look, Grabber, MPShooter
//         "Arm Rig" → 0 "Sway Root" → the hands;  "Grab Point" (kinematic body)
//     1 "Third Person" → "Avatar" (off): the humanoid, Animator, AvatarIk, capsule tagged
//       "OnlinePlayer"; the head's sphere tagged "Head"; "Gun 0".."Gun 14" in the right hand
//     2 "Name Tag": world-space canvas → "Tag" (off) → "Background" → "Name"; "Health" bar
//     3 "Death Ragdoll" (off), 4 "Vehicle Ragdoll" (off, root body on its hips)
//     5 "Dance Cam" (off), 6 "Emoji" (off), 7 "Selfie Body" (off), 8 "Selfie Cam" (off)

class GameObject;

namespace MPPlayerTemplate {

inline constexpr const char* kLookName = "look";
inline constexpr const char* kAvatarName = "Avatar";
inline constexpr const char* kHitTag = "OnlinePlayer";
inline constexpr const char* kHeadTag = "Head";

// Registers the template (once per run).
void Register();
// Builds one copy, as the template does (for previews and tests).
GameObject* Build();

}  // namespace MPPlayerTemplate
