#include "vehicles/VehicleWaypoint.h"

// Data only: the route is read by the AI driver and the traffic replacement.
