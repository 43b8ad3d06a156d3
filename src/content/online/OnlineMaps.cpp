#include "content/online/OnlineMaps.h"

namespace OnlineMaps {
namespace {
ShortMatch shortMatch;
}  // namespace

void SetShortMatch(ShortMatch m) { shortMatch = m; }

// Noob Town is the small starter block, Jack's Street the big one (it holds the 10-client
// bench with room to spare), the parkour course a tight six. Rounds are eight minutes.
std::vector<MPMapInfo> Settings() {
    std::vector<MPMapInfo> maps = {
        {MapName::NoobTown, GameMode::FreeForAll, 0, 8, 480, 30, 1.f, 12.f, 2},
        {MapName::JackStreet, GameMode::FreeForAll, 1, 12, 480, 30, 1.2f, 15.f, 2},
        {MapName::ParkourPlayGround, GameMode::FreeForAll, 2, 6, 480, 30, 0.8f, 8.f, 2},
    };
    for (MPMapInfo& m : maps) {
        if (shortMatch.players > 0) m.maxPlayers = static_cast<std::uint8_t>(shortMatch.players);
        if (shortMatch.seconds > 0) m.matchTime = shortMatch.seconds;
    }
    return maps;
}

}  // namespace OnlineMaps
