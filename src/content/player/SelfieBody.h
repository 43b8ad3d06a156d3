#pragma once

// The body the phone's selfie camera films: the humanoid in the hero's clothes with the phone
// in its right hand, the hero's headwear, moustache, beard and eyewear variants, costumes,
// and a face the microphone works (four mouth shapes, eyebrows, blinking eyes). It shows
// exactly while the camera app is open, and its face listens only then.

#include <memory>

class GameObject;
class Transform;

namespace SelfieBody {

inline constexpr const char* kName = "Selfie Body";
inline constexpr const char* kFaceName = "Selfie Face";
inline constexpr int kHeroes = 2;

// The body under `player` (feet at `feet`, the player's local offset), aimed at `selfieCam`
// (the camera the phone films with). Inactive; carries Selfie, and MicInput on its face.
GameObject* Build(Transform* player, float feet, Transform* selfieCam);

}  // namespace SelfieBody
