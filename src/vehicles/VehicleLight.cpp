#include "vehicles/VehicleLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// The glass lives with crash damage; a build without it keeps lamps whole unless a test or a
// tool sets `shattered` itself.
#if __has_include("vehicles/ShatterPart.h")
#include "vehicles/ShatterPart.h"
#define KORVATH_HAS_SHATTER 1
#else
#define KORVATH_HAS_SHATTER 0
#endif

void VehicleLight::Awake() {
    rend = gameObject()->GetComponent<Renderer>();
    if (Renderer* r = rend.get()) offMaterial = r->sharedMaterial();
#if KORVATH_HAS_SHATTER
    shatter = gameObject()->GetComponent<ShatterPart>();
#endif
}

void VehicleLight::Start() {
#if KORVATH_HAS_SHATTER
    // Glass fitted after the lamp, while the car was being built, is found here.
    if (!shatter) shatter = gameObject()->GetComponent<ShatterPart>();
#endif
}

bool VehicleLight::ReadShatter() {
#if KORVATH_HAS_SHATTER
    if (const ShatterPart* s = shatter.get()) return s->shattered;
#endif
    return shattered;
}

std::shared_ptr<Material> VehicleLight::BrokenMaterial() const {
#if KORVATH_HAS_SHATTER
    if (const ShatterPart* s = shatter.get()) return s->brokenMaterial;
#endif
    return nullptr;
}

void VehicleLight::Update() {
    shattered = ReadShatter();
    const VehicleLight* partner = sharer.get();
    Light* shared = sharedLight.get();
    if (shared && partner) {
        shared->SetEnabled(on && partner->on && !shattered && !partner->shattered);
    }
    if (Light* own = targetLight.get(); own && shared && partner) {
        own->SetEnabled(on && !shattered && !shared->enabled());
    }
    Renderer* r = rend.get();
    if (!r) return;
    // A broken lamp never shows its lit lens: the broken material when there is one, else
    // the unlit one (the glass may also hide the lamp itself).
    std::shared_ptr<Material> show;
    if (shattered) {
        show = BrokenMaterial();
        if (!show) show = offMaterial;
    } else {
        show = on || halfOn ? onMaterial : offMaterial;
    }
    if (show && r->sharedMaterial() != show) r->SetSharedMaterial(show);
}
