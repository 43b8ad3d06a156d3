#pragma once

// Crash damage fitted to a built car: its body pieces become grid boxes that dent smoothly,
// its box colliders convex hulls that dent with them, the bonnet, boot lid, bumpers and front
// doors hang on hinges when knocked loose, the suspensions bend, the windows and lamps shatter
// (broken looks, glass shards and a sound), and the engine and gearbox lose health.

class GameObject;
class VehicleDamage;

namespace CarDamage {

struct Options {
    bool doors = true;   // add front doors where the body has none (wide, tall enough bodies only)
    float cell = 0.15f;  // metres between a body panel's grid lines
};

// Adds a VehicleDamage to `car` (a built car with its VehicleParent) and returns it; null, with
// a logged error, for an object that is not a vehicle.
VehicleDamage* Fit(GameObject* car, const Options& options = {});

}  // namespace CarDamage
