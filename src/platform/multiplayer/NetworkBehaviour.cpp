#include "platform/multiplayer/NetworkBehaviour.h"

#include "engine/core/Engine.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"

NetworkView* NetworkBehaviour::networkView() const { return NetworkView::Of(*this); }

bool NetworkBehaviour::IsMine() const {
    NetworkView* v = networkView();
    return v && v->IsMine();
}

void NetworkBehaviour::OnEnable() { NetworkClient::Get().AddCallbackTarget(this); }

void NetworkBehaviour::OnDisable() {
    // No client is made just to be told goodbye (objects also go at context teardown).
    if (auto* client = Engine::Get().FindService<NetworkClient>()) client->RemoveCallbackTarget(this);
}
