#pragma once

// A garage that keeps one parked car from one run of the game to the next. It watches the
// "Car" colliders in its trigger; the car standing inside is stored under the garage's
// preference key when the game is saved, and built again at the next start.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Collider;

class Garage final : public Behaviour {
public:
    static constexpr int kNoCar = 399;

    int garageId = 0;        // its number in the preference key
    int parkedCar = kNoCar;  // garage car id of the car inside

    // "GC" followed by the id for ids above 0; "GC" alone otherwise.
    std::string Key() const;
    void SaveParkedCar();

    static void Declare(Declarations<Garage>& d);  // "SaveParkedCar"

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void Start() override;

private:
    // The "Car" colliders inside now, in the order they came in. A car with several colliders
    // counts as inside while any of them is.
    std::vector<Ref<Collider>> inside_;
};
