/*
 * Registers PlaySound by name and plays the AudioSource on the same object, doing nothing without
 * one.
 */
#include "vehicles/Plane.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declarations.h"

void Plane::Declare(Declarations<Plane>& d) { d.Method("PlaySound", &Plane::PlaySound); }

void Plane::PlaySound() {
    if (AudioSource* s = GetComponent<AudioSource>()) s->Play();
}
