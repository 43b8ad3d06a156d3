#pragma once

// The room coordinator: every client makes one from the networked template
// "LUMO_PLAYER_MANAGER" when the match scene is built, so each client holds one copy per
// player. The local client's own copy fills the scoreboard, greets and sees off players,
// keeps the ranking and follows the room's two server-time marks; the master client's own
// copy starts and ends the match for everybody ("StartMatch", "EndMatch"), picks teams for
// newcomers and ends a team match whose other team walked out. It also builds the sorted
// result rows.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/multiplayer/NetValue.h"
#include "platform/multiplayer/NetworkBehaviour.h"

class GameObject;
class MPPlayerController;
class NetPlayer;
class NetworkView;

// One row of the match results.
struct PlayerScore {
    int position = 0;  // rank from 1
    std::string playerName;
    int kills = 0;
    int deaths = 0;
    int team_id = 0;  // 1 or 2 in team deathmatch, 0 otherwise

    bool operator==(const PlayerScore&) const = default;
};

// One scoreboard line as the ranking hands it to the match HUD.
struct ScoreLine {
    std::string nickname;
    int kills = 0;
    int rank = 0;  // from 0, top of the board first
    std::int32_t actor = 0;
    int killStreak = 0;

    bool operator==(const ScoreLine&) const = default;
};

class LumoPlayerManager final : public NetworkBehaviour {
public:
    static constexpr const char* kTemplate = "LUMO_PLAYER_MANAGER";
    static constexpr const char* kRoomStartTimeKey = "RoomStartTime";
    static constexpr const char* kMatchStartTimeKey = "MatchStartTime";

    Ref<NetworkView> pv;
    Ref<GameObject> playerAvatar;  // the local networked player, made by the own copy
    std::int32_t matchStartTime = 0;  // server ms at which the match's countdown began
    std::int32_t roomStartTime = 0;   // server ms at which the current wait began
    std::vector<std::string> otherNames;  // not used
    bool noKillsYet = true;               // not used

    void InitScoreBoard();
    void VerifyRoomStartTime();
    // Master only by its callers: two or more players start the match, fewer restart the wait.
    void StartMatchEverywhere();
    void EndMatchEveryWhere();
    // Remote calls.
    void StartMatch();
    void EndMatch();

    void DisplayRanking();
    // The scoreboard's lines in rank order, from the room's player list.
    static std::vector<ScoreLine> RankingLines();
    // The lines the last DisplayRanking wrote to the scoreboard.
    const std::vector<ScoreLine>& shownRanking() const { return shownRanking_; }
    std::vector<PlayerScore> GetSortedPlayerScores();
    std::uint8_t TeamToSelect();

    // Developer actions.
    void Debuggg();
    void pp();

    // ---- the rules, apart from the room ----
    // The player's integer property under `key`, 0 when absent (or not a number).
    static int GetValueFromPlayer(const NetPlayer& player, const std::string& key);
    static int ValueOf(const NetProperties& props, const std::string& key);
    // By "Kills" descending; equal kills keep the list's order. P is a player record (its
    // CustomProperties()).
    template <class P>
    static std::vector<P*> RankByKills(std::vector<P*> players) {
        std::stable_sort(players.begin(), players.end(), [](const P* a, const P* b) {
            return ValueOf(a->CustomProperties(), "Kills") > ValueOf(b->CustomProperties(), "Kills");
        });
        return players;
    }
    // By "Kills" descending, then "Deaths" ascending; ties keep the list's order.
    template <class P>
    static std::vector<P*> RankForResults(std::vector<P*> players) {
        std::stable_sort(players.begin(), players.end(), [](const P* a, const P* b) {
            const int ka = ValueOf(a->CustomProperties(), "Kills"), kb = ValueOf(b->CustomProperties(), "Kills");
            if (ka != kb) return ka > kb;
            return ValueOf(a->CustomProperties(), "Deaths") < ValueOf(b->CustomProperties(), "Deaths");
        });
        return players;
    }
    // The team for a newcomer from the room's size, the member counts and the team scores;
    // logs its reason.
    static std::uint8_t ChooseTeam(int roomPlayers, int members1, int members2, int score1, int score2);
    // Seconds from `earlier` to `later`, two server timestamps, across the 32-bit wrap.
    static double SecondsBetween(std::int32_t later, std::int32_t earlier);

    // ---- service callbacks ----
    void OnPlayerEnteredRoom(NetPlayer& newPlayer) override;
    void OnPlayerLeftRoom(NetPlayer& otherPlayer) override;
    void OnRoomPropertiesUpdate(const NetProperties& changed) override;
    void OnPlayerPropertiesUpdate(NetPlayer& target, const NetProperties& changed) override;

    static void Declare(Declarations<LumoPlayerManager>& d);

protected:
    void Awake() override;
    void Start() override;

private:
    bool IsOwnCopy() const;
    // The team of the player's avatar; 0 while the player has no live avatar.
    static int TeamOfAvatar(const NetPlayer& player);
    // The local networked player this copy made; null on the other copies.
    MPPlayerController* LocalAvatar() const;

    std::vector<ScoreLine> shownRanking_;
};
