#pragma once

// The kind of vehicle whose door zone the player stands in; the drive button enters that kind.
enum class VehicleType { Car = 0, Helicopter = 1, Plane = 2 };
