#pragma once

// The bowling alley on the east side's north street: the hall with its lanes, and the game's
// lane (ten "Pin" pins, the ball, the bowler with his throw and reactions, the lane camera's
// moves, the aim and power interface, the spin hint, two lane lights, the quit control). The
// lane is an entry of the HUD's mini-games, off until the player starts it; while it is off
// the hall shows a lane at rest in its place.

class BowlingMGR;
class UIManager;

namespace Bowling {

inline constexpr const char* kGameName = "Bowling";
// The ground the hall stands on (x0, z0, x1, z1), kept free by the district's builder.
inline constexpr float kHallLot[4] = {326.f, -319.f, 354.f, -284.f};

BowlingMGR* Build(UIManager& hud);

}  // namespace Bowling
