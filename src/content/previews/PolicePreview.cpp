/*
 * Registers three scenes that load the world and stage a police chase, an arrest or the busted
 * sequence. A stager kept across the load waits for the managers and the player, lets the world
 * run for a few seconds, then stages its mode once. From then on it restores the hero's health
 * every frame and, in the chase, turns the view to the nearest active officer.
 */
#include "content/previews/PolicePreview.h"

#include <cmath>
#include <limits>

#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"

void PoliceStager::Update() {
    GameManager* gm = GameManager::Instance();
    AIManager* police = AIManager::Instance();
    if (!gm || !police || !gm->player) return;
    if (staged) {
        // A preview is about the chase: the hero never falls to the officers' blows.
        gm->player->health = 100;
        if (mode == Mode::Chase) FollowNearestOfficer();
        return;
    }
    // Time counts only once the managers and player exist, so the load itself does not use up the
    // settle period.
    waited += Time::deltaTime();
    if (waited < settle) return;
    staged = true;
    Stage();
}

// Relies on Update having checked the managers and the player in the same frame, since none of
// them is tested again here.
void PoliceStager::Stage() {
    GameManager* gm = GameManager::Instance();
    AIManager* police = AIManager::Instance();
    PlayerController* p = gm->player.get();
    switch (mode) {
    case Mode::Chase:
        // Three crimes' worth of stars, each with its wave.
        for (int k = 0; k < 3; ++k) gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
        police->OptimizePolice();
        break;
    case Mode::Arrest:
    case Mode::Busted: {
        gm->WantedLevelUp(1);
        // The first officer stands a few steps ahead of the player, shown.
        const Vector3 ahead = p->transform()->position() + p->transform()->forward() * 5.f + Vector3(1.5f, -1.f, 0.f);
        // Takes the first reference that still resolves and stops; with none, nobody is moved. For
        // a player at (0, 1, 0) facing +z, ahead is (1.5, 0, 5): the 5 follows his facing, the
        // other offsets follow the world axes.
        for (const Ref<Transform>& ref : police->alivePolice) {
            if (Transform* t = ref.get()) {
                t->SetPosition(ahead);
                t->gameObject()->SetActive(true);
                break;
            }
        }
        if (mode == Mode::Busted) {
            // Set before the coroutine starts, so GotBusted runs with the flag already up.
            gm->busted = true;
            gm->StartCoroutine("GotBusted");
        }
        break;
    }
    }
    Debug::LogF("police preview staged at frame ", Time::frameCount(), " with ", police->alivePolice.size(), " officers");
}

void PoliceStager::FollowNearestOfficer() {
    GameManager* gm = GameManager::Instance();
    AIManager* police = AIManager::Instance();
    const PlayerController* p = gm->player.get();
    const Shooter* s = gm->shooter.get();
    if (!p || !s || !s->look) return;
    const Transform* nearest = nullptr;
    // Starting from infinity lets the first active officer win whatever the distance; on a tie the
    // earlier one stays.
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<Transform>& ref : police->alivePolice) {
        const Transform* t = ref.get();
        if (!t || !t->gameObject()->activeSelf()) continue;
        const float d = Vector3::Distance(t->position(), p->transform()->position());
        if (d < best) {
            best = d;
            nearest = t;
        }
    }
    // With no active officer the view is left as it was.
    if (!nearest) return;
    const Vector3 d = nearest->position() - p->transform()->position();
    // Yaw is measured from +z toward +x, so an officer at offset (3, 0, 3) gives 45 degrees. The
    // factor turns radians into degrees.
    s->look->SetPitchYaw(4.f, std::atan2(d.x, d.z) * 57.29578f);
}

namespace PolicePreview {
namespace {

void Build(PoliceStager::Mode mode) {
    GameObject* go = GameObject::Create("Police Stager");
    go->AddComponent<PoliceStager>([mode](PoliceStager& s) { s.mode = mode; });
    // Without this the stager would go with the scene it was created in, before Update could stage
    // anything.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kChaseIndex, kChaseName, [] { Build(PoliceStager::Mode::Chase); });
    SceneManager::RegisterScene(kArrestIndex, kArrestName, [] { Build(PoliceStager::Mode::Arrest); });
    SceneManager::RegisterScene(kBustedIndex, kBustedName, [] { Build(PoliceStager::Mode::Busted); });
}

}  // namespace PolicePreview
