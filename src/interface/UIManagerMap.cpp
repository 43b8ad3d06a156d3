#include "interface/UIManager.h"

// The full map, the rotating minimap, the island overlay on it and the waypoint. World x and
// z in metres become map units at 0.428 a metre on the full map and 1.285 on the minimap;
// both pictures hang their icons from a holder at the world origin, so a world point (x, z)
// sits at (scale x, scale z) there.

#include <string>

#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "interface/HudActions.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"

namespace {

using HudActions::kFullMapScale;
using HudActions::kOpeningZoom;
using HudActions::kPoliceIconScale;
using HudActions::OnFullMap;
// Where the island's drawing lands on the full map's picture.
constexpr Vector2 kIslandOnFullMap{-71.1f, -638.2599f};
constexpr float kMiniMapScale = 1.285f;  // minimap units per metre
constexpr float kMiniMapTurnRate = 10.f;
// The minimap zooms out while driving and back in on foot.
constexpr float kDrivingZoom = 0.5f, kDrivingZoomRate = 2.f, kWalkingZoomRate = 3.f;
// Where the island's drawing lands on the minimap picture.
constexpr Vector2 kIslandOnMiniMap{702.8f, -2450.6f};
constexpr Vector3 kIslandOnMiniMapScale{2.99f, 2.99f, 1.f};

std::string Format(const char* what, float a, float b, float c) {
    return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ")";
}

}  // namespace

// --- The full map ---------------------------------------------------------------------------

void UIManager::OpenMap(bool open) {
    if (!open) {
        CloseMap();
        return;
    }
    // Opening an open map starts it afresh rather than stacking a second overlay and set of icons.
    if (const GameObject* m = Map.get(); m && m->activeSelf()) DropMapExtras();
    if (GameObject* m = Map.get()) m->SetActive(true);
    LocatePlayerOnMap();

    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    RectTransform* me = mapPlayerPos.get();
    if (p && me) {
        me->SetAnchoredPosition(OnFullMap(p->transform()->position()));
        me->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, -p->transform()->eulerAngles().y));
    }

    RectTransform* picture = mapImage.get();
    if (const GameObject* templ = islandMap.get(); templ && picture) {
        GameObject* overlay = Instantiate(templ, picture->transform());
        overlay->SetActive(true);
        if (auto* rt = overlay->GetComponent<RectTransform>()) rt->SetAnchoredPosition(kIslandOnFullMap);
        overlay->transform()->SetLocalScale(Vector3::one);
        overlay->transform()->SetSiblingIndex(1);
    }

    // The police as they stand now: the cars first, then the officers on foot. The icons do
    // not move while the map is open (the world stands still).
    mapPoliceLocations.clear();
    const AIManager* ai = AIManager::Instance();
    Transform* holder = me ? me->transform()->parent() : nullptr;
    if (ai && holder) {
        const int cars = static_cast<int>(ai->popoCars.size());
        const int n = cars + ai->AlivePolice;
        for (int i = 0; i < n; ++i) {
            const bool car = i < cars;
            const GameObject* templ = car ? popoCarLocator.get() : policeLocater.get();
            const Transform* who = nullptr;
            if (car) {
                if (const FollowAI* f = ai->popoCars[static_cast<std::size_t>(i)].get()) who = f->transform();
            } else if (const std::size_t k = static_cast<std::size_t>(i - cars); k < ai->alivePolice.size()) {
                who = ai->alivePolice[k].get();
            }
            if (!templ || !who) continue;
            GameObject* icon = Instantiate(templ, holder);
            icon->SetActive(true);
            const Vector3 at = who->position();
            icon->transform()->SetLocalPosition({kFullMapScale * at.x, kFullMapScale * at.z, 0.f});
            icon->transform()->SetLocalRotation(car ? Quaternion::Euler(0.f, 0.f, -who->eulerAngles().y)
                                                    : Quaternion::identity);
            icon->transform()->SetLocalScale(Vector3::one * kPoliceIconScale);
            mapPoliceLocations.push_back(icon->transform());
        }
    }
    Time::SetTimeScale(0.f);
}

void UIManager::LocatePlayerOnMap() {
    RectTransform* picture = mapImage.get();
    if (!picture) return;
    picture->transform()->SetLocalScale(Vector3::one * kOpeningZoom);
    if (Slider* zoom = mapZSlider.get()) zoom->SetValue(kOpeningZoom);
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p) return;
    picture->SetAnchoredPosition(HudActions::MapPictureAt(p->transform()->position()));
}

void UIManager::PlaceMarkerOnWorld(Vector2 markerCanvasPos) {
    RectTransform* icon = marker.get();
    if (!icon) return;
    // The HUD canvas is a screen overlay: world units there are screen pixels, so this puts
    // the icon under the finger; its place on the picture gives the world point.
    icon->gameObject()->SetActive(true);
    icon->transform()->SetPosition({markerCanvasPos.x, markerCanvasPos.y, 0.f});
    Debug::Log(Format("Marker on screen", markerCanvasPos.x, markerCanvasPos.y, 0.f));
    const Vector2 a = icon->anchoredPosition();
    const Vector3 world(a.x / kFullMapScale, 0.f, a.y / kFullMapScale);
    Debug::Log(Format("Marker in world", world.x, world.y, world.z));
    if (GameManager* gm = GameManager::Instance()) {
        if (Transform* w = gm->worldMarker.get()) w->SetPosition(world);
        gm->ActivateMarker(true);
    }
}

void UIManager::PlaceMarkerOnWorld(Vector3 position) {
    if (GameManager* gm = GameManager::Instance()) {
        if (Transform* w = gm->worldMarker.get()) w->SetPosition(position);
        gm->ActivateMarker(true);
    }
    RectTransform* icon = marker.get();
    if (!icon) return;
    const Vector2 a = OnFullMap(position);
    icon->SetAnchoredPosition(a);
    Debug::Log(Format("Marker in world", position.x, position.y, position.z));
    Debug::Log(Format("Marker on map", a.x, a.y, 0.f));
    icon->gameObject()->SetActive(true);
}

// --- The minimap ----------------------------------------------------------------------------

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
        // Once turned and zoomed to where it is going the map stays as it is: the same bits are
        // not written again, so the thousand pieces of its drawing keep their matrices and quads.
        Transform* t = anchor->transform();
        TransformWrites::SetLocalRotation(*t, Quaternion::Lerp(t->localRotation(), heading, dt * kMiniMapTurnRate));
        const bool driving = gm->InTheCar;
        const Vector3 to = driving ? Vector3(kDrivingZoom, kDrivingZoom, kDrivingZoom) : Vector3::one;
        TransformWrites::SetLocalScale(*t, Vector3::Lerp(t->localScale(), to, dt * (driving ? kDrivingZoomRate : kWalkingZoomRate)));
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
    if (!picture || !zoom) return;
    // Zooming keeps the spot at the panel's centre (the picture's anchor) where it is, so the
    // map does not slide away as it grows or shrinks.
    const float was = picture->transform()->localScale().x, now = zoom->value();
    if (was > 0.f) picture->SetAnchoredPosition(picture->anchoredPosition() * (now / was));
    picture->transform()->SetLocalScale(Vector3::one * now);
}

void UIManager::CloseMap() {
    if (GameObject* m = Map.get()) m->SetActive(false);
    DropMapExtras();
    Time::SetTimeScale(1.f);
}

void UIManager::DropMapExtras() {
    // The overlay sits second on the picture; the holder of the icons is never taken for it
    // (a close without an open has no overlay to drop).
    RectTransform* picture = mapImage.get();
    const GameObject* templ = islandMap.get();
    if (picture && templ && picture->transform()->childCount() > 1) {
        GameObject* second = picture->transform()->GetChild(1)->gameObject();
        if (second->name() == templ->name() + "(Clone)") DestroyImmediate(second);
    }
    for (const Ref<Transform>& icon : mapPoliceLocations) {
        if (Transform* t = icon.get()) Destroy(t->gameObject());
    }
    mapPoliceLocations.clear();
}
