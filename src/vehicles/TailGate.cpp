#include "vehicles/TailGate.h"

#include <cmath>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "player/PlayerController.h"

void TailGate::Declare(Declarations<TailGate>& d) { d.Method("CheckTailGate", &TailGate::CheckTailGate); }

void TailGate::Awake() { InvokeRepeating(&TailGate::CheckTailGate, kCheckFirst, kCheckPeriod); }

float TailGate::Bearing(Vector3 gatePos, Vector3 gateForward, Vector3 playerPos) {
    // Seen from a metre south of the gate (the world's forward axis, whichever way the gate
    // faces), against the gate's own forward axis.
    const Vector3 from = gatePos - Vector3::forward;
    const float a = Vector3::SignedAngle(gateForward, playerPos - from, Vector3::up);
    return std::round(a * 1000.f) / 1000.f;
}

void TailGate::CheckTailGate() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* player = gm ? gm->player.get() : nullptr;
    if (!player) return;
    const Transform* me = transform();
    const Vector3 playerPos = player->transform()->position();
    // The reach is measured from a metre behind the gate's front.
    const Vector3 reachFrom = me->position() - me->forward();

    if (Vector3::Distance(reachFrom, playerPos) < d) {
        if (std::fabs(Bearing(me->position(), me->forward(), playerPos)) >= kMaxBearing) {
            beeps = 0;
            return;
        }
        if (tailGateOpen) return;
        if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(opensound);
        if (++beeps >= kBeepsToOpen) {
            beeps = 0;
            tailGateOpen = true;
        }
        return;
    }
    // Out of reach: a closed gate keeps its count, an open one counts towards closing.
    if (!tailGateOpen) return;
    if (++beeps >= kChecksAwayToClose) {
        beeps = 0;
        tailGateOpen = false;
    }
}

void TailGate::Update() {
    Transform* me = transform();
    const Vector3 goal = tailGateOpen ? Vector3(1.f, kFoldedHeight, 1.f) : Vector3::one;
    me->SetLocalScale(Vector3::Lerp(me->localScale(), goal, kFoldRate * Time::deltaTime()));
}
