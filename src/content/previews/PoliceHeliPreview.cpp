#include "content/previews/PoliceHeliPreview.h"

#include <cmath>

#include "content/world/PosedCamera.h"
#include "player/Look.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "population/AIManager.h"
#include "population/PoliceHelicopter.h"

void PoliceHeliStager::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->player || !AIManager::Instance()) return;
    gm->player->health = 100;  // the preview is about the helicopter, not the hero's wounds
    waited += Time::deltaTime();
    if (step == 0 && waited >= settle) {
        gm->StartCoroutine("SetWantedLevel_Max");
        step = 1;
    } else if (step == 1 && gm->wantedLevel >= 4) {
        BringHelicopter();
        step = 2;
    } else if (step == 2 && !fromStreet) {
        LookAtHelicopter();
    }
}

void PoliceHeliStager::BringHelicopter() {
    AIManager* police = AIManager::Instance();
    const Transform* me = GameManager::Instance()->player->transform();
    Transform* heli = police->activeHelis.empty() ? nullptr : police->activeHelis.front().get();
    if (!heli) {
        Debug::LogError("police heli preview: no helicopter came at four stars");
        return;
    }
    const Vector3 p = me->position(), fwd = me->forward(), right = me->right();
    // Close in front and to the right, high enough to look up at: the searchlight's pool
    // and the laser come down on the player.
    heli->SetPosition(p + right * 7.f + fwd * 15.f + Vector3::up * 15.f);
    heli->LookAt(p);
    watched = heli;
    if (fromStreet) {
        // Across the street, looking at the player under the helicopter: the beam, the pool of
        // light round him and the laser on him. The gun rides the player's camera: put away.
        if (Shooter* sh = GameManager::Instance()->shooter.get(); sh && sh->CurrentGun) {
            sh->CurrentGun->gameObject()->SetActive(false);
        }
        const Vector3 eye = p - fwd * 16.f + right * 14.f + Vector3::up * 4.f;
        const Vector3 d = (p + right * 3.f + fwd * 5.f + Vector3::up * 7.f) - eye;
        GameObject::Create("Preview Camera")->AddComponent<PosedCamera>([&](PosedCamera& c) {
            c.pose.position = eye;
            c.pose.yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
            c.pose.pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        });
    }
    Debug::LogF("police heli preview staged at frame ", Time::frameCount());
}

void PoliceHeliStager::LookAtHelicopter() {
    GameManager* gm = GameManager::Instance();
    const Transform* heli = watched.get();
    const Shooter* s = gm->shooter.get();
    if (!heli || !s || !s->look) return;
    // The player's own view, turned up toward the helicopter with the ground ahead in frame.
    const Vector3 d = heli->position() - Vector3::up * 7.f - s->look->transform()->position();
    s->look->SetPitchYaw(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg,
                         std::atan2(d.x, d.z) * Mathf::Rad2Deg);
}

namespace PoliceHeliPreview {

void Register() {
    for (bool street : {false, true}) {
        SceneManager::RegisterScene(street ? kStreetIndex : kIndex, street ? kStreetName : kName, [street] {
            GameObject* go = GameObject::Create("Police Heli Stager");
            go->AddComponent<PoliceHeliStager>([street](PoliceHeliStager& s) { s.fromStreet = street; });
            Object::DontDestroyOnLoad(go);
            SceneManager::LoadScene(WorldScene::kName);
        });
    }
}

}  // namespace PoliceHeliPreview
