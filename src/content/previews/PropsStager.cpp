/*
 * Waits until the world has a player and has run for the settling time, then stages either the
 * sleep scene or the zombie mode, once.
 */
#include "content/previews/PropsStager.h"

#include <cmath>

#include "content/director/WorldProps.h"
#include "director/GameManager.h"
#include "director/Interactable.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"

void PropsStager::Declare(Declarations<PropsStager>&) {}

void PropsStager::Update() {
    if (staged) return;
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p) return;
    // The clock starts with the first frame that has a player, so slow loading does not eat into
    // the settling time.
    waited += Time::deltaTime();
    if (waited < settle) return;
    staged = true;
    if (sleep) {
        p->transform()->SetPosition(GameManager::kFirstBed);
        gm->StartCoroutine("StartSleepScene");
        Debug::LogF("sleep staged at frame ", Time::frameCount());
        return;
    }
    // Down the path from the nearest zombie spawn point, looking up it at the horde.
    Transform* spawn = gm->zombiePoints.empty() ? nullptr : gm->zombiePoints.front().get();
    // For the look, the horde comes from that point only (the others are across the map).
    if (spawn) gm->zombiePoints = {spawn};
    // With no spawn point the lever's own place serves as the reference.
    const Vector3 from = spawn ? spawn->position() : WorldProps::kLeverAt;
    p->transform()->SetPosition(from + Vector3(-6.f, 0.f, -24.f));
    if (gm->shooter) gm->shooter->SwitchWeaponDirectly(3);
    if (const Shooter* s = gm->shooter.get(); s && s->look) {
        // The player stands at (-6, -24) from the point in x and z, so the way back is (6, 24), a
        // yaw of about 14 degrees.
        s->look->SetPitchYaw(3.f, std::atan2(6.f, 24.f) * 57.29578f);
    }
    for (Interactable* i : Object::FindObjectsOfType<Interactable>()) {
        if (i->zombieSwitch) i->Interact(i->transform()->position());
    }
    Debug::LogF("zombie mode staged at frame ", Time::frameCount());
}
