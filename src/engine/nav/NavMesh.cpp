/*
 * Forwards the static mesh calls to NavMeshWorld and keeps no state of its own; only the lookup of
 * area names is answered here, from a constant table.
 */
#include "engine/nav/NavMesh.h"

#include <array>

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshWorld.h"

namespace {
// A name's position is its area index, so the order must match kWalkableArea, kNotWalkableArea and
// kJumpArea.
constexpr std::array<std::string_view, 3> kAreaNames = {"Walkable", "Not Walkable", "Jump"};
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 sourcePosition, float maxDistance, int areaMask) {
    return NavMeshWorld::Get().SamplePosition(sourcePosition, maxDistance, areaMask);
}

NavMeshPath NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask) {
    return NavMeshWorld::Get().CalculatePath(sourcePosition, targetPosition, areaMask);
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<const NavMeshData> data) {
    return NavMeshWorld::Get().Add(std::move(data));
}

void NavMesh::RemoveNavMeshData(NavMeshDataInstance& instance) {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->Remove(instance);
    // Runs even when Find returned null, so the caller's handle never keeps its old value.
    instance = {};
}

void NavMesh::RemoveAllNavMeshData() {
    if (NavMeshWorld* w = NavMeshWorld::Find()) w->RemoveAll();
}

void NavMesh::SetAreaCost(int area, float cost) { NavMeshWorld::Get().SetAreaCost(area, cost); }

float NavMesh::GetAreaCost(int area) { return NavMeshWorld::Get().GetAreaCost(area); }

int NavMesh::GetAreaFromName(std::string_view name) {
    // The match is exact and case-sensitive: "Jump" returns 2, while "jump" falls through to -1.
    for (std::size_t i = 0; i < kAreaNames.size(); ++i)
        if (kAreaNames[i] == name) return static_cast<int>(i);
    return -1;
}
