#pragma once

// Looks at the match's players without a network: "Avatar Costume Preview" stands three
// players in costume with their name tags close to the camera (one holding a rifle at the
// aim), "Avatar Dance Preview" is the owner's dance camera behind a dancing player with his
// emoji, a second player dancing beyond him. About 120 frames settles everything
// (`korvath --scene "Avatar Costume Preview" --screenshot F --frames 120`).

namespace AvatarPreview {

inline constexpr int kCostumeIndex = 16;
inline constexpr const char* kCostumeName = "Avatar Costume Preview";
inline constexpr int kDanceIndex = 17;
inline constexpr const char* kDanceName = "Avatar Dance Preview";

void Register();

}  // namespace AvatarPreview
