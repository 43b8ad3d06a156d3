#pragma once

// A light: the sun (directional, shining along the object's forward axis), or a point or
// spot light with a range. The renderer uses the brightest directional light as the sun
// (or RenderSettings::sun when set), with hard shadows when the quality level allows, and
// up to four point or spot lights on each surface: those that reach it, nearest the camera first.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Behaviour {
public:
    Light() = default;
    Light(const Light& other) = default;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.f;
    float range = 10.f;       // metres, point and spot
    float spotAngle = 30.f;   // full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    LayerMask cullingMask = LayerMask::kEverything;

    // Enabled lights on active objects, in creation order.
    static std::vector<Light*> GetLights();
    static std::vector<Light*> GetLights(LightType type);

protected:
    void Awake() override;
    void OnDestroy() override;
};
