#include "content/vehicles/SurfaceTable.h"

#include <string>

#include "content/sound/SoundLibrary.h"
#include "vehicles/GroundSurfaceMaster.h"

namespace SurfaceTable {

std::vector<GroundSurface> Build() {
    // Skid sounds by the kind of ground: squeal on hard ground, scrub on soft, grind on steel.
    auto row = [](const char* name, float friction, bool scrape = false, bool sparks = false, const char* skid = "hard") {
        GroundSurface s;
        s.tireSnd = SoundLibrary::Get(std::string("tyre_screech_") + skid);
        s.rimSnd = SoundLibrary::Get(std::string("rim_scrape_") + skid);
        s.tireRimSnd = SoundLibrary::Get(std::string("tyre_rim_") + skid);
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
        row("Grass", 0.62f, false, false, "soft"),
        row("Dirt", 0.72f, false, false, "soft"),
        row("Sand", 0.5f, false, false, "soft"),
        row("Metal", 0.8f, true, true, "metal"),
    };
}

}  // namespace SurfaceTable
