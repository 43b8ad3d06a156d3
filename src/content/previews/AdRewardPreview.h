#pragma once

// Scenes for looking at the adverts in the world as a player meets them (`korvath --scene
// NAME --screenshot F --frames N`, with the account's key in the data folder's
// services.json): each loads the world with the advert wrapper started and stages its moment.
//   "Revive Advert Preview"  the hero dies, the game-over screen's revive is pressed and its
//                            rewarded video plays over the screen
//   "Pause Banner Preview"   the pause screen with the bottom banner under it

#include "engine/core/Behaviour.h"

namespace AdRewardPreview {

inline constexpr int kReviveIndex = 208;
inline constexpr int kPauseIndex = 209;
inline constexpr const char* kReviveName = "Revive Advert Preview";
inline constexpr const char* kPauseName = "Pause Banner Preview";
inline constexpr float kSettle = 2.f, kHold = 1.5f;  // seconds of real time

void Register();

}  // namespace AdRewardPreview

// Stages one of the previews above; kept across the world's load, and carries the advert
// wrapper the boot object would.
class AdRewardStager final : public Behaviour {
public:
    bool pause = false;

protected:
    void Update() override;

private:
    float waited_ = 0.f;
    int moment_ = 0;
};
