/*
 * Picks the Transform at which the local player enters the match, by game mode and selected map.
 * UpdateSpawnPoints must run before a free-for-all request, because that path reads the three
 * flattened lists, while the team path reads mapPoints directly. Both test candidates against
 * other players' positions, gathered anew for each search, and fall back to a random draw when the
 * search finds nothing free. Nothing is reserved: a returned point stays a candidate for the next
 * call.
 */
#include "online/match/SpawnManager.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {
constexpr int kNoobTown = 0, kJackStreet = 1;

// A uniformly drawn entry, or null for an empty list.
Transform* RandomOf(std::span<const Ref<Transform>> points) {
    // The guard keeps the index below valid: an empty list has no element 0 to return. With three
    // points the draw has to give 0, 1 or 2, so it relies on Range leaving out its upper bound.
    if (points.empty()) return nullptr;
    return points[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))].get();
}
std::string NameOf(const Transform* t) { return t ? t->gameObject()->name() : std::string("none"); }
}  // namespace

void SpawnManager::Declare(Declarations<SpawnManager>& d) {
    d.Method("UpdateSpawnPoints", &SpawnManager::UpdateSpawnPoints);
}

// One near player settles it, so a position listed twice changes nothing, and with no other
// players every point is free.
bool SpawnManager::IsFree(Vector3 point, std::span<const Vector3> others, float distance) {
    for (Vector3 p : others) {
        if (Vector3::Distance(point, p) < distance) return false;
    }
    return true;
}

// Merges two sources without removing duplicates, as IsFree gives the same answer either way.
// Empty references and players without a controller add no position, so they block no point.
std::vector<Vector3> SpawnManager::OtherPlayerPositions() const {
    std::vector<Vector3> out;
    if (const MPGameManager* gm = MPGameManager::Instance()) {
        for (const Ref<Transform>& t : gm->otherPlayers) {
            if (const Transform* p = t.get()) out.push_back(p->position());
        }
    }
    // Team-mates leave the director's list, yet a point one of them stands on is no more free
    // than an enemy's: nobody is put inside another player.
    for (const NetPlayer* p : NetworkClient::Get().PlayerListOthers()) {
        if (const MPPlayerController* c = MPPlayerController::Of(*p)) out.push_back(c->transform()->position());
    }
    return out;
}

float SpawnManager::FreeDistance() const {
    const LumoManager* lumo = LumoManager::Instance();
    // Without a LumoManager the distance is the default that a fresh MPMapInfo carries.
    return lumo ? lumo->GetMapSpawnDistance() : MPMapInfo{}.spawnPointDistance;
}

Transform* SpawnManager::GetPointFromList(std::span<const Ref<Transform>> points) const {
    const std::vector<Vector3> others = OtherPlayerPositions();
    const float distance = FreeDistance();
    for (const Ref<Transform>& r : points) {
        if (Transform* t = r.get(); t && IsFree(t->position(), others, distance)) return t;
    }
    return nullptr;
}

std::vector<Ref<Transform>> SpawnManager::GetAllPointsInMap(int mapId) const {
    std::vector<Ref<Transform>> all;
    // A bad id gives an empty list, not a failure: with two entries in mapPoints, id 2 is logged
    // and ppGroundPoints ends up empty.
    if (mapId < 0 || mapId >= static_cast<int>(mapPoints.size())) {
        Debug::LogErrorF("SpawnManager: no spawn points for map ", mapId);
        return all;
    }
    const MapSpawnPoints& m = mapPoints[static_cast<std::size_t>(mapId)];
    all.insert(all.end(), m.randomPoints.begin(), m.randomPoints.end());
    all.insert(all.end(), m.teamOnePoints.begin(), m.teamOnePoints.end());
    all.insert(all.end(), m.teamTwoPoints.begin(), m.teamTwoPoints.end());
    return all;
}

void SpawnManager::UpdateSpawnPoints() {
    noobTownPoints = GetAllPointsInMap(0);
    jackStreetPoints = GetAllPointsInMap(1);
    ppGroundPoints = GetAllPointsInMap(2);
}

// Returns a reference to the member list, so a later UpdateSpawnPoints changes what the caller
// sees.
const std::vector<Ref<Transform>>& SpawnManager::AllPointsOfSelectedMap() const {
    const LumoManager* lumo = LumoManager::Instance();
    const int map = lumo ? lumo->selectedMapId : kNoobTown;
    if (map == kNoobTown) return noobTownPoints;
    if (map == kJackStreet) return jackStreetPoints;
    return ppGroundPoints;
}

Transform* SpawnManager::GetSpawnpoint() {
    const LumoManager* lumo = LumoManager::Instance();
    // With no LumoManager the mode counts as free-for-all, and the map lookup likewise falls back
    // to id 0.
    const int mode = lumo ? lumo->selected_game_mode : LumoManager::kFreeForAll;
    if (mode == LumoManager::kFreeForAll) return GetRandomSpawnPoint();
    if (mode == LumoManager::kTeamDeathMatch) return GetTeamSpawnPoint();
    Debug::LogErrorF("SpawnManager: no spawn points for game mode ", mode);
    return nullptr;
}

Transform* SpawnManager::GetRandomSpawnPoint() {
    const std::vector<Ref<Transform>>& points = AllPointsOfSelectedMap();
    const int n = static_cast<int>(points.size());
    if (n == 0) {
        Debug::LogError("SpawnManager: the map has no spawn points");
        return nullptr;
    }
    // With five points and a start of 3, only entries 3 and 4 are tested. If both are blocked, the
    // last line draws from all five without testing distance, so that point may be occupied.
    const int start = Random::Range(0, n);
    const std::vector<Vector3> others = OtherPlayerPositions();
    Debug::LogF("other players: ", others.size());
    const float distance = FreeDistance();
    // From the drawn start to the end of the list only; points before it are not looked at.
    for (int i = start; i < n; ++i) {
        Transform* t = points[static_cast<std::size_t>(i)].get();
        if (t && IsFree(t->position(), others, distance)) return t;
    }
    return RandomOf(points);
}

Transform* SpawnManager::GetTeamSpawnPoint() {
    const MPGameManager* gm = MPGameManager::Instance();
    const int team = gm ? gm->localTeam_Id : 0;
    // Team 0 means no team yet, and this exit comes before the map check, so waiting players need
    // no valid map id.
    if (team == 0) return RandomOf(waitSpawnPoints);
    const LumoManager* lumo = LumoManager::Instance();
    const int map = lumo ? lumo->selectedMapId : kNoobTown;
    if (map < 0 || map >= static_cast<int>(mapPoints.size())) {
        Debug::LogErrorF("SpawnManager: no spawn points for map ", map);
        return nullptr;
    }
    const MapSpawnPoints& m = mapPoints[static_cast<std::size_t>(map)];
    const std::vector<Ref<Transform>>& own = team == 1 ? m.teamOnePoints : m.teamTwoPoints;
    // Copied, unlike `own`, because the random points are appended next; through a reference they
    // would be added to the map's own team list on every spawn.
    std::vector<Ref<Transform>> other = team == 1 ? m.teamTwoPoints : m.teamOnePoints;
    other.insert(other.end(), m.randomPoints.begin(), m.randomPoints.end());
    Debug::LogF("my base ", own.size());
    Debug::LogF("other points ", other.size());
    if (Transform* t = GetPointFromList(own)) {
        Debug::LogF("my base ", NameOf(t));
        return t;
    }
    if (Transform* t = GetPointFromList(other)) {
        Debug::LogF("other points ", NameOf(t));
        return t;
    }
    // Reached when neither list has a free point: the player still starts in his own base, perhaps
    // near someone. The result is null if that base has no points, which NameOf logs as "none".
    Transform* t = RandomOf(own);
    Debug::LogF("random ", NameOf(t));
    return t;
}
