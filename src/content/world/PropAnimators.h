#pragma once

// The world's moving props: the showroom's turntable and its ceiling fans, the spinning
// signs, the windmills on the hills north of the city, the Ferris wheel at the fairground on
// the city's north edge with seats that hang level, and the picture billboards along the
// roads that turn to face the player as he passes.

namespace PropAnimators {

// Builds them into the scene being built (after the car showroom).
void Build();

}  // namespace PropAnimators
