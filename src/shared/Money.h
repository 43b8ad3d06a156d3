#pragma once

// The bank's save record (the "/BankSave.vurto" file): the balance, which may be negative.

#include <cstdint>
#include <optional>

#include "engine/serial/NrbfObject.h"

struct Money {
    static constexpr const char* kClass = "Money";

    std::int32_t TotalMoney = 0;

    NrbfObject ToObject() const;
    static std::optional<Money> FromObject(const NrbfObject& o);
    static const NrbfObject& Shape();
};
