#include "content/online/maps/ParkourPreview.h"

#include "content/common/GradientSky.h"
#include "content/online/MatchEffects.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchWorld.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "content/world/PosedCamera.h"
#include "content/world/WorldScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"

namespace ParkourPreview {
namespace {

constexpr int kMap = 2;
// Beside the fence run south of the yard, where the blast goes off (map-local).
constexpr Vector3 kBlastAt{-31.f, 0.4f, -35.2f};

// The yard, the waiting area moved and the podium placed as the director does on this map.
void Yard(CameraPose fallback) {
    MatchScene::Sky();
    MatchEffects::Build();
    const MatchWorld::Built w = MatchWorld::Build();
    Object::Instantiate(*w.mapPrefabs[kMap], Vector3::zero, Quaternion::identity);
    if (!w.waitSpawnPoints.empty() && w.waitSpawnPoints.front()) {
        Transform* area = w.waitSpawnPoints.front()->root();
        area->SetPosition(area->position() + MPGameManager::WaitingAreaShift(kMap));
    }
    if (GameObject* podium = w.podium) {
        const auto place = MPGameManager::PodiumPlaceFor(kMap);
        podium->transform()->SetPositionAndRotation(place.position, Quaternion::Euler(place.euler));
        if (Transform* cam = podium->transform()->Find("Podium Camera")) cam->gameObject()->SetActive(false);
        podium->SetActive(true);
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::Skybox;
        c.farClipPlane = 1200.f;
    });
    const CameraPose pose = WorldScene::AskedCameraPose().value_or(fallback);
    cam->AddComponent<PosedCamera>([&](PosedCamera& c) { c.pose = pose; });
}

// One second in, a grenade goes off by the fence; the panel it stands by breaks.
class BlastStager final : public Behaviour {
public:
    float at = 1.f;  // seconds

protected:
    void Update() override {
        if (done_ || Time::time() < at) return;
        done_ = true;
        MPFxManager* fx = MPFxManager::Instance();
        if (!fx) return;
        const Vector3 pos = ParkourPlayGround::kCentre + kBlastAt;
        fx->PlayExplosionPs(pos);
        for (Collider* c : Physics::OverlapSphere(pos, 2.f)) {
            if (c->gameObject()->tag() != "Fence") continue;
            Transform* fence = c->transform()->parent();
            fx->PlayFencePs(c->transform()->position(), c->transform()->eulerAngles());
            if (fence) fence->gameObject()->SetActive(false);
            break;
        }
    }

private:
    bool done_ = false;
};

// From one second in, a burst of fire hits the wall ahead of the camera (a spark a shot,
// ten shots a second) and a player in between is hit every half second.
class HitStager final : public Behaviour {
public:
    float at = 1.f;  // seconds

protected:
    void Update() override {
        MPFxManager* fx = MPFxManager::Instance();
        Camera* cam = Camera::main();
        if (!fx || !cam || Time::time() < at) return;
        fx->showblood = true;  // no player settings in a preview
        const Transform* t = cam->transform();
        if (Time::time() >= nextShot_) {
            nextShot_ = Time::time() + 0.1f;
            const Vector3 jitter(Random::Range(-0.4f, 0.4f), Random::Range(-0.3f, 0.3f), 0.f);
            const Vector3 dir = (t->forward() + t->rotation() * jitter * 0.1f).normalized();
            if (auto hit = Physics::Raycast(t->position(), dir, 40.f)) fx->PlayHit(hit->point);
        }
        if (Time::time() >= nextBlood_) {
            nextBlood_ = Time::time() + 0.5f;
            fx->PlayBloodPs(t->position() + t->forward() * 3.5f + t->right() * 0.8f - Vector3(0.f, 0.3f, 0.f));
        }
    }

private:
    float nextShot_ = 0.f, nextBlood_ = 0.f;
};

CameraPose SpawnView() {
    // The first open spawn point (on the workshop's roof), eye height, looking east.
    return {ParkourPlayGround::kCentre + Vector3(-30.f, 5.5f + 1.7f, 0.f), 6.f, 90.f};
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kYardIndex, kYardName, [] { Yard(SpawnView()); });
    SceneManager::RegisterScene(kBlastIndex, kBlastName, [] {
        Yard({ParkourPlayGround::kCentre + Vector3(-36.f, 2.4f, -27.f), 8.f, 149.f});
        GameObject::Create("Blast Stager")->AddComponent<BlastStager>();
    });
    SceneManager::RegisterScene(kHitsIndex, kHitsName, [] {
        // In the west base's lane, looking at the base building's wall.
        Yard({ParkourPlayGround::kCentre + Vector3(-37.f, 1.7f, -4.5f), 4.f, 290.f});
        GameObject::Create("Hit Stager")->AddComponent<HitStager>();
    });
}

}  // namespace ParkourPreview
