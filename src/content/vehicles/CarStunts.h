#pragma once

// The stunt scorer every drivable car carries, with the stunts it can do and its engine for
// the nitro stunts earn. Fitted switched off: the director switches it on.

class GameObject;

namespace CarStunts {

// Adds a disabled StuntDetect to the car's root (after its VehicleParent and engine exist).
void Fit(GameObject* car);

}  // namespace CarStunts
