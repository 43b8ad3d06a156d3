#pragma once

// "Pick Up Preview": an ammunition pick-up lying where a player fell in the match's yard, seen
// by a player walking up to it, with the match HUD; no network. About 60 frames shows the
// crate turned and lifted (`korvath --scene "Pick Up Preview" --screenshot F --frames 60`).

namespace PickUpPreview {

inline constexpr int kBuildIndex = 67;
inline constexpr const char* kName = "Pick Up Preview";

void Register();

}  // namespace PickUpPreview
