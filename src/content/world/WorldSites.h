#pragma once

// The streamed sub-scenes outside the city: each builds its merged geometry, props and
// colliders into the scene being built.

namespace WorldSites {
void SmallTown();
void Highway();
void IslandBridge();
void MilitaryIsland();
}  // namespace WorldSites
