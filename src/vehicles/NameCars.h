#pragma once

// A tool for preparing the car templates, run from a test or a tool and never in the game:
// numbers the cars by their place in the list (the garages store that number and pick the
// template from the director's garage list by it, so the two lists share one order) and
// tidies object names.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

class NameCars final : public Behaviour {
public:
    std::vector<Ref<GameObject>> cars;  // in the garage's order; an empty slot stays empty

    // Each car's VehicleParent id becomes its index in `cars` (0 for the first).
    void SetID();
    // Logs, for each car whose name has a "_", the name past the first "_", then " index: "
    // and where that "_" stands. Names are left as they are.
    void SetNamesandIds();
    // This object and everything below it: every "_" in a name becomes ":"; each new name is
    // logged.
    void RenameRagdoll();
};
