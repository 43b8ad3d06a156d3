#pragma once

// Scenes for looking at a police chase in the world (`korvath --scene NAME --screenshot F
// --frames N`); each loads the world and stages the chase once it stands:
//   "Police Chase Preview"   three stars: the officers come from the nearest police area and
//                            the view follows the nearest one
//   "Arrest Preview"         one star and an officer at the player's side: the meter fills
//   "Busted Preview"         the arrest sequence starts at once: the arrest scene, then the
//                            station

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/math/Vector3.h"

namespace PolicePreview {

inline constexpr int kChaseIndex = 80;
inline constexpr int kArrestIndex = 81;
inline constexpr int kBustedIndex = 82;
inline constexpr const char* kChaseName = "Police Chase Preview";
inline constexpr const char* kArrestName = "Arrest Preview";
inline constexpr const char* kBustedName = "Busted Preview";

void Register();

}  // namespace PolicePreview

// Stages one of the previews above; kept across the world's load.
class PoliceStager final : public Behaviour {
public:
    enum class Mode { Chase, Arrest, Busted };
    Mode mode = Mode::Chase;
    float settle = 3.f;  // seconds the world runs first
    bool staged = false;

    static void Declare(Declarations<PoliceStager>&) {}

protected:
    void Update() override;

private:
    void Stage();
    void FollowNearestOfficer();
    float waited = 0.f;
};
