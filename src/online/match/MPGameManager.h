#pragma once

// The director of the match scene: one per scene, reached through Instance. It holds the
// match's phase (waiting, countdown, round, ended), the team scores and member counts, and
// the local player's team. The master client decides the start and the end and sends them
// through the room coordinator; every client then runs the same steps here.

#include <cstdint>

#include "engine/core/Singleton.h"
#include "platform/multiplayer/NetworkBehaviour.h"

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

    // The countdown begins; the round follows `countdownTime` seconds later.
    void StartMatch();
    // The round begins: players fight.
    void StartGame();
    // A late joiner: the match runs already, so the round begins at once.
    void SpawnDuringMatch();
    // Ends the match once.
    void EndMatch();
    bool IsMatchInProgress() const { return MatchInProgress; }

    static void Declare(Declarations<MPGameManager>& d);
};
