#pragma once

// Brings the world's sub-scenes in when the world scene starts, until the streamer takes
// this job over: every sub-scene whose load radius covers the focus point (the camera pose
// of a check, else the first hero's standing point), measured across the ground as the
// streamer measures it, is loaded additively once.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class WorldStartLoader final : public Behaviour {
public:
    Vector3 focus;

    // Loads what is in range of `point` and not loaded yet; returns how many were asked for.
    static int LoadAround(Vector3 point);

protected:
    void Start() override { LoadAround(focus); }
};
