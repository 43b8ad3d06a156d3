#pragma once

// The three online maps' settings, as the connection client holds them by map id.

#include <vector>

#include "online/match/MPMapInfo.h"

namespace OnlineMaps {
std::vector<MPMapInfo> Settings();
}
