#pragma once

// Scenes for looking at wrecked and police cars in the world (`korvath --scene NAME
// --screenshot F --frames N`); each loads the world and stages its street once it stands:
//   "Burning Car Preview"   traffic along the street ahead of the player, one car shot until
//                           it burns (it blows up a few seconds later)
//   "Police Lights Preview" two police cars and a police van ahead of the player with their
//                           roof lights flashing (best with --time-of-day 22)

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace CarFirePreview {

inline constexpr int kBurningIndex = 84;
inline constexpr int kPoliceLightsIndex = 85;
inline constexpr const char* kBurningName = "Burning Car Preview";
inline constexpr const char* kPoliceLightsName = "Police Lights Preview";

void Register();

}  // namespace CarFirePreview

// Stages one of the previews above; kept across the world's load.
class CarFireStager final : public Behaviour {
public:
    enum class Mode { Burning, PoliceLights };
    Mode mode = Mode::Burning;
    float settle = 3.f;  // seconds the world runs first
    bool staged = false;

    static void Declare(Declarations<CarFireStager>&) {}

protected:
    void Update() override;

private:
    void Stage();
    float waited_ = 0.f;
};
