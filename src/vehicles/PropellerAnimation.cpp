/*
 * A repeating call to Change, registered by name in Declare, swaps the material.
 */
#include "vehicles/PropellerAnimation.h"

#include "engine/core/Declarations.h"
#include "engine/render/Renderer.h"

void PropellerAnimation::Declare(Declarations<PropellerAnimation>& d) { d.Method("Change", &PropellerAnimation::Change); }

void PropellerAnimation::Start() {
    rend = GetComponent<Renderer>();
    InvokeRepeating("Change", 0.f, kPeriod);
}

void PropellerAnimation::Change() {
    Renderer* r = rend.get();
    if (r && mats.size() >= 2) r->SetSharedMaterial(mats[yes ? 1 : 0]);
    // Flips even when no material was set, so the alternation does not depend on the renderer or
    // the list.
    yes = !yes;
}
