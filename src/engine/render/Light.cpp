/*
 * Keeps each light on the render system's shared list from Awake to OnDestroy; queries filter that
 * list, so a disabled light stays registered and is only skipped.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

void Light::Awake() { RenderSystem::Get().Add(this); }

void Light::OnDestroy() {
    // With no render system to be found, there is no list to leave.
    if (auto* rs = Engine::Get().FindService<RenderSystem>()) rs->Remove(this);
}

std::vector<Light*> Light::GetLights() {
    std::vector<Light*> out;
    for (Light* l : RenderSystem::Get().lights()) {
        if (l->isActiveAndEnabled()) out.push_back(l);
    }
    return out;
}

std::vector<Light*> Light::GetLights(LightType type) {
    std::vector<Light*> out;
    for (Light* l : GetLights()) {
        if (l->type == type) out.push_back(l);
    }
    return out;
}
