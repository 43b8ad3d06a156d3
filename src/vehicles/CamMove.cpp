/*
 * Turns first and then moves, so the move follows the new heading; at a 0.02 s physics step a full
 * axis gives 1.2 degrees and 0.1 m a frame.
 */
#include "vehicles/CamMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void CamMove::Update() {
    const float step = Time::fixedDeltaTime();
    Transform* t = transform();
    t->Rotate(Vector3::up, Input::GetAxis("Horizontal") * kTurnRate * step, Space::Self);
    t->Translate(Vector3::forward * (Input::GetAxis("Vertical") * kMoveRate * step), Space::Self);
}
