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

// The heroes' standing points when the world starts (body centres, a metre above the floor).
Vector3 FirstStandingPoint();
Vector3 SecondStandingPoint();
// Pedestrian targets: the sidewalk corners of every city and town block, and the squares.
std::vector<Vector3> ManTargetPositions();

// Builds the anchors root (with the traffic routes) into the scene being built.
GameObject* Build();

// An anchor by path below the root, like "Police Areas/Police Area 0"; null when missing.
Transform* Find(std::string_view path);

}  // namespace WorldAnchors
