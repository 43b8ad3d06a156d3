#pragma once

// What a player wears: eight ids into the clothing catalogue. Shared by reference between
// the cross-scene state and the local player's avatar, so a change shows on both.

#include <cstdint>

struct Costume {
    std::int32_t hatId = 0;
    std::int32_t eyewearId = 0;
    std::int32_t facialHair = 0;
    std::int32_t beardId = 0;  // stored and sent, never shown
    std::int32_t skinId = 0;
    std::int32_t shirtId = 0;
    std::int32_t pantId = 0;
    std::int32_t shoesId = 0;

    bool operator==(const Costume&) const = default;
};
