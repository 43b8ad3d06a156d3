#include "director/Garage.h"

#include <algorithm>

#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "vehicles/VehicleParent.h"

namespace {

VehicleParent* CarOf(const Collider& c) { return c.gameObject()->GetComponentInParent<VehicleParent>(); }

}  // namespace

void Garage::Declare(Declarations<Garage>& d) { d.Method("SaveParkedCar", &Garage::SaveParkedCar); }

std::string Garage::Key() const { return MyPlayerPrefs::GarageKey(garageId); }

void Garage::SaveParkedCar() { PlayerPrefs::SetInt(Key(), parkedCar); }

void Garage::Start() {
    const int stored = PlayerPrefs::GetInt(Key(), kNoCar);
    if (stored == kNoCar) return;
    const GameManager* gm = GameManager::Instance();
    const bool known = gm && stored >= 0 && stored < static_cast<int>(gm->garageCars.size()) &&
                       gm->garageCars[static_cast<std::size_t>(stored)];
    if (!known) {
        Debug::LogErrorF("Garage ", garageId, ": stored car ", stored, " is not in the garage list; nothing parked");
        return;
    }
    // The car drives parkedCar to its id through the trigger, like any car driven in.
    GameObject* car = Instantiate(*gm->garageCars[static_cast<std::size_t>(stored)], transform()->position(),
                                  transform()->rotation());
    if (car) car->SetActive(true);
}

void Garage::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Car")) return;
    const VehicleParent* car = CarOf(other);
    if (!car) return;
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    inside_.emplace_back(&other);
    parkedCar = car->id;
}

void Garage::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Car")) return;
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
    // A car half out is still parked: the garage empties only when no collider of any car
    // is left inside; then the car that came in last of those still inside counts.
    for (auto it = inside_.rbegin(); it != inside_.rend(); ++it) {
        if (const VehicleParent* car = CarOf(*it->get())) {
            parkedCar = car->id;
            return;
        }
    }
    parkedCar = kNoCar;
}
