#pragma once

// "Match Blast Preview": a grenade going off beside a picket fence in the playground map, seen
// by a player a few metres off, with the match HUD; no network. The blast comes on frame 10 and
// breaks the panels in its reach; about 16 frames shows the fireball
// (`korvath --scene "Match Blast Preview" --screenshot F --frames 16`).

namespace MatchBlastPreview {

inline constexpr int kBuildIndex = 110;
inline constexpr const char* kName = "Match Blast Preview";

void Register();

}  // namespace MatchBlastPreview
