#pragma once

// The helicopter's engine loop, on the child that carries its audio source: louder and
// higher as the engine force rises.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class AudioSource;
class HeliController;

class HeliSounds final : public Behaviour {
public:
    float volumeScale = 0.5f;          // volume at full engine force
    float _heliEngineForceValue = 0.f; // F / M
    Ref<HeliController> _heli;         // on the parent object, found at creation
    Ref<AudioSource> source;           // the loop, found at creation

    static void Declare(Declarations<HeliSounds>&) {}

protected:
    void Awake() override;
    void Update() override;
};
