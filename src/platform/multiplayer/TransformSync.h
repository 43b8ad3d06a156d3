#pragma once

// Keeps the other clients' copies of a player object where its owner has it: the owner
// writes position and yaw into the view's state stream, the other copies glide toward the
// latest values each frame, and snap at once when the jump is too far to be walking (a
// respawn or a teleport). Position is metres, yaw degrees about the vertical axis.

#include "platform/multiplayer/NetValue.h"

class NetStream;

class TransformSync {
public:
    static constexpr int kFloats = 4;  // what one update puts on the stream
    float teleportDistance = 4.f;  // metres between two updates that count as a teleport
    float sharpness = 15.f;        // 1/s: how fast a copy closes the gap to the latest values

    // Owner's side: four floats, x y z yaw.
    static void Write(NetStream& stream, Vector3 position, float yaw);
    // Other copies: takes the next four floats as the new target. False, with the target
    // left as it was, when they are not four finite floats. The first update snaps.
    bool Read(NetStream& stream);
    // Moves the copy toward the target over `dt` seconds.
    void Update(float dt);
    // Puts the copy straight onto a pose (e.g. where it was created).
    void Snap(Vector3 position, float yaw);

    Vector3 position() const { return position_; }
    float yaw() const { return yaw_; }
    Vector3 targetPosition() const { return target_; }

private:
    Vector3 position_, target_;
    float yaw_ = 0, targetYaw_ = 0;
    bool hasTarget_ = false;
};
