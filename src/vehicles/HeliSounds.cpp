/*
 * Turns the helicopter's engine share F / M into the volume and pitch of an audio source each
 * frame, using the references found in Awake.
 */
#include "vehicles/HeliSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "vehicles/HeliController.h"

namespace {
constexpr float kPitchFloor = 0.1f;  // the loop never stops turning over entirely
}

void HeliSounds::Awake() {
    if (Transform* parent = transform()->parent()) _heli = parent->gameObject()->GetComponent<HeliController>();
    source = GetComponent<AudioSource>();
}

void HeliSounds::Update() {
    const HeliController* heli = _heli.get();
    AudioSource* s = source.get();
    if (!heli || !s || heli->MaxEngineForce <= 0.f) return;
    _heliEngineForceValue = heli->CurEngineForce / heli->MaxEngineForce;
    // At F = 0.9·M and the default scale, volume is 0.45 and pitch 1.0.
    s->volume = _heliEngineForceValue * volumeScale;
    s->pitch = _heliEngineForceValue + kPitchFloor;
}
