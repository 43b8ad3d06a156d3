#pragma once

// The vehicle set's scene objects: the layer names, GlobalControl and the ground surface
// table (and a TimeMaster where the scene has no director to bring one).

namespace VehicleGlobals {

void NameLayers();
void Build(bool withTimeMaster);

}  // namespace VehicleGlobals
