#pragma once

#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"

// How one burst of particles looks and flies: colours over its life, speed, life and size
// ranges, growth, gravity and the cone it leaves by. Shared by the effects that dress their
// systems from tables (blasts, blood).
struct SprayLook {
    Color start, end;
    ParticleRange speed, lifetime, size;
    float grow, gravity, angle, radius;

    // Writes the look into a world-space system; emission (rate, bursts, loop) stays the caller's.
    void ApplyTo(ParticleSystem& s) const {
        s.startSpeed = speed;
        s.startLifetime = lifetime;
        s.startSize = size;
        s.startColor = start;
        s.colorOverLifetime = true;
        s.endColor = end;
        s.sizeOverLifetime = grow;
        s.gravityModifier = gravity;
        s.shapeAngle = angle;
        s.shapeRadius = radius;
        s.simulationSpace = ParticleSystemSimulationSpace::World;
    }
};
