#pragma once

// Scenes for looking at the city's traffic (`korvath --scene NAME --screenshot F --frames N`);
// each loads the world and stages its view once the city stands:
//   "Traffic Preview"       the hero on the avenue's pavement looking up the street as the
//                           traffic of the centre's loops passes
//   "Police Cars Preview"   three stars: two police cars brought out on the avenue ahead with
//                           their roof lights on (best with --time-of-day 22)

#include "engine/core/Behaviour.h"

namespace TrafficPreview {

inline constexpr int kTrafficIndex = 94;
inline constexpr int kPoliceIndex = 95;
inline constexpr const char* kTrafficName = "Traffic Preview";
inline constexpr const char* kPoliceName = "Police Cars Preview";

void Register();

}  // namespace TrafficPreview

class TrafficStager final : public Behaviour {
public:
    bool police = false;
    float settle = 3.f;  // seconds after the world starts
    bool staged = false;

protected:
    void Update() override;

private:
    float waited_ = 0.f;
};
