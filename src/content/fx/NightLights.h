#pragma once

// The town's lights after dark: lamp heads, shop windows and signals glow, street lamps throw
// real light on the ground, and the lit windows in the facades fade in. All of it follows one
// level, 0 by day and 1 at night, that the day-and-night look sets each frame; by day every
// light is switched off, so it costs nothing.

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

class Material;
class Transform;

// Soft camera-facing glows at fixed points, all in one draw: the halos of one stretch of town.
class GlowSprites final : public Renderer {
public:
    struct Glow {
        Vector3 position;
        Color color;   // alpha: strength at full night
        float size;    // metres across
    };
    std::vector<Glow> glows;

    GlowSprites() { shadowCastingMode = ShadowCastingMode::Off; receiveShadows = false; }
    GlowSprites(const GlowSprites& other) = default;

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

private:
    // Culling asks for the box every frame and a stretch of town holds hundreds of halos that
    // never move: the box is kept with the glows it was worked out from.
    mutable std::vector<Glow> boxGlows_;
    mutable Bounds box_;
};

// One light the world's builders place: a glow, and a light on the ground when `range` > 0.
struct NightLight {
    Vector3 position;
    Color color{1.f, 0.86f, 0.6f, 1.f};
    float glowSize = 1.6f;   // metres; 0: no halo
    float range = 0.f;       // metres the light reaches; 0: glow only
    float intensity = 1.6f;  // at full night
};

namespace NightLights {

// How dark it is for the lights at this hour (0..24): 0 by day, rising through dusk to 1 and
// falling again at dawn.
float LevelAt(float hour);

// Builds the halos and lights under `parent` (one object holding every halo, one child per
// ground light) and switches them to the current level.
void Place(Transform* parent, const std::vector<NightLight>& lights);

// The material the halos share, and the facade materials whose lit windows fade in.
std::shared_ptr<Material> GlowMaterial();
void AddWindowMaterial(std::shared_ptr<Material> m);

// Switches everything to `level` (0..1). Cheap when the level has not changed.
void Apply(float level);
float CurrentLevel();

}  // namespace NightLights
