#pragma once

// Scenes for looking at the bikes and hover cars in the world (`korvath --scene NAME
// --screenshot F --frames N`), driven through the director and seen through the chase rig:
//   "Bike Lean Preview"      the motorbike circling on the harbour apron, leaning into the turn
//   "Hover Harbour Preview"  the hover time car cruising along the quay over the harbour, its
//                            height slider pulled up after two seconds
//   "Bikes And Hover Cars Preview"  the new order vehicles parked in a row on the apron

namespace StuntPreview {

inline constexpr int kBikeIndex = 86;
inline constexpr const char* kBikeName = "Bike Lean Preview";
inline constexpr int kHoverIndex = 87;
inline constexpr const char* kHoverName = "Hover Harbour Preview";
inline constexpr int kLineupIndex = 88;
inline constexpr const char* kLineupName = "Bikes And Hover Cars Preview";

void Register();

}  // namespace StuntPreview
