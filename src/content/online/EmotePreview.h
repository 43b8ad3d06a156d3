#pragma once

// "Emote Preview": another player dancing in the match's yard with the emoji wobbling over
// him, seen as a player standing a few metres off sees him, with the match HUD; no network.
// "Emote Dance Camera Preview": the dancer's own view through his dance camera. About 90
// frames shows the emoji grown (`korvath --scene "Emote Preview" --screenshot F --frames 90`).

namespace EmotePreview {

inline constexpr int kBuildIndex = 18;
inline constexpr const char* kName = "Emote Preview";
inline constexpr int kDanceCamIndex = 19;
inline constexpr const char* kDanceCamName = "Emote Dance Camera Preview";

void Register();

}  // namespace EmotePreview
