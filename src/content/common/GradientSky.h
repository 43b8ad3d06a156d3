#pragma once

// The three-colour ambient light and the gradient sky that every outdoor scene sets up, in
// one call: a scene gives its colours and leaves the rest of its look (fog, sun) to itself.

#include <memory>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class Light;
class Material;

struct GradientSkyLook {
    Color ambientSky, ambientEquator, ambientGround;
    Color top, horizon;
    std::optional<Color> below{};     // under the horizon; the shader's own when unset
    std::optional<float> exponent{};  // how fast the top colour gives way to the horizon
    std::string name{};               // the material's name, when the scene wants one
};

struct SunLook {
    Vector3 direction;        // the way the light travels
    Color color{1.f, 0.96f, 0.88f};
    float intensity = 1.05f;
    float shadowStrength = 0.6f;  // hard shadows this dark
    const char* name = "Sun";
};

// A directional light with hard shadows, made the current render settings' sun.
Light* AddSun(const SunLook& look);

// Sets the current render settings' trilight ambient and skybox; returns the sky material.
std::shared_ptr<Material> ApplyGradientSky(const GradientSkyLook& look);

// The clear midday the preview scenes share: a blue sky over a pale horizon, and a warm sun
// from `sunDirection` casting hard shadows of `shadowStrength`, made the scene's sun.
void ApplyPreviewDaylight(Vector3 sunDirection, float shadowStrength);
