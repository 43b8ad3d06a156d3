#pragma once

// The property dealers' save record (the "/PDealer.vurto" file): which properties are bought,
// by property index.

#include <optional>
#include <vector>

#include "engine/serial/NrbfObject.h"

struct Property {
    static constexpr const char* kClass = "Property";
    static constexpr int kLength = 10;  // never shorter, so a file keeps its length

    std::vector<bool> RealEstate = std::vector<bool>(kLength, false);

    // At least kLength long, longer for a world with more properties.
    static Property ForWorld(int propertyCount);

    NrbfObject ToObject() const;
    static std::optional<Property> FromObject(const NrbfObject& o);
    static const NrbfObject& Shape();
};
