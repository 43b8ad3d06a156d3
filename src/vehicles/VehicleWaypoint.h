#pragma once

// One point of a traffic route. AI drivers head for it, and once within `radius` go on to
// `nextPoint`; replacement traffic cars are put down on it facing the next point. It has
// no behaviour of its own: routes are laid out by the world's content.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class VehicleWaypoint final : public Behaviour {
public:
    Ref<VehicleWaypoint> nextPoint;  // the following point of the route; unset ends the route
    float radius = 10.f;             // arrival radius, metres
    float speed = 1.f;               // speed factor for the AI driver on the way to this point
};
