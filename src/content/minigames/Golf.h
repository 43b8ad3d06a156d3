#pragma once

// The golf tee on the hillside north of the city: a tee box with the golfer, his aim line
// and the ball, a fairway running down the slope to a flagged hole on a green by the city's
// edge, the tee camera's places, and the tee's own screen controls (aim stick, swing,
// leave). The tee is one of the HUD's mini-games: its object is hidden until the player
// starts it and hidden again when he leaves; the course itself always stands.

class GolfManager;
class UIManager;

namespace Golf {

inline constexpr const char* kTeeName = "Golf";

// Builds the course and the tee into the scene being built and lists the tee among `hud`'s
// mini-games. Returns the tee.
GolfManager* Build(UIManager* hud);

}  // namespace Golf
