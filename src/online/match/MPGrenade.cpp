/*
 * On a bound copy that another client owns, switches gravity off and makes the body kinematic;
 * other copies keep their physics.
 */
#include "online/match/MPGrenade.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "platform/multiplayer/NetworkView.h"

void MPGrenade::Awake() {
    const NetworkView* view = networkView();
    if (!view || !view->isBound() || view->IsMine()) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}
