/*
 * Arranges a view of the city's traffic or of parked police cars around the player. Both
 * registered scenes go through Build and differ only in the flag it gives the TrafficStager, which
 * survives the load of the world. Update holds the player at a fixed spot while the city settles,
 * stages the chosen view in a single frame and from then on only tops up his health.
 */
#include "content/previews/TrafficPreview.h"

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"

namespace {

// On the avenue's east pavement just south of the crossing two loops turn through, looking
// across it; the police cars stand further up the avenue.
constexpr Vector3 kStandAt{10.f, 1.2f, -290.f};
// Degrees. This yaw remains only when no ordinary car is found, since the traffic view works out
// its own and the police view uses the pair below.
constexpr float kLookPitch = 7.f, kLookYaw = -35.f;
constexpr Vector3 kPoliceStandAt{9.f, 1.2f, -262.f};
constexpr float kPoliceLookPitch = 12.f, kPoliceLookYaw = -22.f;

}  // namespace

void TrafficStager::Update() {
    GameManager* gm = GameManager::Instance();
    AIManager* crowd = AIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !crowd) return;
    if (staged) {
        // Topped up each frame, so passing cars or the police do not wear the hero down while the
        // view is being watched.
        p->health = 100;
        return;
    }
    waited_ += Time::deltaTime();
    const Vector3 at = police ? kPoliceStandAt : kStandAt;
    if (waited_ < settle) {
        p->transform()->SetPosition(at);
        return;
    }
    // Set before the view is chosen, so the early returns below also count as staged and the
    // search for a car is not repeated.
    staged = true;
    p->transform()->SetPosition(at);
    if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(kLookPitch, kLookYaw);
    if (!police) {
        // Stand on the pavement a little ahead of the nearest car coming along, facing it.
        FollowAI* nearest = nullptr;
        float best = 1e9f;
        for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) {
            if (ai->IsPolice()) continue;
            const float d = Vector3::Distance(ai->transform()->position(), at);
            if (d < best) {
                best = d;
                nearest = ai;
            }
        }
        if (!nearest) return;
        const Transform* car = nearest->transform();
        Vector3 ahead = car->forward();
        ahead.y = 0.f;
        ahead = ahead.normalized();
        // A quarter turn of the flat heading gives the car's right: heading (0, 0, 1) gives (1, 0,
        // 0). The hero lands 16 ahead of the car and 6.5 to that side.
        const Vector3 right(ahead.z, 0.f, -ahead.x);
        p->transform()->SetPosition(car->position() + ahead * 16.f + right * 6.5f + Vector3(0.f, 0.8f, 0.f));
        // Negating both parts turns the view against the car's heading before the 18 degree
        // offset. For a car heading along (1, 0, 0), atan2 gives -90 and the yaw becomes -108.
        const float yaw = std::atan2(-ahead.x, -ahead.z) * Mathf::Rad2Deg - 18.f;
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(kLookPitch, yaw);
        return;
    }
    if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(kPoliceLookPitch, kPoliceLookYaw);
    for (int k = 0; k < 3; ++k) {
        // The level is read again in each round because the call can raise it, and the strikes
        // passed are those listed for the level reached so far.
        gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
    }
    // Two cars out on the avenue ahead, across both lanes, nose toward the hero.
    int n = 0;
    for (const Ref<FollowAI>& ref : crowd->popoCars) {
        FollowAI* ai = ref.get();
        if (!ai || n >= 2) continue;
        // The first car stands at z -247 and the second at -240, which is 15 and 22 up the avenue
        // from the hero at -262.
        ai->transform()->SetPositionAndRotation(Vector3(n == 0 ? 3.2f : -2.2f, 1.f, -247.f + 7.f * n),
                                                Quaternion::Euler(0.f, n == 0 ? 205.f : 150.f, 0.f));
        ai->gameObject()->SetActive(true);
        ai->target = {};  // parked for the picture
        // Only the driving component is disabled; the object stays active, so the car is still
        // drawn but no longer steers itself.
        ai->SetEnabled(false);
        if (GameObject* lights = ai->flashyLights.get()) lights->SetActive(true);
        ++n;
    }
    // The count can be below two when the crowd holds fewer living police cars.
    Debug::LogF("traffic preview staged at frame ", Time::frameCount(), " with ", n, " police cars");
}

namespace TrafficPreview {
namespace {

void Build(bool police) {
    GameObject* go = GameObject::Create("Traffic Stager");
    go->AddComponent<TrafficStager>([police](TrafficStager& s) { s.police = police; });
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kTrafficIndex, kTrafficName, [] { Build(false); });
    SceneManager::RegisterScene(kPoliceIndex, kPoliceName, [] { Build(true); });
}

}  // namespace TrafficPreview
