#pragma once

// "Police Heli Preview" (`korvath --scene "Police Heli Preview" --time-of-day 23 --screenshot
// F --frames N`): the world at five stars; the first police helicopter is brought in ahead of
// the player, who looks up at it: its searchlight and laser come down on him.
// "Police Heli Street Preview": the same chase from across the street.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace PoliceHeliPreview {

inline constexpr int kIndex = 132;  // 30-37 are the world's sub-scenes
inline constexpr const char* kName = "Police Heli Preview";
// The same seen from across the street.
inline constexpr int kStreetIndex = 133;
inline constexpr const char* kStreetName = "Police Heli Street Preview";

void Register();

}  // namespace PoliceHeliPreview

// Stages the preview once the world stands; kept across the world's load.
class PoliceHeliStager final : public Behaviour {
public:
    float settle = 3.f;  // seconds the world runs first
    bool fromStreet = false;
    static void Declare(Declarations<PoliceHeliStager>&) {}

protected:
    void Update() override;

private:
    void BringHelicopter();
    void LookAtHelicopter();
    Ref<Transform> watched;
    float waited = 0.f;
    int step = 0;
};
