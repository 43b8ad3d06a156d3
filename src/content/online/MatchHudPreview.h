#pragma once

// "Match HUD Preview": the match HUD over the demo field with a fight going on, no network:
// health in the yellow band just after a hit, two damage labels rising where shots landed,
// two attacker arrows, two kill-feed rows and a scoreboard of six players. About 100 frames
// shows everything (`korvath --scene "Match HUD Preview" --screenshot F --frames 100`).
// "Match HUD Editor Preview" is the same HUD with the layout editor open.

namespace MatchHudPreview {

inline constexpr int kBuildIndex = 158;
inline constexpr const char* kName = "Match HUD Preview";
inline constexpr int kEditorIndex = 159;
inline constexpr const char* kEditorName = "Match HUD Editor Preview";

void Register();

}  // namespace MatchHudPreview
