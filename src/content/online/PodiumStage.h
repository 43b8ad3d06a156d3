#pragma once

// The victory podium of the match scene: a lit stage with the three winners' blocks, a
// back riser and wings for a whole team, a backdrop with the title and score banner, light
// trusses with spotlights, confetti, a row of firework points over it, and its camera. Its
// WinnerManager dresses the figures at the end of the match.
//
//   root "Victory Podium" (off): WinnerManager
//     the figures "Podium Figure 0".."12" (off), each a humanoid: 0 "Body" (four materials),
//       1 "Armature" (the head at its child 2, 0, 0, 1, 0, 1), 2 "Name Tag" (off): a world
//       canvas on a plate, its child 0 the name; an animator dancing by "DanceId" 0-2
//     "Firework 0".."6" high over the stage, each with its own burst
//     "Podium Camera" (the player's view while it shows, and his ears)

class GameObject;

namespace PodiumStage {

inline constexpr int kFigures = 13;     // more than the largest room (12)
inline constexpr int kFireworks = 7;

// The podium, switched off, with its figures, texts, catalogue and firework points wired.
GameObject* Build();

}  // namespace PodiumStage
