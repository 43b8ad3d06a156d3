/*
 * Takes the parked plane's spot and the ground collider from the same runway constants, so wheels
 * and ground agree in height.
 */
#include "content/vehicles/Airfield.h"

#include "content/vehicles/Aeroplane.h"
#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace Airfield {

using namespace WorldLayout;

Vector3 ParkedPlaneSpot() { return {kRunwayX0 + 40.f, kRunwayTop, kRunwayZ}; }

GameObject* Build() { return Aeroplane::Build(ParkedPlaneSpot(), kParkedHeading); }

void RunwayGround() {
    GameObject* strip = GameObject::Create("Runway Ground");
    strip->SetTag("Ground");
    const float length = kRunwayX1 - kRunwayX0;
    // The box is 1 thick, so centring it 0.5 lower puts its upper face exactly at kRunwayTop.
    strip->transform()->SetPosition({(kRunwayX0 + kRunwayX1) * 0.5f, kRunwayTop - 0.5f, kRunwayZ});
    strip->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize({length, 1.f, kRunwayHalfWidth * 2.f}); });
}

}  // namespace Airfield
