#include "online/match/MPGameManager.h"

// Where the local player appears, the spectating camera that follows his killer, and the
// camera left behind when his player object goes without a scene load.

#include <algorithm>
#include <optional>

#include "director/Loader.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "online/player/MPPlayerController.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "online/match/SpawnManager.h"

namespace {
constexpr float kEyeHeight = 1.5f;       // the spectating camera's height above the killer, m
constexpr float kFollowSpeed = 10.f;     // position blend per second (modes 0, 1)
constexpr float kTurnSpeed = 5.f;        // rotation blend per second (modes 0, 1)
constexpr float kEyesTurnSpeed = 10.f;   // rotation blend per second (mode 2)
constexpr float kEyesPitchDown = 20.f;   // mode 2 looks this many degrees above the neck's pitch
constexpr int kSpectateModes = 3;

Vector3 Offset(const Transform& t, Vector3 o) {
    return t.position() + t.forward() * o.z + t.up() * o.y + t.right() * o.x;
}

// The first thing on the line from the killer to `to` that is not the killer himself (the
// line starts inside his own body and feet).
std::optional<Vector3> Blocked(const Transform& killer, Vector3 to) {
    const Vector3 from = killer.position();
    const Vector3 d = to - from;
    const float length = d.magnitude();
    if (length <= 0.f) return std::nullopt;
    const Transform* self = killer.root();
    std::optional<RaycastHit> first;
    for (const RaycastHit& h : Physics::RaycastAll(Ray(from, d / length), length)) {
        const Transform* t = h.transform.get();
        if (t && t->root() == self) continue;
        if (!first || h.distance < first->distance) first = h;
    }
    if (!first) return std::nullopt;
    return first->point;
}
}  // namespace

Transform* MPGameManager::GetSpawnPoint() {
    if (gameStarted) {
        SpawnManager* spawner = Spawner.get();
        if (!spawner) {
            Debug::LogError("MPGameManager: no spawn manager in this scene");
            return nullptr;
        }
        return spawner->GetSpawnpoint();
    }
    // Before the round: anywhere in the waiting area, nobody minds company there.
    if (waitSpawnPoints.empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(waitSpawnPoints.size()));
    return waitSpawnPoints[static_cast<std::size_t>(i)].get();
}

void MPGameManager::HandleDisconnection(Transform* t) {
    if (const Loader* loader = Loader::Instance(); loader && loader->IsLoading) return;
    const GameObject* camera = disconnectionCamera.get();
    if (!t || !camera) return;
    GameObject* copy = Object::Instantiate(camera, t->position(), t->rotation());
    copy->SetActive(true);
}

void MPGameManager::ChangeSpectateCamera() { deathCamId = (deathCamId + 1) % kSpectateModes; }

void MPGameManager::FollowKiller(float dt) {
    Transform* cam = deathCam.get();
    const Transform* killer = deathCamTarget.get();
    if (!cam || !killer) return;
    if (deathCamId == 2) {
        // Through the killer's eyes: exactly at his neck, looking a little above where it points.
        const Transform* neck = deathcamAvatarNeck.get();
        if (!neck) return;
        cam->SetPosition(Offset(*neck, neckOffset));
        Vector3 e = neck->eulerAngles();
        e.x -= kEyesPitchDown;
        cam->SetRotation(Quaternion::Lerp(cam->rotation(), Quaternion::Euler(e), dt * kEyesTurnSpeed));
        return;
    }
    if (deathCamId < 0 || deathCamId >= static_cast<int>(DeathCamOffsets.size())) return;
    const Vector3 p = Offset(*killer, DeathCamOffsets[static_cast<std::size_t>(deathCamId)]);
    const Vector3 k = killer->position();
    Vector3 desired{p.x, k.y + kEyeHeight, p.z};
    // A wall between him and the camera: stand at the wall, lifted over his head.
    if (auto hit = Blocked(*killer, desired)) desired = {hit->x, k.y + KillCamYPos, hit->z};
    cam->SetPosition(Vector3::Lerp(cam->position(), desired, dt * kFollowSpeed));
    const float facing = deathCamId == 0 ? -1.f : 1.f;  // 0 looks back at him, 1 over his shoulder
    const Quaternion target = Quaternion::LookRotation(killer->forward() * facing);
    cam->SetRotation(Quaternion::Lerp(cam->rotation(), target, dt * kTurnSpeed));
}
