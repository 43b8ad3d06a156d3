/*
 * The `shattered` flag lets one Shatter through until Restore clears it, and both choose between
 * swapping the material and hiding the renderer by whether brokenMaterial is set.
 */
#include "vehicles/ShatterPart.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

void ShatterPart::Declare(Declarations<ShatterPart>& d) { d.Method("Shatter", &ShatterPart::Shatter); }

void ShatterPart::Awake() {
    if (!rend) rend = GetComponent<Renderer>();
    // Has to be read before the first break, or Restore would have no intact material to put back.
    if (Renderer* r = rend.get()) initialMat = r->sharedMaterial();
}

void ShatterPart::Shatter() {
    if (shattered) return;
    // Set before the event is raised, so listeners see the new state and a nested call returns at
    // once.
    shattered = true;
    if (ParticleSystem* ps = shatterParticles.get()) ps->Play();
    if (Renderer* r = rend.get()) {
        if (brokenMaterial) r->SetSharedMaterial(brokenMaterial);
        else r->SetEnabled(false);
    }
    if (AudioSource* snd = shatterSnd.get()) snd->Play();
    onShatter.Invoke();
}

void ShatterPart::Restore() {
    const bool was = shattered;
    shattered = false;
    if (Renderer* r = rend.get()) {
        if (brokenMaterial) r->SetSharedMaterial(initialMat);
        else r->SetEnabled(true);
    }
    // The renderer is reset in any case, but listeners hear only of a real repair.
    if (was) onRestore.Invoke();
}
