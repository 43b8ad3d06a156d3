#pragma once

// The ears of the scene, usually on the camera. Exactly one listener is heard: the one
// enabled most recently among those still enabled (with none, the world is silent). The
// global volume scales everything heard. The listener's velocity, from its object's
// motion, drives Doppler; a listener on a camera that moves in physics steps measures it
// there (velocityUpdateMode Fixed) so the shift does not flutter.

#include "engine/core/Behaviour.h"
#include "engine/audio/MotionTracker.h"
#include "engine/math/Vector3.h"

enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };

class AudioListener : public Behaviour {
public:
    AudioVelocityUpdateMode velocityUpdateMode = AudioVelocityUpdateMode::Auto;

    // 0..1 for the whole game (the settings' sound switch sets 0 or 1).
    static float volume();
    static void SetVolume(float volume);

    Vector3 velocity() const { return motion_.velocity; }

    // Called by the audio system once a frame, or once a physics step in Fixed mode.
    void MeasureVelocity(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MotionTracker motion_;
};
