// The match HUD's full map: opened on the local player with the officers' locators (the
// match's time runs on), zoom and locate, and the waypoint in the world. World x and z in
// metres sit at 0.428 map units a metre among the map's icons.

#include "online/interface/MPUIManager.h"

#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "interface/HudActions.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "population/AIManager.h"

namespace {

using HudActions::kFullMapScale;
using HudActions::OnFullMap;

// Where the island's drawing lands on the minimap picture.
constexpr Vector2 kIslandOnMiniMap{702.8f, -2450.6f};
constexpr Vector3 kIslandOnMiniMapScale{2.99f, 2.99f, 1.f};

std::string Format(const char* what, float a, float b) {
    return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

const Transform* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    return me ? me->transform() : nullptr;
}

}  // namespace

void MPUIManager::OpenMap(bool open) {
    // Opening an open map starts afresh rather than stacking a second set of locators.
    for (const Ref<Transform>& icon : mapPoliceLocations) {
        if (Transform* t = icon.get()) Destroy(t->gameObject());
    }
    mapPoliceLocations.clear();
    if (GameObject* m = Map.get()) m->SetActive(open);
    // The match goes on for everyone else while the map is open, so this client's time runs
    // on too: stopping it would freeze its physics and timers out of step with the room.
    if (!open) return;
    LocatePlayerOnMap();

    const Transform* me = LocalPlayer();
    RectTransform* arrow = mapPlayerPos.get();
    if (me && arrow) {
        arrow->SetAnchoredPosition(OnFullMap(me->position()));
        arrow->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, -me->eulerAngles().y));
    }

    // Officers as they stand now. A match without a crowd manager has no police to show; the
    // police cars keep their places in the list but get no locator (the match has no picture
    // for one).
    const AIManager* ai = AIManager::Instance();
    const GameObject* templ = enemyLocater.get();
    Transform* holder = arrow ? arrow->transform()->parent() : nullptr;
    if (!ai) return;
    const int cars = static_cast<int>(ai->popoCars.size());
    mapPoliceLocations.resize(static_cast<std::size_t>(cars + ai->AlivePolice));
    for (int i = cars; i < static_cast<int>(mapPoliceLocations.size()); ++i) {
        const std::size_t k = static_cast<std::size_t>(i - cars);
        const Transform* officer = k < ai->alivePolice.size() ? ai->alivePolice[k].get() : nullptr;
        if (!officer || !templ || !holder) continue;
        GameObject* icon = Instantiate(templ, holder);
        icon->SetActive(true);
        const Vector2 at = OnFullMap(officer->position());
        icon->transform()->SetLocalPosition({at.x, at.y, 0.f});
        icon->transform()->SetLocalScale(Vector3::one * HudActions::kPoliceIconScale);
        mapPoliceLocations[static_cast<std::size_t>(i)] = icon->transform();
    }
}

void MPUIManager::LocatePlayerOnMap() {
    RectTransform* picture = mapImage.get();
    if (!picture) return;
    picture->transform()->SetLocalScale(Vector3::one * HudActions::kOpeningZoom);
    if (Slider* zoom = mapZSlider.get()) zoom->SetValue(HudActions::kOpeningZoom);
    if (const Transform* me = LocalPlayer()) picture->SetAnchoredPosition(HudActions::MapPictureAt(me->position()));
}

void MPUIManager::OnMapZoomed() {
    RectTransform* picture = mapImage.get();
    const Slider* zoom = mapZSlider.get();
    if (picture && zoom) picture->transform()->SetLocalScale(Vector3::one * zoom->value());
}

void MPUIManager::RemoveMarker() {
    if (MPGameManager* gm = MPGameManager::Instance()) gm->ActivateMarker(false);
    if (RectTransform* m = marker.get()) m->gameObject()->SetActive(false);
}

void MPUIManager::PlaceMarkerOnWorld(Vector2 markerCanvasPos) {
    RectTransform* icon = marker.get();
    if (!icon) return;
    icon->gameObject()->SetActive(true);
    icon->transform()->SetPosition({markerCanvasPos.x, markerCanvasPos.y, 0.f});
    Debug::Log(Format("Marker on screen", markerCanvasPos.x, markerCanvasPos.y));
    const Vector2 a = icon->anchoredPosition();
    const Vector3 world(a.x / kFullMapScale, 0.f, a.y / kFullMapScale);
    Debug::Log(Format("Marker in world", world.x, world.z));
    if (MPGameManager* gm = MPGameManager::Instance()) {
        if (Transform* w = gm->worldMarker.get()) w->SetPosition(world);
        gm->ActivateMarker(true);
    }
}

void MPUIManager::PlaceMarkerOnWorld(Vector3 position) {
    if (MPGameManager* gm = MPGameManager::Instance()) {
        if (Transform* w = gm->worldMarker.get()) w->SetPosition(position);
        gm->ActivateMarker(true);
    }
    Debug::Log(Format("Marker in world", position.x, position.z));
    RectTransform* icon = marker.get();
    if (!icon) return;
    const Vector2 a = OnFullMap(position);
    icon->SetAnchoredPosition(a);
    Debug::Log(Format("Marker on map", a.x, a.y));
    icon->gameObject()->SetActive(true);
}

void MPUIManager::SpawnIslandonMiniMap(bool spawn) {
    if (!spawn) {
        if (GameObject* overlay = spawnedIslandMap.get()) Destroy(overlay);
        spawnedIslandMap = Ref<GameObject>();
        return;
    }
    // The overlay placed is the one the scene holds (the match has no island picture of its own).
    if (GameObject* overlay = spawnedIslandMap.get()) {
        if (auto* rt = overlay->GetComponent<RectTransform>()) rt->SetAnchoredPosition(kIslandOnMiniMap);
        overlay->transform()->SetLocalScale(kIslandOnMiniMapScale);
    }
}
