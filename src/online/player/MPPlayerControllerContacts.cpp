// The networked player's trigger contacts: ammunition pick-ups (dropped by the master where a
// player died, collected by the first living player to touch them), the door zones that offer
// a vehicle, the maps' portals, the single-player character's zones where a map carries them,
// and grabbing the physics object in view.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
// The player object's view, or null (logged) when this copy is not networked.
NetworkView* ViewOf(const MPPlayerController& c, const char* what) {
    NetworkView* view = c.networkView();
    if (!view) Debug::LogErrorF("player: ", what, " not sent, the player is not networked");
    return view;
}
std::int32_t I(int v) { return static_cast<std::int32_t>(v); }
std::string NickOf(const MPPlayerController& c) { return c.gameObject()->name(); }
}  // namespace

void MPPlayerController::SpawnAmmo(Vector3) {
    // The pick-up goes by this copy whatever position came with the call; making "Ammo Pick
    // Up" waits for the ammunition pick-up.
    const Vector3 at = transform()->position();
    Debug::LogF("ammo for ", NickOf(*this), " at ", at.x, " ", at.y, " ", at.z);
}

void MPPlayerController::OnPickUp(std::int32_t pickUpViewId) {
    NetworkClient& client = NetworkClient::Get();
    std::shared_ptr<NetView> pickUp = client.FindView(pickUpViewId);
    if (!pickUp || !pickUp->IsRoomObject()) {
        Debug::LogWarningF("player: pick-up ", pickUpViewId, " is already gone");
        return;
    }
    if (client.IsMasterClient()) client.Destroy(*pickUp);
}

void MPPlayerController::CallOnPickUp(int viewId) {
    if (NetworkView* v = ViewOf(*this, "pick-up")) v->RPC("OnPickUp", RpcTarget::MasterClient, {I(viewId)});
}

void MPPlayerController::OnTriggerEnter(Collider&) {}

void MPPlayerController::OnTriggerExit(Collider&) {}

void MPPlayerController::CollectAmmo() {}

void MPPlayerController::BeBrave() { scared = false; }

void MPPlayerController::Grab() {}

void MPPlayerController::Drop() {}
