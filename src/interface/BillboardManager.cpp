/*
 * Each update turns the billboards within range towards the player's current position, skipping
 * those whose object is gone. Without a director or a player it changes nothing.
 */
#include "interface/BillboardManager.h"

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player/PlayerController.h"

void BillboardManager::Declare(Declarations<BillboardManager>& d) {
    d.Method("UpdateBillBoard", &BillboardManager::UpdateBillBoard);
}

void BillboardManager::UpdateBillBoard() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* player = gm ? gm->player.get() : nullptr;
    if (!player) return;
    const Vector3 at = player->transform()->position();
    for (const Ref<GameObject>& board : billboards) {
        GameObject* b = board.get();
        if (!b) continue;
        Transform* t = b->transform();
        if (Vector3::Distance(at, t->position()) >= static_cast<float>(billboardDistance)) continue;
        t->LookAt(at);
        // LookAt also tilts the board when the heights differ; keeping only the yaw stands it
        // upright again.
        t->SetEulerAngles({0.f, t->eulerAngles().y, 0.f});
    }
}
