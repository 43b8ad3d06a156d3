#pragma once

// The director of the match scene: one per scene, reached through Instance. It holds the
// match's phase (waiting, countdown, round, ended), the team scores and member counts, and
// the local player's team. The master client decides the start and the end and sends them
// through the room coordinator; every client then runs the same steps here.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class GameObject;
class MPPlayerController;
class Transform;

class MPGameManager final : public Singleton<MPGameManager, SingletonPolicy::Replace, NetworkBehaviour> {
public:
    // Actor number of the first player of the sorted results; 0 until the results are made.
    // The player record itself is found through the room by this number.
    std::int32_t winner = 0;
    bool MatchInProgress = false;   // from the countdown's start to the end
    bool startMatchSent = false;    // set when the countdown starts
    bool gameStarted = false;       // from the round's start (players fight)
    bool gameEnded = false;         // once the match has ended
    bool waitingForPlayers = true;  // until the countdown starts
    float countdownTime = 6.f;      // seconds from "StartMatch" to the round
    int score_team_1 = 0, score_team_2 = 0;                // team kill scores
    int team_1_player_count = 0, team_2_player_count = 0;  // team member counts
    int localTeam_Id = 0;  // the local player's team, 1 or 2; 0 before a team is known
    bool we_won = false;   // the local player's team won (team deathmatch)
    Ref<MPPlayerController> playerAvatar;    // the local networked player
    std::vector<Ref<Transform>> otherPlayers;  // the other players' networked roots, kept by their copies
    // Where players wait before the round (content); the first one's root is the waiting area.
    std::vector<Ref<Transform>> waitSpawnPoints;
    // Shown where the local player's camera was when his player object goes without a scene
    // load (a lost connection); none in a scene without one.
    Ref<GameObject> disconnectionCamera;

    // The countdown begins; the round follows `countdownTime` seconds later.
    void StartMatch();
    // The round begins: players fight.
    void StartGame();
    // A late joiner: the match runs already, so the round begins at once.
    void SpawnDuringMatch();
    // Ends the match once.
    void EndMatch();
    bool IsMatchInProgress() const { return MatchInProgress; }
    // Where the local player starts or comes back; null when the scene has no points.
    Transform* GetSpawnPoint();
    // The local player object is going: unless a scene load runs, the disconnection camera
    // takes over where its camera `t` was.
    void HandleDisconnection(Transform* t);

    static void Declare(Declarations<MPGameManager>& d);
};
