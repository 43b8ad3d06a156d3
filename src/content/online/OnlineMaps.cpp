#include "content/online/OnlineMaps.h"

namespace OnlineMaps {

// Noob Town is the small starter block, Jack's Street the big one (it holds the 10-client
// bench with room to spare), the parkour course a tight six. Rounds are eight minutes.
std::vector<MPMapInfo> Settings() {
    return {
        {MapName::NoobTown, GameMode::FreeForAll, 0, 8, 480, 30, 1.f, 12.f, 2},
        {MapName::JackStreet, GameMode::FreeForAll, 1, 12, 480, 30, 1.2f, 15.f, 2},
        {MapName::ParkourPlayGround, GameMode::FreeForAll, 2, 6, 480, 30, 0.8f, 8.f, 2},
    };
}

}  // namespace OnlineMaps
