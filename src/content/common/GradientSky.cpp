/*
 * Writes a scene's outdoor look into the current render settings, which are the state these
 * functions share. One function sets the ambient colours and a new sky material, another adds a
 * directional light and records it as the sun. They touch different settings, so either can be
 * called alone or first; the preview daylight simply calls both with fixed colours.
 */
#include "content/common/GradientSky.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

std::shared_ptr<Material> ApplyGradientSky(const GradientSkyLook& look) {
    RenderSettings& rs = RenderSettings::current();
    rs.ambientMode = AmbientMode::Trilight;
    rs.ambientSkyColor = look.ambientSky;
    rs.ambientEquatorColor = look.ambientEquator;
    rs.ambientGroundColor = look.ambientGround;
    auto sky = Material::Create("Skybox/Gradient");
    if (!look.name.empty()) sky->name = look.name;
    sky->SetColor("_Tint", look.top);
    sky->SetColor("_HorizonColor", look.horizon);
    // An unset option is not written at all, so the shader's own value stays in force instead of a
    // zero or black.
    if (look.below) sky->SetColor("_GroundColor", *look.below);
    if (look.exponent) sky->SetFloat("_Exponent", *look.exponent);
    rs.skybox = sky;
    return sky;
}

Light* AddSun(const SunLook& look) {
    GameObject* sun = GameObject::Create(look.name);
    // The light shines along its forward axis, so it is turned to face the way the light travels,
    // not toward the sun.
    sun->transform()->SetRotation(Quaternion::LookRotation(look.direction));
    Light* light = sun->AddComponent<Light>([&](Light& l) {
        l.type = LightType::Directional;
        l.color = look.color;
        l.intensity = look.intensity;
        l.shadows = LightShadows::Hard;
        l.shadowStrength = look.shadowStrength;
    });
    RenderSettings::current().sun = light;
    return light;
}

void ApplyPreviewDaylight(Vector3 sunDirection, float shadowStrength) {
    ApplyGradientSky({.ambientSky = Color(0.52f, 0.6f, 0.72f),
                      .ambientEquator = Color(0.46f, 0.47f, 0.48f),
                      .ambientGround = Color(0.3f, 0.28f, 0.25f),
                      .top = Color(0.26f, 0.5f, 0.85f),
                      .horizon = Color(0.74f, 0.83f, 0.92f),
                      .below = Color(0.55f, 0.62f, 0.66f),
                      .exponent = 0.5f});
    AddSun({.direction = sunDirection, .color = Color(1.f, 0.95f, 0.86f), .intensity = 1.f, .shadowStrength = shadowStrength});
}
