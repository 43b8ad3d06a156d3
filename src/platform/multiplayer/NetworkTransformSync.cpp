#include "platform/multiplayer/NetworkTransformSync.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetworkView.h"

void NetworkTransformSync::Start() { sync_.Snap(transform()->position(), transform()->eulerAngles().y); }

void NetworkTransformSync::OnSerializeView(NetStream& stream, NetPlayer*) {
    if (stream.IsWriting()) {
        TransformSync::Write(stream, transform()->position(), transform()->eulerAngles().y);
        return;
    }
    sync_.teleportDistance = teleportDistance;
    sync_.sharpness = sharpness;
    sync_.Read(stream);
}

void NetworkTransformSync::Update() {
    // Only a bound copy of someone else's object follows the stream; the owner's copy and
    // an object that was never networked stay where the game puts them.
    const NetworkView* view = networkView();
    if (!view || !view->isBound() || view->IsMine()) return;
    sync_.sharpness = sharpness;
    // Real time: other players go on moving while this client has its game paused.
    sync_.Update(Time::unscaledDeltaTime());
    transform()->SetPositionAndRotation(sync_.position(), Quaternion::Euler(0, sync_.yaw(), 0));
}
