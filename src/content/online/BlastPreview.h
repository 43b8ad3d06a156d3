#pragma once

// Explosions and the end of a match, staged without a network on the match scene itself
// (its director, effects, sounds and HUD as a match has them, on Noob Town).
// "Town Blast Preview": the thrower's own view, grenade rig in hand, 9 m down the pavement from the
// houses' garden fence; a second in, his grenade goes off on the pavement beside it through
// the director's blast: the fire and smoke, the panels by it broken into splinters, the rest
// of the run still standing. 75 frames shows the fire at its height
// (`korvath --scene "Town Blast Preview" --screenshot F --frames 75`).

namespace BlastPreview {

inline constexpr int kBlastIndex = 97;
inline constexpr const char* kBlastName = "Town Blast Preview";

void Register();

}  // namespace BlastPreview
