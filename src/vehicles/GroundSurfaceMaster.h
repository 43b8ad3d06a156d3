#pragma once

// The scene's table of ground kinds (asphalt, grass, ...): grip, whether tyres scrape or throw
// sparks, and the sounds. A ground collider names its kind by index with a
// GroundSurfaceInstance; a terrain maps its texture layers to kinds with a TerrainSurface.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

class AudioClip;

struct GroundSurface {
    std::string name = "Surface";
    bool useColliderFriction = false;  // grip = twice the collider's dynamic friction
    float friction = 1.f;
    bool alwaysScrape = false;  // tyre sounds scrape here even when not sliding
    bool leaveSparks = false;   // a popped rim glows and sparks here
    std::shared_ptr<AudioClip> tireSnd, rimSnd, tireRimSnd;
};

class GroundSurfaceMaster final : public Behaviour {
public:
    // Before the ground components read the table in their Start.
    static constexpr int executionOrder = 70;

    std::vector<GroundSurface> surfaceTypes;

    // The table of the scene's master; empty before one begins.
    static std::vector<GroundSurface>& surfaceTypesStatic() { return table_.get(); }
    // The surface of index `type`, or null when the table has none.
    static const GroundSurface* Find(int type);

protected:
    void Awake() override;

private:
    static inline ContextLocal<std::vector<GroundSurface>> table_;
};
