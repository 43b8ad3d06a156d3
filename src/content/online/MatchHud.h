#pragma once

// The match scene's HUD canvas with its MPUIManager: the live scoreboard at the top left,
// the own rank and kills at the top right, the notice card and the message banner, and the
// small animator that plays the notice and the banner.

class MPUIManager;

namespace MatchHud {
inline constexpr const char* kNotice = "Notice";  // the notice card, from the canvas
inline constexpr const char* kBanner = "Banner";  // the message banner, from the canvas

MPUIManager* Build();
}  // namespace MatchHud
