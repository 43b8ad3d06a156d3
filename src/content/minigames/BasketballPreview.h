#pragma once

// Scenes for looking at the street mini-games in the world (`korvath --scene NAME
// --screenshot F --frames N`); each loads the world, stands the hero at the game, starts it
// and plays it, logging each moment with its frame:
//   "Hoops Preview"    the start card, then a swipe up half the screen and the ball in flight
//   "Bowling Preview"  the aim marker swinging, a straight full-power throw and its result

#include "engine/core/Behaviour.h"

namespace BasketballPreview {

inline constexpr int kHoopsIndex = 112;
inline constexpr int kBowlingIndex = 113;
inline constexpr const char* kHoopsName = "Hoops Preview";
inline constexpr const char* kBowlingName = "Bowling Preview";

void Register();

}  // namespace BasketballPreview

// Stages one of the previews above; kept across the world's load.
class StreetGamesStager final : public Behaviour {
public:
    bool bowling = false;

protected:
    void Update() override;

private:
    void Hoops();
    void Bowl();
    float waited_ = 0.f;
    int step_ = 0;
};
