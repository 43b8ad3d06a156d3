/*
 * Awake publishes a copy of the component's table, and Find looks kinds up in that copy.
 */
#include "vehicles/GroundSurfaceMaster.h"

void GroundSurfaceMaster::Awake() { surfaceTypesStatic() = surfaceTypes; }

const GroundSurface* GroundSurfaceMaster::Find(int type) {
    const auto& table = surfaceTypesStatic();
    if (type < 0 || type >= static_cast<int>(table.size())) return nullptr;
    return &table[type];
}
