/*
 * Update reads the plane's throttle, overspeed, stall and ground state each frame and writes
 * volume and pitch to the sources. It never starts or stops one, so a source has to be playing
 * already for these values to be heard.
 */
#include "vehicles/PlaneSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Declarations.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kFarVolume = 0.38f, kFarPitch = 0.7f, kFarPitchRange = 0.3f;
constexpr float kIdlePitch = 0.8f, kIdlePitchRange = 1.6f;
constexpr float kEnginePitch = 0.8f, kEnginePitchRange = 0.6f;
constexpr float kOverspeedPitch = 0.3f, kStallPitch = 0.6f;
constexpr float kRollFade = 5.f;  // per second, once airborne

void Set(const Ref<AudioSource>& s, float volume, float pitch) {
    if (AudioSource* a = s.get()) {
        a->volume = volume;
        a->pitch = pitch;
    }
}

}  // namespace

void PlaneSounds::Declare(Declarations<PlaneSounds>& d) { (void)d; }

void PlaneSounds::Start() { planeMovement = GetComponentInParent<EasyAirplaneControls>(); }

void PlaneSounds::Update() {
    const EasyAirplaneControls* plane = planeMovement.get();
    if (!plane) return;
    const float t = plane->throttle;
    // At half throttle the drone has volume 0.19 and pitch 0.85.
    Set(far, t * kFarVolume, kFarPitch + t * kFarPitchRange);
    Set(idle, idle_volume.Evaluate(t), kIdlePitch + t * kIdlePitchRange);
    // Full throttle alone gives 1.4; a stallingPercent of 1 takes 0.6 off that.
    const float engine = kEnginePitch + t * kEnginePitchRange + plane->maxSpeedPercent * kOverspeedPitch -
                         plane->stallingPercent * kStallPitch;
    Set(mid, t, engine);
    Set(high, t, engine);
    if (AudioSource* roll = planeRoll.get()) {
        if (plane->grounded) {
            roll->volume = planeRoll_Volume.Evaluate(plane->currentSpeed);
            roll->pitch = planeRoll_Pitch.Evaluate(plane->currentSpeed);
        } else {
            // Fades from whatever volume the roll last had on the ground, by 10% of the remainder
            // in a 0.02 s frame, and leaves the pitch alone. The clamp stops a long frame from
            // taking the volume below zero.
            roll->volume += (0.f - roll->volume) * Mathf::Clamp01(kRollFade * Time::deltaTime());
        }
    }
}
