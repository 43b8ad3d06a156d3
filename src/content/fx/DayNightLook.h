#pragma once

// The rest of the sky's look that the day-and-night animation drives next to the effects
// manager's own colours: the sun (its colour, strength and height, turning to moonlight at
// night), the horizon and fog, the stars' brightness and the lightning flash. Sits on the
// effects manager's object and applies its fields every frame.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class FxManager;
class Light;
class Material;
class ParticleSystem;

class DayNightLook final : public Behaviour {
public:
    // Animated.
    Color sunColor{1.f, 0.97f, 0.9f, 1.f};
    float sunIntensity = 1.f;
    float sunElevation = 60.f;  // degrees above the horizon
    float sunAzimuth = 50.f;    // degrees of yaw the light travels toward
    Color horizonColor{0.7f, 0.8f, 0.9f, 1.f};
    float fogScale = 1.f;       // times the scene's own fog density
    float starAlpha = 0.f;
    float flash = 0.f;          // lightning, 0..1

    // Scene.
    Ref<Light> sun;             // unset: the scene's sun
    Ref<ParticleSystem> stars;
    std::shared_ptr<Material> sky;

    static void Declare(Declarations<DayNightLook>& d);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float baseFogDensity_ = 0.01f;
};
