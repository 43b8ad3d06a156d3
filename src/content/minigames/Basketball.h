#pragma once

// The street court's basketball game in the central park: the hoops' rings and nets, the
// scoring trigger, the ball, the first-person throwing arms, a spectator, the effects, the
// finger trail, the game's camera, its world-space clock and score and the start control.
// The game object is an entry of the HUD's mini-games, off until the player starts it.

class BasketBaller;
class UIManager;

namespace Basketball {

inline constexpr const char* kGameName = "Basketball";

BasketBaller* Build(UIManager& hud);

// The world's two street mini-games, the court and the bowling alley, in that order in the
// HUD's list (the world builder's one call).
void BuildStreetGames(UIManager* hud);

}  // namespace Basketball
