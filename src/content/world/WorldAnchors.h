#pragma once

// The named points of the world's base scene that the director, the crowd and police, the
// HUD, the missions and the shops hold: standing points, sleeping spots, police areas with
// their spawn points, pedestrian targets on every sidewalk corner, traffic routes as
// VehicleWaypoint chains, and empty anchors for the venues, shops, garages, properties,
// mission givers and collectibles that later work fills in.

#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

class GameObject;
class Transform;

namespace WorldAnchors {

inline constexpr const char* kRootName = "Anchors";
inline constexpr const char* kManTargets = "Man Targets";
inline constexpr const char* kTrafficRoutes = "Traffic Routes";
inline constexpr const char* kVrelPositions = "Vrel Positions";
inline constexpr const char* kSceneCentres = "Sub-scene Centres";

// The first hero's standing point when the world starts.
Vector3 FirstStandingPoint();
// Pedestrian targets: the sidewalk corners of every city and town block.
std::vector<Vector3> ManTargetPositions();

// Builds the anchors root (with the traffic routes and the sub-scene centres) into the
// scene being built.
GameObject* Build();

// An anchor by path below the root, like "Police Areas/Police Area 0"; null when missing.
Transform* Find(std::string_view path);

}  // namespace WorldAnchors
