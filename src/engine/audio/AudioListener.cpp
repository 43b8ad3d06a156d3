/*
 * Registers a listener with the audio system while it is enabled, and passes the game-wide volume
 * straight through to that system, so no listener stores it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

float AudioListener::volume() { return AudioSystem::Get().listenerVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetListenerVolume(volume); }

void AudioListener::MeasureVelocity(float dt) { motion_.Measure(transform()->position(), dt); }

void AudioListener::OnEnable() {
    motion_.Reset();
    AudioSystem::Get().AddListener(*this);
}

void AudioListener::OnDisable() { AudioSystem::Get().RemoveListener(*this); }
