#include "content/previews/TrafficPreview.h"

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"

namespace {

// On the avenue's east pavement south of the start's crossing, looking up the avenue.
constexpr Vector3 kStandAt{9.f, 1.2f, -262.f};
constexpr float kLookPitch = 6.f, kLookYaw = -8.f;

}  // namespace

void TrafficStager::Update() {
    GameManager* gm = GameManager::Instance();
    AIManager* crowd = AIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !crowd) return;
    if (staged) {
        p->health = 100;
        return;
    }
    waited_ += Time::deltaTime();
    if (waited_ < settle) {
        p->transform()->SetPosition(kStandAt);
        return;
    }
    staged = true;
    p->transform()->SetPosition(kStandAt);
    if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(kLookPitch, kLookYaw);
    if (!police) return;
    for (int k = 0; k < 3; ++k) {
        gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
    }
    // Two cars out on the avenue ahead, across both lanes, nose toward the hero.
    int n = 0;
    for (const Ref<FollowAI>& ref : crowd->popoCars) {
        FollowAI* ai = ref.get();
        if (!ai || n >= 2) continue;
        ai->transform()->SetPositionAndRotation(Vector3(n == 0 ? 2.4f : -2.6f, 1.f, -228.f - 9.f * n),
                                                Quaternion::Euler(0.f, n == 0 ? 195.f : 160.f, 0.f));
        ai->gameObject()->SetActive(true);
        ai->target = {};  // parked for the picture
        ai->SetEnabled(false);
        if (GameObject* lights = ai->flashyLights.get()) lights->SetActive(true);
        ++n;
    }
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
