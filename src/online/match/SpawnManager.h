#pragma once

// Where a player comes into the match once the round runs: in free-for-all a point of the
// map with nobody near it, in team deathmatch the own team's base first. The director asks
// through MPGameManager::GetSpawnPoint (before the round every player waits in the waiting
// area instead). A point is free when no other player stands nearer to it than the map's
// spawn distance; one exactly at that distance does not block it.

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "online/match/MapSpawnPoints.h"

class Transform;

class SpawnManager final : public Behaviour {
public:
    std::vector<MapSpawnPoints> mapPoints;       // one per map id
    // Team deathmatch while the local player has no team yet.
    std::vector<Ref<Transform>> waitSpawnPoints;
    // Every point of each map (random, then team 1, then team 2), prepared by
    // UpdateSpawnPoints when the scene is made; nothing rebuilds them while it runs.
    std::vector<Ref<Transform>> noobTownPoints, jackStreetPoints, ppGroundPoints;

    // By the room's mode: free-for-all or team choice; null in any other mode.
    Transform* GetSpawnpoint();
    Transform* GetRandomSpawnPoint();
    Transform* GetTeamSpawnPoint();
    // The first free point of `points` in list order, or null when none is free.
    Transform* GetPointFromList(std::span<const Ref<Transform>> points) const;
    // A new list: the map's random points, then team 1's, then team 2's.
    std::vector<Ref<Transform>> GetAllPointsInMap(int mapId) const;
    // Fills the three all-points lists from `mapPoints`.
    void UpdateSpawnPoints();

    // Whether nobody of `others` stands nearer to `point` than `distance` metres.
    static bool IsFree(Vector3 point, std::span<const Vector3> others, float distance);

    static void Declare(Declarations<SpawnManager>& d);

private:
    // The other players' positions as the director knows them, and the map's free distance.
    std::vector<Vector3> OtherPlayerPositions() const;
    float FreeDistance() const;
    const std::vector<Ref<Transform>>& AllPointsOfSelectedMap() const;
};
