#include "vehicles/PlaneCollider.h"

#include "engine/core/Declarations.h"
#include "engine/physics/Collision.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {
constexpr float kContactGate = 0.2f;  // s
}

void PlaneCollider::Declare(Declarations<PlaneCollider>& d) { d.Method("ResetCheck", &PlaneCollider::ResetCheck); }

void PlaneCollider::Start() { planeController = GetComponentInParent<EasyAirplaneControls>(); }

void PlaneCollider::OnCollisionEnter(const Collision& c) {
    // A parked plane switches its parts off before they start: look the plane up here too.
    if (!planeController) planeController = GetComponentInParent<EasyAirplaneControls>();
    EasyAirplaneControls* plane = planeController.get();
    if (!CanCheckCollsion || !plane || plane->crashed) return;
    plane->CalculateCollsion(c);
    CanCheckCollsion = false;
    Invoke("ResetCheck", kContactGate);
}
