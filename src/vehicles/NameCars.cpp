/*
 * Batch edits on scene objects: two methods walk the `cars` list and the third walks the hierarchy
 * under this object. None of them needs another to have run first.
 */
#include "vehicles/NameCars.h"

#include <algorithm>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "vehicles/VehicleParent.h"

void NameCars::SetID() {
    for (size_t i = 0; i < cars.size(); ++i) {
        GameObject* car = cars[i].get();
        VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
        // An empty slot or a car without a VehicleParent is passed over but still uses up its
        // index, so the cars after it keep their numbers.
        if (vp) vp->id = static_cast<int>(i);
    }
}

void NameCars::SetNamesandIds() {
    for (const Ref<GameObject>& ref : cars) {
        const GameObject* car = ref.get();
        if (!car) continue;
        const std::string& name = car->name();
        const size_t at = name.find('_');
        if (at == std::string::npos) continue;
        // `at` is a character position, not the car's place in the list: "Van_Red" gives "Red" and
        // 3.
        Debug::LogF(name.substr(at + 1), " index: ", at);
    }
}

void NameCars::RenameRagdoll() {
    for (Transform* t : GetComponentsInChildren<Transform>(true)) {
        std::string name = t->gameObject()->name();
        if (name.find('_') == std::string::npos) continue;
        std::replace(name.begin(), name.end(), '_', ':');
        t->gameObject()->SetName(name);
        Debug::Log(name);
    }
}
