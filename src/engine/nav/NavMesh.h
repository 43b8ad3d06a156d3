#pragma once

// The queries and the baked data of the current context's navigation mesh, the way
// components call them:
//   if (auto hit = NavMesh::SamplePosition(pos, 5)) spawnAt = hit->position;
//
// Areas: index 0 "Walkable", 1 "Not Walkable" (geometry that blocks but is never walked
// on), 2 "Jump", up to kMaxAreas; an area mask has bit (1 << area) set for every area a
// query may cross. Each area has a path cost per metre (1 until set).

#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshDataInstance.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

class NavMeshData;

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int kWalkableArea = 0;
    static constexpr int kNotWalkableArea = 1;
    static constexpr int kJumpArea = 2;
    static constexpr int kMaxAreas = 16;

    // The mesh point nearest `sourcePosition` no further than `maxDistance`, on an area of
    // `areaMask`; nullopt when there is none.
    static std::optional<NavMeshHit> SamplePosition(Vector3 sourcePosition, float maxDistance,
                                                    int areaMask = AllAreas);
    // The shortest path between two points (each first moved to the mesh nearby). Status
    // PathInvalid with no corners when either end is off the mesh.
    static NavMeshPath CalculatePath(Vector3 sourcePosition, Vector3 targetPosition,
                                     int areaMask = AllAreas);

    // Puts baked data's tiles into the mesh; agents waiting off the mesh bind to it at once.
    // Invalid (and logged) when the data does not fit the mesh (another tile size).
    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<const NavMeshData> data);
    // Takes those tiles out again; agents standing on them leave the mesh. Resets the handle.
    static void RemoveNavMeshData(NavMeshDataInstance& instance);
    static void RemoveAllNavMeshData();

    static void SetAreaCost(int area, float cost);  // cost >= 1; out of range is logged
    static float GetAreaCost(int area);
    // The index of "Walkable", "Not Walkable" or "Jump"; -1 for any other name.
    static int GetAreaFromName(std::string_view name);
};
