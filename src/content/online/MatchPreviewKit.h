#pragma once

// What the match's preview scenes share when they stage a fight without a network: the
// scenery of a match on one map (sky, sounds, the match world with its cabin, the map and the
// HUD), feet on the ground at a spot, the eye of a player watching from somewhere, drawn over
// the match's own cameras, another player as his remote copy shows him, and the HUD of a
// match under way.

#include <array>
#include <functional>
#include <span>

#include "content/online/MatchWorld.h"
#include "engine/math/Vector3.h"

class Camera;
class MPGameManager;
class MPPlayerController;
class MPUIManager;

namespace MatchPreviewKit {

// The scenery of a match on map `mapId`; the world as it was built.
MatchWorld::Built Scenery(int mapId);
// The match's director of a round under way (`gameStarted`), set up further by `setUp`
// before it wakes.
MPGameManager* RoundDirector(const std::function<void(MPGameManager&)>& setUp = {});
// The top of whatever stands under `at`, looking down from `above` metres over it for
// `reach` metres (0: twice `above`); `at` itself over nothing.
Vector3 Ground(Vector3 at, float above = 60.f, float reach = 0.f);
// The main camera at `from`, turned to `at`.
Camera* Watcher(Vector3 from, Vector3 at, float fieldOfView = 60.f);

// Another player as a remote copy shows him, named `name`, feet at `at` turned to `yaw`:
// his body on, his name tag on and wired, the first-person arms and every camera and ear of
// his off.
MPPlayerController* RemotePlayer(const char* name, Vector3 at, float yaw);
// The same, his body (and so his ragdolls) dressed in `costume`, the rig's eight ids.
MPPlayerController* RemotePlayer(const char* name, Vector3 at, float yaw, std::array<int, 8> costume);
// Dresses a player's body and ragdolls in `costume`, as his costume call would.
void Dress(MPPlayerController& p, std::array<int, 8> costume);

// The local player's own copy, first person, named `name`, feet at `at` turned to `yaw`,
// looking `pitch` degrees down.
MPPlayerController* OwnCopy(const char* name, Vector3 at, float yaw, float pitch);
// The local player's guns loaded and gun `gunId` in his hands at once.
void GunInHand(MPPlayerController& me, int gunId);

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
