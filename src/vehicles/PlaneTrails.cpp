/*
 * Writes one speed ratio to both trails each frame.
 */
#include "vehicles/PlaneTrails.h"

#include "engine/core/Declarations.h"
#include "engine/render/TrailRenderer.h"
#include "vehicles/EasyAirplaneControls.h"

void PlaneTrails::Declare(Declarations<PlaneTrails>& d) { (void)d; }

void PlaneTrails::Update() {
    const EasyAirplaneControls* p = planeMovement.get();
    if (!p || p->maxSpeed <= 0.f) return;
    // The check above keeps this from dividing by zero. The ratio is not capped, so flying past
    // maxSpeed gives a width over 1.
    const float width = p->currentSpeed / p->maxSpeed;
    if (TrailRenderer* t = trail1.get()) t->startWidth = width;
    if (TrailRenderer* t = trail2.get()) t->startWidth = width;
}
