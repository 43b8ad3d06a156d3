#include "online/interface/UI_EnemyDirection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"

void UI_EnemyDirection::Declare(Declarations<UI_EnemyDirection>& d) {
    d.Method("Disable", &UI_EnemyDirection::Disable);
}

void UI_EnemyDirection::OnEnable() {
    CancelInvoke(&UI_EnemyDirection::Disable);
    Invoke(&UI_EnemyDirection::Disable, kShownSeconds);
}

void UI_EnemyDirection::Disable() { gameObject()->SetActive(false); }

float UI_EnemyDirection::AngleTo(Vector3 target, Vector3 playerPos, Vector3 playerForward) {
    // On the ground plane: the arrow turns in the HUD's plane, so an attacker above or below
    // must not tilt it sideways.
    Vector3 d = target - playerPos;
    d.y = 0.f;
    playerForward.y = 0.f;
    return Vector3::SignedAngle(d, playerForward, Vector3::up);
}

void UI_EnemyDirection::Update() {
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    if (!me) return;
    const Transform* t = me->transform();
    transform()->SetLocalEulerAngles({0.f, 0.f, AngleTo(target, t->position(), t->forward())});
}
