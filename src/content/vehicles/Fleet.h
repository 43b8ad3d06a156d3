#pragma once

// The garage: every drivable car template of the world by id (the VehicleParent's `id` is
// the index), each a model of FleetLooks in its own colour and tuning, fitted for the game:
// the input bridge (disabled until driven, tilt steering off), the seated driver, the
// first-person mount, the "CDoor" zone, the exit distance, the chase camera's offsets, the
// back wheel a jump needs, the rocket of an armed car and the ignition that keeps a parked
// car silent. The phone's order templates are garage entries too.

#include <vector>

#include "content/vehicles/FleetLooks.h"

class GameManager;
class Prefab;

namespace Fleet {

inline constexpr int kGarageSize = 71;
inline constexpr int kCyberTruck = 32;
inline constexpr int kCart = 36;
inline constexpr int kTank = 54;
inline constexpr int kDeliveryCar = 56;
inline constexpr int kTaxi = 62;
inline constexpr int kArmedTruck = 63;  // the black cyber truck fires rockets from its nose
inline constexpr int kAeroplane = 64;  // left empty here: the world director puts the aeroplane in it
// The two-wheelers, the board and the hover cars, after the aeroplane's slot.
inline constexpr int kSanchez = 65, kCycle = 66, kSegway = 67, kSkate = 68, kHoverTimeCar = 69, kHoverSleigh = 70;

// The drift car, supercar, ramp truck, hypercar, kart, quad, muscle car, time car, formula
// racer, chair, monster truck, sleigh, dune buggy and tuk-tuk of the phone's orders.
inline constexpr int kDriftCar = 5, kLambo = 6, kRampy = 7, kBuggati = 8, kKart = 9, kQuad = 10, kMuscleCar = 11,
                     kDelorean = 12, kFormula = 13, kChair = 14, kThanos = 15, kSanta = 16, kDaig = 17, kTukTuk = 18;

struct Entry {
    const char* name = nullptr;  // null: an empty slot
    FleetLooks::Kind kind = FleetLooks::Kind::Saloon;
    Color paint{0, 0, 0, 0};     // alpha 0 keeps the model's own colour
    float power = 1.f, grip = 1.f;  // the tuning's engine power and tyre grip, scaled
};

// The garage's entries by id.
const std::vector<Entry>& Garage();

// Builds garage car `id` at `pos`, facing `yaw` degrees; null (and one logged line) for an
// empty slot or an id out of range.
GameObject* Build(int id, Vector3 pos, float yaw);

// The garage's templates by id, registered once per run (null for the empty slot).
const std::vector<const Prefab*>& Templates();

// Fills the director's `garageCars` and every order template `O_driftCar` … `O_TuKTuK`.
void Give(GameManager& gm);

// Fits a car built from model `m` for the game as garage kind `id` (see the header note).
// A car that drives itself (traffic) keeps its engine running: without `ignitionFollowsInput`
// its engine is not tied to the input bridge.
void FitForGame(GameObject* car, const FleetLooks::Model& m, int id, bool ignitionFollowsInput = true);

// Where a car of this model sits on flat ground (root height above the road).
float RestHeight(const FleetLooks::Model& m);

}  // namespace Fleet
