#pragma once

// The finale at Richie's house (37 s, once the police are shaken off): Richie walks home
// along his street, his door swings open, Jack, Mike and Kiril jump out with a banner, the
// two heroes meet, and everybody dances on the sidewalk before the camera rises over the
// house and its roof terrace. Its skip control ends the cut scene like the others.
//
// The house itself is the city's terrace house in the west district's south row (its roof
// terrace is where the second hero stands); this adds its name on the letterbox and a
// bench on the terrace.

#include <vector>

#include "content/story/StoryCutScene.h"

class GameObject;

namespace StoryFinale {

inline constexpr const char* kName = "Finale Cut Scene";
inline constexpr const char* kSkipName = "Skip Finale";
inline constexpr float kLength = 37.f;       // s
inline constexpr float kDoorOpensAt = 8.f;   // s
inline constexpr float kSurpriseAt = 9.f;    // s: the friends jump out

std::vector<IntroCamera::Shot> Shots();
std::vector<std::string> Captions();

// The house's own bits that stay in the world: the letterbox with his name by the door
// and a bench on the roof terrace.
void DressHouse();

// The finale (inactive). `door` is the house's real door (`RichieDoor`), swung open during
// the scene and shut again at its end.
GameObject* Build(GameObject* door);

}  // namespace StoryFinale
