#pragma once

// What the match's road tests on the bed ask of one client, on that client's thread: its
// director, HUD and own player, its copy of another player by nickname, the street under a
// spot of Noob Town, its player put on such a spot, and its view held on another player's
// chest with the fire button down.

#include <cmath>
#include <string>

#include "content/online/MatchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "player/Look.h"
#include "shared/MapName.h"

namespace match_road {

inline constexpr int kNoobTown = static_cast<int>(MapName::NoobTown);

inline MPGameManager& Director() { return *MPGameManager::Instance(); }
inline MPUIManager& Hud() { return *MPUIManager::Instance(); }
inline MPPlayerController* Mine() { return match_bed::Own<MPPlayerController>(); }
// This client's copy of the player named `nickname` (his own copy on his own client).
inline MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>(true)) {
        if (c->gameObject()->name() == nickname) return c;
    }
    return nullptr;
}
// The street under a town-local spot of Noob Town, in the world.
inline Vector3 Ground(Vector3 local) {
    const Vector3 at = MatchWorld::MapCentre(kNoobTown) + local;
    if (auto hit = Physics::Raycast(at + Vector3(0.f, 5.f, 0.f), Vector3::down, 20.f)) return hit->point;
    return at;
}
// Puts `g`'s own player on the town spot, turned to `yaw`, looking level (from the test's
// thread).
inline void Stand(GameThread& g, Vector3 spot, float yaw) {
    g.Run([spot, yaw] {
        MPPlayerController* me = Mine();
        me->transform()->SetPositionAndRotation(Ground(spot), Quaternion::Euler(0.f, yaw, 0.f));
        me->look->SetPitchYaw(0.f, yaw);
        return 0;
    });
}
// This client's view on the chest of its copy of `target` and the fire button held; false
// when it has no such copy or no shooter.
inline bool AimAt(const std::string& target) {
    MPPlayerController* other = CopyOf(target);
    MPShooter* s = Mine() ? Mine()->GetShooter() : nullptr;
    const Collider* chest = nullptr;
    if (other) {
        for (Collider* c : other->gameObject()->GetComponentsInChildren<Collider>()) {
            if (c->CompareTag("OnlinePlayer")) chest = c;
        }
    }
    if (!chest || !s) return false;
    const Vector3 to = chest->bounds().center + Vector3(0.f, 0.2f, 0.f) - s->transform()->position();
    const float yaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
    const float pitch = -std::asin(to.y / to.magnitude()) * Mathf::Rad2Deg;
    Mine()->look->SetPitchYaw(pitch, yaw);
    Hud().fireButton->pressed = true;
    return true;
}

}  // namespace match_road
