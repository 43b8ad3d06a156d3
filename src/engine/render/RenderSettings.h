#pragma once

// The look of the current scene's air and light: ambient light (one colour, or sky, horizon
// and ground colours blended by the surface's facing), fog, the sky material and the sun.
// One set per engine context; content sets it when it builds a scene.
//
//   RenderSettings& rs = RenderSettings::current();
//   rs.ambientLight = Color(0.675f, 0.675f, 0.675f);
//   rs.fog = true;

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class Light;
class Material;

enum class AmbientMode { Flat, Trilight };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};          // flat mode
    Color ambientSkyColor{0.45f, 0.52f, 0.62f, 1.f};    // trilight: surfaces facing up
    Color ambientEquatorColor{0.3f, 0.3f, 0.3f, 1.f};   // trilight: facing sideways
    Color ambientGroundColor{0.18f, 0.16f, 0.14f, 1.f}; // trilight: facing down
    float ambientIntensity = 1.f;

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;      // exponential modes, per metre
    float fogStartDistance = 0.f;  // linear mode, metres
    float fogEndDistance = 300.f;

    std::shared_ptr<Material> skybox;  // drawn by cameras that clear to the sky
    Ref<Light> sun;                    // unset: the brightest directional light

    // The current engine context's settings.
    static RenderSettings& current();
};
