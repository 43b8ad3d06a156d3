#pragma once

// What the match previews share when they stage a fight without a network: the ground under
// a point, and another player as his remote copy shows him.

#include <array>
#include <span>

#include "engine/math/Vector3.h"

class MPPlayerController;
class MPUIManager;

namespace MatchPreviewKit {

// The first surface under `at` from `above` metres over it, within `reach`; `at` itself
// when there is none.
Vector3 Ground(Vector3 at, float above = 2.5f, float reach = 12.f);

// Another player as a remote copy shows him, named `name`, feet at `at` turned to `yaw`:
// his body dressed in `costume` (the rig's eight ids), his name tag on and wired, the
// first-person arms and every camera and ear of his off.
MPPlayerController* RemotePlayer(const char* name, Vector3 at, float yaw, std::array<int, 8> costume);

// One row of a staged scoreboard.
struct BoardRow {
    const char* name;
    int kills;
    int streak;
};
// The HUD in mid-match: `rows` ranked as the coordinator would (row i shows rank i + 1),
// the local player's rank `ownRank` and his kills from that row, the round clock, the
// ping, a public room's HUD (no private-match settings) and a full weapon bar.
void MidMatchHud(MPUIManager& ui, std::span<const BoardRow> rows, int ownRank, const char* clock);

}  // namespace MatchPreviewKit
