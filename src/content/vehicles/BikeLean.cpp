/*
 * Feeds steering into roll each physics step: steer 1 gives roll 0.5 by default.
 */
#include "content/vehicles/BikeLean.h"

#include "engine/core/GameObject.h"
#include "vehicles/VehicleParent.h"

void BikeLean::Awake() { vp = gameObject()->GetComponent<VehicleParent>(); }

void BikeLean::FixedUpdate() {
    if (VehicleParent* root = vp.get()) root->SetRoll(root->steerInput * rollFromSteer);
}
