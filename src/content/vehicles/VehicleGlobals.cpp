/*
 * Names the vehicle layers, then creates the scene object holding GlobalControl and the ground
 * surfaces, with a TimeMaster on request.
 */
#include "content/vehicles/VehicleGlobals.h"

#include "content/vehicles/SurfaceTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleLayers.h"

namespace VehicleGlobals {

void NameLayers() {
    LayerMask::SetLayerName(VehicleLayers::kIgnoreWheelCast, VehicleLayers::kIgnoreWheelCastName);
    LayerMask::SetLayerName(VehicleLayers::kDetachablePart, VehicleLayers::kDetachablePartName);
    LayerMask::SetLayerName(VehicleLayers::kWheel, VehicleLayers::kWheelName);
}

// Does not look for earlier globals, so a second call in the same scene makes a second set.
void Build(bool withTimeMaster) {
    NameLayers();
    GameObject* go = GameObject::Create("Vehicle Globals");
    go->AddComponent<GlobalControl>();
    go->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& m) { m.surfaceTypes = SurfaceTable::Build(); });
    if (withTimeMaster) {
        // Kept on its own object and marked to go when another scene loads.
        GameObject::Create("Time Master")->AddComponent<TimeMaster>([](TimeMaster& t) { t.destroyOnLoad = true; });
    }
}

}  // namespace VehicleGlobals
