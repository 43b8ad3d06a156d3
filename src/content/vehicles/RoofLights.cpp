/*
 * Shows one half of the light bar and hides the other, by elapsed time.
 */
#include "content/vehicles/RoofLights.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void RoofLights::Update() {
    clock_ += Time::deltaTime();
    // At the default period, 0.6 s gives 2, even, so red.
    const bool redTurn = static_cast<int>(std::floor(clock_ / period)) % 2 == 0;
    if (GameObject* r = red.get(); r && r->activeSelf() != redTurn) r->SetActive(redTurn);
    if (GameObject* b = blue.get(); b && b->activeSelf() == redTurn) b->SetActive(!redTurn);
}
