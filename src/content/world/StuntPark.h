#pragma once

// The stunt park west of the small town: a paved lot off the town's west street, north of the
// highway's last stretch, with a wide drift square and kicker ramps of several heights. It
// streams with the highway; the stunt rates are the base scene's (StuntTable).

#include "engine/math/Vector3.h"

namespace StuntPark {

// The lot, metres (flat ground: the world's terrain is levelled under it).
inline constexpr float kX0 = 745, kX1 = 900, kZ0 = -145, kZ1 = 60;
// The drift square's centre and half size.
inline constexpr Vector3 kDriftSquare{790, 0, -70};
inline constexpr float kDriftHalf = 36;

// The ramps, all rising northwards (+z) to a lip at kLipZ; the launch ramp is long and high
// enough for a whole flip in stunt mode.
struct Ramp {
    const char* name;
    float x;        // lane centre
    float width;    // across the lane
    float length;   // along the run-up
    float leftHeight, rightHeight;  // at the lip, west and east side (unequal: banked)
};
inline constexpr float kLipZ = -62;
inline constexpr Ramp kRamps[] = {
    {"Launch Ramp", 834, 9, 13, 5.5f, 5.5f},
    {"Small Kicker", 851, 7, 6, 1.2f, 1.2f},
    {"Medium Kicker", 865, 7, 8, 2.5f, 2.5f},
    {"Big Kicker", 880, 8, 10, 4.f, 4.f},
};

inline constexpr const char* kRootName = "Stunt Park";

// Builds the lot, the square and the ramps into the scene being built.
void Build();

}  // namespace StuntPark
