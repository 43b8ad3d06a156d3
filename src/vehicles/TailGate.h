#pragma once

// A barrier that opens for the player on foot: standing in front of it for three checks in a
// row beeps at each check and then folds it down to a tenth of its height; two checks with
// the player away fold it back up. The checks run once a second from a second after creation.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/math/Vector3.h"

class AudioClip;

class TailGate final : public Behaviour {
public:
    static constexpr float kCheckFirst = 1.f, kCheckPeriod = 1.f;  // s
    static constexpr float kMaxBearing = 104.f;  // degrees off the gate's forward axis, exclusive
    static constexpr int kBeepsToOpen = 3;
    static constexpr int kChecksAwayToClose = 2;
    static constexpr float kFoldedHeight = 0.1f;  // share of the closed height
    static constexpr float kFoldRate = 3.f;       // per second

    int beeps = 0;              // qualifying checks in a row so far
    bool tailGateOpen = false;  // starts closed
    float d = 4.f;              // reach, metres (scene)
    std::shared_ptr<AudioClip> opensound;  // the beep (scene)

    // One check: in reach and in bearing counts towards opening, away towards closing.
    void CheckTailGate();
    // The bearing of `playerPos` seen from the gate at `gatePos` facing `gateForward`, degrees,
    // signed about the world up axis, kept to thousandths of a degree so a player placed on
    // the edge of the arc reads as on it.
    static float Bearing(Vector3 gatePos, Vector3 gateForward, Vector3 playerPos);

    static void Declare(Declarations<TailGate>& d);  // "CheckTailGate"

protected:
    void Awake() override;
    void Update() override;
};
