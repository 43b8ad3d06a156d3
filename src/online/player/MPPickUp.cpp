#include "online/player/MPPickUp.h"

#include "engine/app/Debug.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/NetworkView.h"

namespace {
// The pick-up never moves and streams nothing: the room server takes no state on it.
const bool kStreamRow = (CallSchema::RegisterGameStream({MPPickUp::kTemplate, 0}), true);
}  // namespace

void MPPickUp::Declare(Declarations<MPPickUp>& d) {
    static_cast<void>(kStreamRow);
    d.Method("Die", &MPPickUp::Die);
}

void MPPickUp::Start() {
    // Every copy counts its own life from its own start: the master's when it makes it, the
    // others' (a late joiner's too) when theirs arrives.
    Invoke(&MPPickUp::Die, lifeTime);
}

void MPPickUp::Die() {
    const NetworkView* view = NetworkView::Of(*this);
    if (!view || !view->isBound()) {
        Debug::LogError("pick-up: " + gameObject()->name() + " is not networked; nobody can remove it");
        return;
    }
    const MPGameManager* gm = MPGameManager::Instance();
    MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    if (!me) {
        // The other clients' copies ask as well; one request is enough.
        Debug::LogWarningF("pick-up ", view->ViewID(), ": no local player to ask for its removal");
        return;
    }
    me->CallOnPickUp(view->ViewID());
}
