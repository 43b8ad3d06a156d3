#pragma once

// The driving assists and the air control every drivable car carries, tuned by the car's
// class so a phone player can drift, jump and flip with ease. Both are fitted switched off:
// the director switches the assist on for the player's car (traffic switches it on itself)
// and stunt mode switches the air control on.

class GameObject;

namespace CarAssists {

enum class Kind {
    Car,    // saloons, sports cars and the rest of the four-wheeled fleet
    Heavy,  // trucks, the tank, the monster truck: a gentler drift, a stronger righting push
    Light,  // karts, quads, carts, trikes: quick to spin, light to right
    Bike,   // two-wheelers (the balance keeps them up; no drift help)
    Board,  // the skateboard
    Hover,  // hover cars: no ground grip to drift on, so only righting and the fall limit
    Segway, // side-by-side wheels: the spin assist is its steering, at any slide
};

// Adds a tuned VehicleAssist and FlipControl (both disabled) to the car's root, which must
// already carry its Rigidbody and VehicleParent. Call once per car template.
void Fit(GameObject* car, Kind kind = Kind::Car);

}  // namespace CarAssists
