#include "vehicles/VehicleLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "vehicles/ShatterPart.h"

void VehicleLight::Awake() {
    rend = gameObject()->GetComponent<Renderer>();
    if (Renderer* r = rend.get()) offMaterial = r->sharedMaterial();
    shatter = gameObject()->GetComponent<ShatterPart>();
}

void VehicleLight::Start() {
    // Glass fitted after the lamp, while the car was being built, is found here.
    if (!shatter) shatter = gameObject()->GetComponent<ShatterPart>();
}

bool VehicleLight::ReadShatter() {
    if (const ShatterPart* s = shatter.get()) return s->shattered;
    return shattered;
}

std::shared_ptr<Material> VehicleLight::BrokenMaterial() const {
    if (const ShatterPart* s = shatter.get()) return s->brokenMaterial;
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
