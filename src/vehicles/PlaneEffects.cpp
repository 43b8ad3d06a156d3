/*
 * The tyre and engine smoke are one-shot calls, registered by name, that play a list of particle
 * systems. The exhaust is a state instead: Update compares the plane's speed with the threshold
 * each frame, while enabling and disabling this component force it on or off.
 */
#include "vehicles/PlaneEffects.h"

#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

void PlayAll(const std::vector<Ref<ParticleSystem>>& list) {
    for (const Ref<ParticleSystem>& ref : list) {
        if (ParticleSystem* ps = ref.get()) ps->Play();
    }
}

}  // namespace

void PlaneEffects::Declare(Declarations<PlaneEffects>& d) {
    d.Method("Landed", &PlaneEffects::Landed);
    d.Method("EngineSmoke", &PlaneEffects::EngineSmoke);
}

void PlaneEffects::Start() { planeMovement = GetComponentInParent<EasyAirplaneControls>(); }

void PlaneEffects::OnEnable() {
    // Shown whatever the speed; the next Update hides it again if the plane is too slow.
    if (GameObject* ex = engineExhaustPs.get()) ex->SetActive(true);
}

void PlaneEffects::OnDisable() {
    // Update does not run while the component is disabled, so the exhaust would otherwise stay as
    // it was.
    if (GameObject* ex = engineExhaustPs.get()) ex->SetActive(false);
}

void PlaneEffects::Update() {
    GameObject* ex = engineExhaustPs.get();
    const EasyAirplaneControls* plane = planeMovement.get();
    if (!ex || !plane) return;
    const bool show = plane->currentSpeed > kExhaustSpeed;
    if (ex->activeSelf() != show) ex->SetActive(show);
}

void PlaneEffects::Landed() { PlayAll(tyreSkid); }
void PlaneEffects::EngineSmoke() { PlayAll(engineSmoke); }
