#pragma once

// Scene 9, the online match: the director, the match HUD, the map, the waiting area, the
// podium, the cameras, the sound bank, the room's line and a button that leaves.

#include "content/online/MatchWorld.h"

class MPGameManager;

namespace MatchScene {
inline constexpr int kBuildIndex = 9;
inline constexpr const char* kName = "OnlineMatch";

void Register();
// Names the match's own layers: enemy bodies sit on one of their own (team-mates stay on the
// default layer).
void NameLayers();
// The match's open sky lit by a low sun; the previews of match scenery use it too.
void Sky();
// The match's death camera on its director: the camera of `world`, its three offsets and the
// killer's neck offset.
void WireDeathCamera(MPGameManager& director, const MatchWorld::Built& world);
// Only the match's director and HUD, for a test's own plain scene 9.
void BuildDirectorAndHud();
// The match as scene 9 holds it, without the room line and its Leave button: what the
// match test bed builds.
void BuildMatch();
}  // namespace MatchScene
