#pragma once

// The costume file's record ("/Animation.anm"): one Costume, written as the class "MorviSave"
// whose member "myCostume" is a "Costume" of eight Int32 members in the record's order.

#include <optional>

#include "engine/serial/NrbfObject.h"
#include "shared/Costume.h"

struct MorviSave {
    static constexpr const char* kClass = "MorviSave";
    static constexpr const char* kCostumeClass = "Costume";

    Costume myCostume;

    NrbfObject ToObject() const;
    // Empty when the object is not shaped like the record.
    static std::optional<MorviSave> FromObject(const NrbfObject& o);
    // The shape a file must have (classes, members, types).
    static const NrbfObject& Shape();
};
