#pragma once

// On the full map's picture: a tap sets the waypoint under the finger, a drag (panning the
// map) sets none. No tap sets a waypoint while the taxi job's taxi is driven (the job moves
// the world marker itself).

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

class PlaceMarker final : public Behaviour,
                          public IPointerDownHandler,
                          public IDragHandler,
                          public IPointerUpHandler {
public:
    bool placeMarker = false;  // a tap is in progress that may set a waypoint

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void PlaceMarkerOnMap(Vector2 pos);
};
