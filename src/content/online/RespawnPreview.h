#pragma once

// "Respawn Preview": the local player just killed in the match's yard, watching his killer
// through the death camera over the killer's shoulder, with the respawn panel counting down
// and the other players' name tags turned to the camera; no network. About 60 frames shows
// "Respawn in 2"; 200 frames "Respawn Now" (`korvath --scene "Respawn Preview" --screenshot F
// --frames 60`). "Respawn Tags Preview" is the live view among three other players, each
// name tag facing the local player's camera.

namespace RespawnPreview {

inline constexpr int kBuildIndex = 192;
inline constexpr const char* kName = "Respawn Preview";
inline constexpr int kTagsIndex = 193;
inline constexpr const char* kTagsName = "Respawn Tags Preview";

void Register();

}  // namespace RespawnPreview
