#pragma once

// Scenes for looking at the HUD's screens in the world (`korvath --scene NAME --screenshot F
// --frames N`); each loads the world and stages its moments:
//   "HUD Screens Preview"  from when the world stands (logged with its frame), every 1.5 s
//                          one screen: a tutorial page, the pause screen, the dialogue box
//                          with the mission status, the open hero selection, the phone,
//                          then the hero dies and the game over stays
//   "Sleep Spot Preview"   the hero on the first bed's porch facing the bed, the sleep
//                          button up

#include "engine/core/Behaviour.h"

namespace HudScreensPreview {

inline constexpr int kScreensIndex = 8;
inline constexpr int kSleepIndex = 11;
inline constexpr const char* kScreensName = "HUD Screens Preview";
inline constexpr const char* kSleepName = "Sleep Spot Preview";
inline constexpr float kSettle = 2.f, kHold = 1.5f;  // seconds of real time

void Register();

}  // namespace HudScreensPreview

// Stages one of the previews above; kept across the world's load.
class HudScreensStager final : public Behaviour {
public:
    bool sleepSpot = false;

protected:
    void Update() override;

private:
    void Stage(int moment);
    float waited_ = 0.f;
    bool ready_ = false;
    int moment_ = -1;
};
