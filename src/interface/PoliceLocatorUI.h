#pragma once

// Keeps a police car's icon on the minimap: within 150 m of the player the icon sits at the
// car's place (1.285 map units a metre) turned with its heading; farther off it keeps its last
// place. Added to each police car by its driver; the icon goes with the car.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PoliceLocatorUI final : public Behaviour {
public:
    static constexpr float kShowDistance = 150.f;  // metres from the player
    static constexpr float kMiniMapScale = 1.285f;  // minimap units per metre

    Ref<Transform> uiCar;  // the car's icon on the minimap

protected:
    void LateUpdate() override;
    void OnDestroy() override;
};
