/*
 * Turns the slip of a vehicle's wheels into one looping choice of clip and volume. Start takes the
 * wheel list and blends the marks' slip thresholds; Update gathers level, ground and popped state
 * over the wheels, then drives the source. The ground found last persists between frames, so the
 * clip stays chosen while airborne.
 */
#include "vehicles/TireScreech.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "vehicles/F.h"
#include "vehicles/TireMarkCreate.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

void TireScreech::Start() {
    snd = gameObject()->GetComponent<AudioSource>();
    vp = F::GetTopmostParentComponent<VehicleParent>(transform());
    if (!vp) return;
    wheels = vp->wheels;
    // A running average: the first wheel's value, then each next one half-and-half.
    bool first = true;
    for (const Ref<Wheel>& w : wheels) {
        const Wheel* wheel = w.get();
        const TireMarkCreate* marks = wheel ? wheel->gameObject()->GetComponent<TireMarkCreate>() : nullptr;
        if (!marks) continue;
        // Later wheels weigh more: thresholds of 0.4, 0.6 and 0.8 give 0.4, then 0.5, then 0.65.
        slipThreshold = first ? marks->slipThreshold : (slipThreshold + marks->slipThreshold) * 0.5f;
        first = false;
    }
}

void TireScreech::Update() {
    float screech = 0.f;
    bool allPopped = true, nonePopped = true;
    float scrape = 0.f;  // carries from wheel to wheel
    int groundedCount = 0;
    for (const Ref<Wheel>& w : wheels) {
        const Wheel* wheel = w.get();
        if (!wheel) continue;
        if (wheel->grounded) ++groundedCount;
        if (!wheel->connected) continue;
        const float slip = std::max(std::fabs(wheel->sidewaysSlip), std::fabs(wheel->forwardSlip));
        // Only wheels past the threshold vote on the clip; one popped and one whole tyre clear
        // both flags, which selects the mixed sound.
        if (std::max(slip, std::fabs(scrape)) > slipThreshold) {
            allPopped = allPopped && wheel->popped;
            nonePopped = nonePopped && !wheel->popped;
        }
        if (wheel->grounded) {
            if (const GroundSurface* s = GroundSurfaceMaster::Find(wheel->contactPoint.surfaceType)) {
                surfaceType = *s;
                surfaceFound = true;
                if (s->alwaysScrape) scrape = slipThreshold + std::min(0.5f, std::fabs(wheel->rawRPM * 0.001f));
            }
        }
        const float m = std::max(slip, std::fabs(scrape));
        const float l = Mathf::Clamp01(m - slipThreshold);
        // Squaring keeps light skids quiet: 0.5 past the threshold gives 0.25. The loudest wheel
        // sets the level.
        screech = std::max(screech, l * l);
    }
    level = screech;

    AudioSource* source = snd.get();
    if (!source) return;
    if (surfaceFound) {
        const auto& clip = allPopped ? surfaceType.rimSnd : nonePopped ? surfaceType.tireSnd : surfaceType.tireRimSnd;
        if (source->clip != clip) {
            // A new clip starts from silence, as a freshly started sound does.
            source->Stop();
            source->clip = clip;
        }
    }
    if (screech > 0.f) {
        if (!source->isPlaying()) {
            source->volume = 0.f;
            source->Play();
        } else {
            const float share = wheels.empty() ? 0.f : static_cast<float>(groundedCount) / static_cast<float>(wheels.size());
            // The volume closes about 4% of the gap in a 0.02 s frame, and two grounded wheels of
            // four halve its target.
            source->volume = Mathf::Lerp(source->volume, screech * share, 2.f * Time::deltaTime());
        }
    } else if (source->isPlaying()) {
        // The source keeps playing silently, so the next skid eases in without a restart.
        source->volume = 0.f;
    }
}
