#pragma once

// Two preview scenes of the Parkour Playground for looking at it without a room: the yard
// with the waiting area and the podium where the director puts them on this map (the camera
// where --camera asks, else on the first spawn point), and a blast going off beside a fence
// one second in, and shots and blood on a wall of the west base from one second in.

namespace ParkourPreview {

inline constexpr int kYardIndex = 14;
inline constexpr const char* kYardName = "Parkour Playground Preview";
inline constexpr int kBlastIndex = 15;
inline constexpr const char* kBlastName = "Parkour Playground Blast";
inline constexpr int kHitsIndex = 49;
inline constexpr const char* kHitsName = "Parkour Playground Hits";

void Register();

}  // namespace ParkourPreview
