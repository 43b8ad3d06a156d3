#pragma once

// The sounds and particles of a car's engine and tyres, put on a car its builder has just
// made (before its first frame): the engine loop on the engine's own source with the pitch
// range of its kind, the boost loop with its start and end clips and the exhaust flames,
// the engine smoke, and every wheel's hiss, burst and landing clips on a source of its own
// with the rim glow of a bare rim and the light it throws.
//
// The flames come out of every descendant named "Exhaust" (blowing along its forward axis);
// a car without one gets a tailpipe under the right of its rear bumper, found from its
// bodywork. The smoke rises from above the engine's object.

class GameObject;

namespace EngineFx {

enum class Kind { Saloon, SportsCar, Truck, Kart };

// Needs the car's GasMotor (or other Motor) and Wheels; a car without an engine gets its
// tyre sounds only. Call once per car.
void Attach(GameObject* car, Kind kind);

}  // namespace EngineFx
