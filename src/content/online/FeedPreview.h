#pragma once

// The match HUD's rows and results, staged without a network on Noob Town's Main Street.
// "Feed Preview": team deathmatch in mid-round from the local player's eyes, just after his
// third kill in a row: five kill-feed rows coloured by side, the eliminated banner, the
// triple-kill badge (about frame 60) and then the streak badge with its number; a tap on the
// hint at 2 s opens the scoreboard to all ten players (frame 150 shows both).
// "Results Preview": the end of a team deathmatch: the result table with both teams under
// their headers, numbered within each, and the match's score.
// `korvath --scene "Feed Preview" --screenshot F --frames 150`.

namespace FeedPreview {

inline constexpr int kFeedIndex = 25;
inline constexpr const char* kFeedName = "Feed Preview";
inline constexpr int kResultsIndex = 26;
inline constexpr const char* kResultsName = "Results Preview";

void Register();

}  // namespace FeedPreview
