/*
 * Places and turns a minimap icon from the car's world position late in each frame, and destroys
 * the icon along with this component.
 */
#include "interface/PoliceLocatorUI.h"

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

void PoliceLocatorUI::LateUpdate() {
    Transform* icon = uiCar.get();
    const GameManager* gm = GameManager::Instance();
    if (!icon || !gm) return;
    const Vector3 pos = transform()->position();
    if (gm->DistanceFromPlayer(pos) >= kShowDistance) return;
    // World z becomes map y: a car at x 100, z 40 is drawn at (128.5, 51.4).
    icon->SetLocalPosition(Vector3(pos.x * kMiniMapScale, pos.z * kMiniMapScale, 0.f));
    icon->SetLocalRotation(Quaternion::Euler(0.f, 0.f, -transform()->eulerAngles().y));
}

void PoliceLocatorUI::OnDestroy() {
    if (Transform* icon = uiCar.get()) Destroy(icon->gameObject());
}
