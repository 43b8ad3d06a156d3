#pragma once

// Where everything in the single-player world is: the sub-scenes with their centres and load
// radii (the table the streamer walks), the points the game's rules fix, and the street grids
// the district builders share. Metres; y up, z north. Land is at height 0, the sea at
// kSeaLevel.

#include <algorithm>
#include <array>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace WorldLayout {

// ---- sub-scenes ------------------------------------------------------------------------------

struct SubScene {
    const char* name;
    int buildIndex;
    Vector3 centre;  // the streamer measures the player's horizontal distance to this
    int radius;      // loaded while that distance is below this
};

// By streaming index. Index 2 must stay the small town and 5 the island with the base.
inline constexpr std::array<SubScene, 8> kSubScenes = {{
    {"City_Centre", 30, {0, 0, -125}, 650},
    {"City_West", 31, {-300, 0, -175}, 600},
    {"Small_Town", 32, {1011, 0, -140}, 600},
    {"City_East", 33, {300, 0, -175}, 600},
    {"Harbour", 34, {0, 0, -620}, 600},
    {"Military_Island", 35, {80, 0, -2520}, 800},
    {"Highway", 36, {650, 0, -175}, 550},
    {"Island_Bridge", 37, {100, 0, -1480}, 1000},
}};
inline constexpr int kSmallTown = 2;
inline constexpr int kIsland = 5;

// Navigation: every sub-scene bakes its own tiles on one grid of kNavTile squares, and the
// seams between sub-scenes run along tile edges (street centre lines in the city, the quay,
// the bridge's ends, the town's west edge). Each side lays bake-only ground kSeamSkirt
// past its seam so its mesh reaches the edge instead of stopping an agent's width short.
inline constexpr float kNavVoxel = 0.5f;
inline constexpr int kNavTileCells = 50;
inline constexpr float kNavTile = kNavVoxel * kNavTileCells;  // 25 m
inline constexpr float kSeamSkirt = 6.f;

// ---- fixed points ----------------------------------------------------------------------------

inline constexpr Vector3 kMilitaryBasePoint{77.9f, -6.f, -2512.5f};   // entry check: within 70 m
inline constexpr float kMilitaryBaseEntryRadius = 70.f;
inline constexpr Vector3 kFinalMissionStandPoint{-242.0449f, 4.867633f, -352.5861f};
inline constexpr float kFinalMissionStandYaw = 138.869f;
inline constexpr std::array<Vector3, 2> kSleepSpots = {{{228, 2, 167}, {-241.25f, 2, -524.5f}}};
// The HUD's map pictures assume these scales (map units per metre).
inline constexpr float kFullMapScale = 0.428f;
inline constexpr float kMiniMapScale = 1.285f;

inline constexpr float kSeaLevel = -2.5f;
inline constexpr float kSeabed = -14.f;
inline constexpr float kCoastZ = -700.f;  // the mainland's south shore (the harbour quay edge)

// ---- the city's street grid ------------------------------------------------------------------

// Street centre lines: north-south at x = kCityX0 + 100 i, east-west at z = kCityZ0 + 100 j.
inline constexpr float kCityX0 = -400, kCityZ0 = -575, kCityPitch = 100;
inline constexpr int kCityStreets = 9;  // each way, so 8 x 8 blocks
inline constexpr float kRoadWidth = 12, kSidewalk = 4, kKerb = 0.15f;
inline constexpr Vector3 kCityCentre{0, 0, -175};  // where the two main avenues cross

// ---- the small town ----------------------------------------------------------------------------

inline constexpr float kTownX0 = 906, kTownZ0 = -245, kTownPitch = 70;
inline constexpr int kTownStreets = 4;  // each way, so 3 x 3 blocks
inline constexpr float kTownRoadWidth = 12;

// The highway from the city's east edge along the main east-west avenue to the town.
inline constexpr float kHighwayZ = -175, kHighwayX0 = 406, kHighwayX1 = 900;

// The bridge: from the harbour quay south along x = kBridgeX to the island's north shore,
// rising over kBridgeRamp metres at each end to a deck kBridgeDeck up.
inline constexpr float kBridgeX = 100, kBridgeZ0 = -700, kBridgeZ1 = -2250, kBridgeDeck = 9, kBridgeRamp = 140;

// The road's height on the bridge at z (0 off it).
inline float BridgeDeckHeight(float z) {
    if (z > kBridgeZ0 || z < kBridgeZ1) return 0.f;
    const float t = std::min(kBridgeZ0 - z, z - kBridgeZ1) / kBridgeRamp;
    return kBridgeDeck * Mathf::SmoothStep(0.f, 1.f, Mathf::Clamp01(t));
}

// The island and its base.
inline constexpr Vector3 kIslandCentre{80, 0, -2520};
inline constexpr float kIslandRadiusX = 330, kIslandRadiusZ = 290;
// The helipads: the city's in the park's south-west lawn, the base's beside the parade ground.
inline constexpr Vector3 kCityHelipad{29, 0.18f, -146};
inline constexpr float kCityHelipadClear = 11;  // half the square kept free of trees
inline constexpr Vector3 kBaseHelipad{117.9f, 0.12f, -2507.5f};
inline constexpr float kBaseHalf = 75;   // the base's walls: a square round the base point
inline constexpr float kBaseGateX = 100; // the gate in the north wall, on the bridge road
// The airstrip south of the base, running east-west; its paving lies kRunwayTop up.
inline constexpr float kRunwayZ = -2640, kRunwayHalfWidth = 15, kRunwayX0 = -140, kRunwayX1 = 300;
inline constexpr float kRunwayTop = 0.15f;

}  // namespace WorldLayout
