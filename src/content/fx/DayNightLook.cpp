/*
 * Carries the animated sky values into the render settings, sun, skybox, stars and night lights.
 * Declare exposes the fields to animation by name, Start records the scene's own fog density and
 * fills in unset references, and LateUpdate rewrites the results from those fields every frame, so
 * changes made elsewhere to the same settings do not last.
 */
#include "content/fx/DayNightLook.h"

#include "content/fx/NightLights.h"
#include "director/FxManager.h"
#include "engine/anim/PropertyTable.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace {
// Trilight ambience keeps the sky's share on top and darker sides and ground.
constexpr float kEquatorShare = 0.82f;
constexpr float kGroundShare = 0.5f;
constexpr float kFlashLight = 1.6f;  // extra sun intensity at the peak of a flash
const Color kFlashColor{0.8f, 0.85f, 1.f, 1.f};
}  // namespace

void DayNightLook::Declare(Declarations<DayNightLook>& d) {
    d.Property("sunColor", &DayNightLook::sunColor);
    d.Property("sunIntensity", &DayNightLook::sunIntensity);
    d.Property("sunElevation", &DayNightLook::sunElevation);
    d.Property("sunAzimuth", &DayNightLook::sunAzimuth);
    d.Property("horizonColor", &DayNightLook::horizonColor);
    d.Property("fogScale", &DayNightLook::fogScale);
    d.Property("starAlpha", &DayNightLook::starAlpha);
    d.Property("flash", &DayNightLook::flash);
}

void DayNightLook::Start() {
    RenderSettings& rs = RenderSettings::current();
    // Kept apart because LateUpdate overwrites rs.fogDensity; scaling that value in place would
    // compound frame after frame.
    baseFogDensity_ = rs.fogDensity;
    if (!sun) sun = rs.sun;
    if (!sky) sky = rs.skybox;
}

void DayNightLook::LateUpdate() {
    RenderSettings& rs = RenderSettings::current();
    const FxManager* fx = GetComponent<FxManager>();
    if (fx && rs.ambientMode == AmbientMode::Trilight) {
        rs.ambientEquatorColor = fx->ambientColor * kEquatorShare;
        rs.ambientGroundColor = fx->ambientColor * kGroundShare;
    }
    rs.fogColor = Color::Lerp(horizonColor, kFlashColor, flash * 0.5f);
    rs.fogDensity = baseFogDensity_ * fogScale;
    if (Light* l = sun.get()) {
        l->color = Color::Lerp(sunColor, kFlashColor, flash);
        // A full flash on a sun of 1 gives 2.6; at flash 0.5 it is 1.8.
        l->intensity = sunIntensity + kFlashLight * flash;
        l->transform()->SetRotation(Quaternion::Euler(sunElevation, sunAzimuth, 0.f));
    }
    if (sky) {
        sky->SetColor("_HorizonColor", Color::Lerp(horizonColor, kFlashColor, flash * 0.6f));
        // Takes no share of the flash, so the sky's ground colour stays put while the horizon
        // lights up.
        sky->SetColor("_GroundColor", horizonColor * 0.75f);
    }
    // Runs each frame, but Apply returns early while the level has barely moved.
    if (fx) NightLights::Apply(NightLights::LevelAt(fx->MyTime));
    // New stars take the sky's brightness; the ones up already live out their few seconds.
    if (ParticleSystem* s = stars.get()) s->startColor.a = starAlpha;
}
