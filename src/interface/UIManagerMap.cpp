#include "interface/UIManager.h"

// The rotating minimap, the island overlay on it, the waypoint icon and the full map's close.
// World x and z in metres become minimap units at 1.285 per metre; the minimap picture's
// pivot is the world origin, so moving it by −1.285 × the player's position keeps the
// player in the middle.

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "player/PlayerController.h"

namespace {

constexpr float kMiniMapScale = 1.285f;  // minimap units per metre
constexpr float kMiniMapTurnRate = 10.f;
// The minimap zooms out while driving and back in on foot.
constexpr float kDrivingZoom = 0.5f, kDrivingZoomRate = 2.f, kWalkingZoomRate = 3.f;
// Where the island's drawing lands on the minimap picture.
constexpr Vector2 kIslandOnMiniMap{702.8f, -2450.6f};
constexpr Vector3 kIslandOnMiniMapScale{2.99f, 2.99f, 1.f};

}  // namespace

void UIManager::UpdateMiniMap() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p) return;
    // The ragdoll's camera takes over while the player lies as a ragdoll; otherwise the body
    // (the director keeps the body at the driven vehicle, so the map follows vehicles too).
    const Transform* ragdollCam = p->ragdollCam.get();
    const Transform* source =
        ragdollCam && ragdollCam->gameObject()->activeInHierarchy() ? ragdollCam : p->transform();
    const Vector3 pos = source->position();
    const float dt = Time::deltaTime();

    if (RectTransform* map = miniMap.get()) map->SetAnchoredPosition(Vector2(pos.x, pos.z) * -kMiniMapScale);
    if (RectTransform* anchor = miniMapRotAnchor.get()) {
        const Quaternion heading = Quaternion::Euler(0.f, 0.f, source->eulerAngles().y);
        Transform* t = anchor->transform();
        t->SetLocalRotation(Quaternion::Lerp(t->localRotation(), heading, dt * kMiniMapTurnRate));
        const bool driving = gm->InTheCar;
        const Vector3 to = driving ? Vector3(kDrivingZoom, kDrivingZoom, kDrivingZoom) : Vector3::one;
        t->SetLocalScale(Vector3::Lerp(t->localScale(), to, dt * (driving ? kDrivingZoomRate : kWalkingZoomRate)));
    }
}

void UIManager::SpawnIslandonMiniMap(bool spawn) {
    if (!spawn) {
        if (GameObject* overlay = spawnedIslandMap.get()) Destroy(overlay);
        spawnedIslandMap = Ref<GameObject>();
        return;
    }
    // A second arrival of the island keeps the overlay already there rather than stacking
    // an untracked copy.
    if (spawnedIslandMap) return;
    const GameObject* templ = islandMap.get();
    RectTransform* map = miniMap.get();
    if (!templ || !map) return;
    GameObject* overlay = Instantiate(templ, map->transform());
    overlay->SetActive(true);
    if (auto* rt = overlay->GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition(kIslandOnMiniMap);
        overlay->transform()->SetLocalScale(kIslandOnMiniMapScale);
    }
    spawnedIslandMap = overlay;
}

void UIManager::RemoveMarker() {
    if (GameManager* gm = GameManager::Instance()) gm->ActivateMarker(false);
    if (RectTransform* m = marker.get()) m->gameObject()->SetActive(false);
}

void UIManager::OnMapZoomed() {
    RectTransform* picture = mapImage.get();
    const Slider* zoom = mapZSlider.get();
    if (picture && zoom) picture->transform()->SetLocalScale(Vector3::one * zoom->value());
}

void UIManager::CloseMap() {
    if (GameObject* m = Map.get()) m->SetActive(false);
    if (RectTransform* picture = mapImage.get(); picture && picture->transform()->childCount() > 1) {
        Destroy(picture->transform()->GetChild(1)->gameObject());
    }
    for (const Ref<Transform>& icon : mapPoliceLocations) {
        if (Transform* t = icon.get()) Destroy(t->gameObject());
    }
    mapPoliceLocations.clear();
    Time::SetTimeScale(1.f);
}
