#include "content/vehicles/SurfaceTable.h"

#include "vehicles/GroundSurfaceMaster.h"

namespace SurfaceTable {

std::vector<GroundSurface> Build() {
    auto row = [](const char* name, float friction, bool scrape = false, bool sparks = false) {
        GroundSurface s;
        s.name = name;
        s.friction = friction;
        s.alwaysScrape = scrape;
        s.leaveSparks = sparks;
        return s;
    };
    // Grip relative to dry asphalt: loose ground lets the tail step out early, sand bogs
    // down, steel plates (ramps, bridges) always scrape and a bare rim sparks on them.
    return {
        row("Asphalt", 1.f, false, true),
        row("Pavement", 0.9f, false, true),
        row("Grass", 0.62f),
        row("Dirt", 0.72f),
        row("Sand", 0.5f),
        row("Metal", 0.8f, true, true),
    };
}

}  // namespace SurfaceTable
