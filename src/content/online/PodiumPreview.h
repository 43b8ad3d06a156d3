#pragma once

// The victory podium staged without a network on Jack's Street, where the match scene puts
// it, seen through its own camera; the fireworks start one second in.
// "Podium Preview": a free-for-all won by one player in his costume, with his kills.
// "Podium Team Preview": a team deathmatch won by the local player's team: six of its
// members on the blocks, the wings and the riser, their name tags in the winners' blue.
// `korvath --scene "Podium Preview" --screenshot F --frames 150`.

namespace PodiumPreview {

inline constexpr int kSoloIndex = 102;
inline constexpr const char* kSoloName = "Podium Preview";
inline constexpr int kTeamIndex = 103;
inline constexpr const char* kTeamName = "Podium Team Preview";

void Register();

}  // namespace PodiumPreview
