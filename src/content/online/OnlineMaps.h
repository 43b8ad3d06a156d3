#pragma once

// The three online maps' settings, as the connection client holds them by map id.

#include <vector>

#include "online/match/MPMapInfo.h"

namespace OnlineMaps {
std::vector<MPMapInfo> Settings();

// Developer runs (the command line's --match-players and --match-seconds) may shorten every
// map's match: rooms of `players` start the moment they are full, rounds last `seconds`.
// 0 keeps each map's own value.
struct ShortMatch {
    int players = 0;
    int seconds = 0;
};
void SetShortMatch(ShortMatch m);
}
