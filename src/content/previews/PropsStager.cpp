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
    waited += Time::deltaTime();
    if (waited < settle) return;
    staged = true;
    if (sleep) {
        p->transform()->SetPosition(GameManager::kFirstBed);
        gm->StartCoroutine("StartSleepScene");
        Debug::LogF("sleep staged at frame ", Time::frameCount());
        return;
    }
    // A few steps back from the lever, looking past it up the avenue the horde comes down.
    const Vector3 at = WorldProps::kLeverAt + Vector3(-2.5f, 0.f, -3.f);
    p->transform()->SetPosition(at);
    if (gm->shooter) gm->shooter->SwitchWeaponDirectly(3);
    if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(2.f, 33.f);
    for (Interactable* i : Object::FindObjectsOfType<Interactable>()) {
        if (i->zombieSwitch) i->Interact(i->transform()->position());
    }
    Debug::LogF("zombie mode staged at frame ", Time::frameCount());
}
