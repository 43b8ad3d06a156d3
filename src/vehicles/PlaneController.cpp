/*
 * Each physics step turns the plane first, then points the velocity along the new nose, then moves
 * the camera, so both follow the pose of this step.
 */
#include "vehicles/PlaneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"

void PlaneController::Start() { rb = gameObject()->GetComponent<Rigidbody>(); }

void PlaneController::FixedUpdate() {
    Transform* me = transform();
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    me->Rotate(Vector3(v * up, 0.f, h * up), Space::Self);

    const Slider* slider = speedSlider.get();
    Rigidbody* body = rb.get();
    // Replaces the whole velocity, so sideways drift is dropped; a slider at 0.5 with speed 20
    // gives 10 m/s.
    if (slider && body && slider->value() > 0.f) body->SetVelocity(me->forward() * (slider->value() * speed));

    if (Transform* c = cam.get()) {
        const Vector3 wanted = me->position() - me->forward() * camDist + Vector3::up * kCamRise;
        // With a deltaTime of 0.02 the blend is 0.4, closing 40% of the gap.
        c->SetPosition(Vector3::Lerp(c->position(), wanted, kCamFollow * Time::deltaTime()));
        c->LookAt(me);
    }
}
