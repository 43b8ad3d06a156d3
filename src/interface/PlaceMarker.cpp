#include "interface/PlaceMarker.h"

#include "director/GameManager.h"
#include "engine/ui/PointerEventData.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "vehicles/VehicleParent.h"

namespace {

bool DrivingTheTaxi() {
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* car = gm ? gm->carToDrive.get() : nullptr;
    const VehicleParent* v = car ? car->GetComponent<VehicleParent>() : nullptr;
    return v && v->crazyTaxi;
}

}  // namespace

void PlaceMarker::OnPointerDown(PointerEventData&) {
    // In the taxi the flag is cleared too: an earlier tap's flag must not set a waypoint now.
    placeMarker = !DrivingTheTaxi();
}

void PlaceMarker::OnDrag(PointerEventData&) { placeMarker = false; }

void PlaceMarker::OnPointerUp(PointerEventData& e) {
    // Where this pointer lifted, whichever finger or the mouse it was.
    if (placeMarker) PlaceMarkerOnMap(e.position);
}

void PlaceMarker::PlaceMarkerOnMap(Vector2 pos) {
    if (UIManager* ui = UIManager::Instance()) ui->PlaceMarkerOnWorld(pos);
}
