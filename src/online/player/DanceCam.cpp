/*
 * Places the camera in LateUpdate from its parent's pose, so it must be a child of the player.
 */
#include "online/player/DanceCam.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

void DanceCam::LateUpdate() {
    const Transform* player = transform()->parent();
    if (!player) return;
    const Vector3 p = player->position();
    const Vector3 up = player->up();
    const Vector3 wanted = p - player->forward() * offset.z + up * offset.y;
    // The line starts at camera height, so low obstacles don't shorten it.
    const Vector3 from = p + up * offset.y;
    if (const auto hit = Physics::Linecast(from, wanted)) {
        transform()->SetPosition(hit->point);
    } else {
        transform()->SetPosition(wanted);
    }
}
