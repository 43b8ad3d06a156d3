#pragma once

// The gun shop's save record (the "/GunSave.vurto" file): which shop guns are bought and how
// many rounds each real gun carries, reserve and magazine together, both by shop index.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/serial/NrbfObject.h"

struct GunSave {
    static constexpr const char* kClass = "GunSave";
    static constexpr int kLength = 15;  // arrays are never shorter, so a file keeps its length

    std::vector<bool> boughtGuns = std::vector<bool>(kLength, false);
    std::vector<std::int32_t> ammo = std::vector<std::int32_t>(kLength, 0);

    // Both arrays at least kLength long, longer for a bigger shop.
    static GunSave ForShop(int gunCount);

    NrbfObject ToObject() const;
    // Empty when the object is not shaped like the record.
    static std::optional<GunSave> FromObject(const NrbfObject& o);
    // The shape a file must have (class, members, types).
    static const NrbfObject& Shape();
};
