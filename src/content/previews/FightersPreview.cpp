/*
 * Builds two scenes of fighters: a still line-up and a staged gang charge. The line-up runs from a
 * table whose rows give a maker, an animator state, a time within it, a heading and whether the
 * pistol shows; each figure is made, placed, has its behaviour switched off and is then posed. The
 * charge leaves a stager object to do its work after the world has loaded.
 */
#include "content/previews/FightersPreview.h"

#include <string_view>

#include "content/characters/CharacterLineup.h"
#include "content/population/CombatAnimator.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "content/previews/GangChargeStager.h"
#include "content/world/WorldScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "population/ManAI.h"

namespace FightersPreview {
namespace {

// One figure of the line-up. It holds a maker rather than an object, so two rows can share one:
// Zombie is called twice and gives two separate figures, one attacking and one running.
struct Pose {
    GameObject* (*make)();
    const char* state;
    float time;  // normalised
    float yaw;   // 180 faces the camera
    bool gun;    // shows the pistol
};

GameObject* BatonOfficer() { return Hostiles::MakeOfficer(false, false); }
GameObject* GunOfficer() { return Hostiles::MakeOfficer(false, true); }
GameObject* Heavy() { return Hostiles::MakeOfficer(true, true); }
GameObject* Zombie() { return Hostiles::MakeZombie(false); }
GameObject* ZombieGun() { return Hostiles::MakeZombie(true); }
GameObject* Gangster() { return Object::Instantiate(*Hostiles::Gangster()); }

}  // namespace

void BuildLineup() {
    CharacterLineup::BuildStage({0.f, 1.4f, -7.2f}, {0.f, 1.f, 0.f});

    const Pose poses[] = {
        {&BatonOfficer, "Melee", 0.3f, 215.f, false}, {&GunOfficer, "Aim", 0.22f, 235.f, true},
        {&Heavy, "Aim", 0.62f, 160.f, true},          {&Zombie, "Attack", 0.5f, 180.f, false},
        {&ZombieGun, "Melee", 0.38f, 145.f, false},    {&Zombie, "Run", 0.3f, 215.f, false},
        {&Gangster, "Melee", 0.38f, 150.f, false},     {&Gangster, "Rest", 0.2f, 190.f, false},
    };
    const int n = static_cast<int>(std::size(poses));
    for (int i = 0; i < n; ++i) {
        GameObject* who = poses[i].make();
        // Centres the row on x = 0 whatever its length. With 8 figures the first stands at 3.5 ×
        // 1.15 = 4.025 and the last at -4.025.
        who->transform()->SetPosition({(static_cast<float>(n - 1) * 0.5f - static_cast<float>(i)) * 1.15f, 0.f, 0.f});
        who->transform()->SetEulerAngles({0.f, poses[i].yaw, 0.f});
        // Held in one clip: the behaviour and its graph switch stay out of it.
        if (auto* k = who->GetComponent<CombatAnimator>()) k->SetEnabled(false);
        ManAI* m = who->GetComponent<ManAI>();
        if (m) {
            m->SetEnabled(false);
            if (GameObject* g = m->pistol.get()) g->SetActive(poses[i].gun);
        }
        Animator* a = who->GetComponent<Animator>();
        const std::string_view state = poses[i].state;
        // The parameters are set to agree with the state before it is played: a speed of 6 for
        // Run, Hit_1 for Melee, Stand for Aim. Attack and Rest leave them at zero and false. The
        // animator is used unchecked, so a new row's maker must return a figure that has one.
        a->SetFloat("Speed", state == "Run" ? 6.f : 0.f);
        a->SetBool("Hit_1", state == "Melee");
        a->SetBool("Stand", state == "Aim");
        a->Play(poses[i].state, 0, poses[i].time);
    }
}

void BuildCharge() {
    GameObject* go = GameObject::Create("Gang Charge Stager");
    go->AddComponent<GangChargeStager>();
    // The stager waits for the world's player and gang, so it must outlive the load on the next
    // line.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

void Register() {
    SceneManager::RegisterScene(kLineupIndex, kLineupName, &BuildLineup);
    SceneManager::RegisterScene(kChargeIndex, kChargeName, &BuildCharge);
}

}  // namespace FightersPreview
