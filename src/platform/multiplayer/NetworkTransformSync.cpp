#include "platform/multiplayer/NetworkTransformSync.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "platform/multiplayer/NetStream.h"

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
    if (IsMine() || !networkView()) return;
    sync_.sharpness = sharpness;
    // Real time: other players go on moving while this client has its game paused.
    sync_.Update(Time::unscaledDeltaTime());
    transform()->SetPositionAndRotation(sync_.position(), Quaternion::Euler(0, sync_.yaw(), 0));
}
