/*
 * Drives one player's part in a match through a networked object with a copy on each client. The
 * owner's copy spawns the avatar, keeps the score board and reacts to players coming and going;
 * the ownership check stops the copies of other players from repeating that work. The master
 * starts and ends the match through remote calls, which hand over to MPGameManager on each client.
 * Start times and scores travel as room and player properties, so a client that joins late can
 * rebuild the clock and the ranking from them.
 */
#include "online/match/LumoPlayerManager.h"

#include <algorithm>
#include <optional>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
// Properties are ints on the wire; a byte (or a float) from another client reads as the
// same number.
std::optional<std::int32_t> IntOf(const NetProperties& props, const std::string& key) {
    auto it = props.find(key);
    if (it == props.end()) return std::nullopt;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    if (auto* b = std::get_if<std::uint8_t>(&it->second)) return *b;
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<std::int32_t>(*f);
    return std::nullopt;
}

void PlayJoinLeave(bool join) {
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGlobalAudio(join ? audio->join : audio->leave);
}
}  // namespace

void LumoPlayerManager::Declare(Declarations<LumoPlayerManager>& d) {
    // Sent by the master's own copy only; the server refuses anybody else's.
    auto masterToAll = [](RpcTarget target) {
        RemoteRules rules;
        rules.targets = {target};
        rules.masterOnly = true;
        return rules;
    };
    // The start is buffered, so a client who joins later still receives it, while the end reaches
    // only those present when it is sent.
    d.Remote("StartMatch", &LumoPlayerManager::StartMatch, masterToAll(RpcTarget::AllBuffered));
    d.Remote("EndMatch", &LumoPlayerManager::EndMatch, masterToAll(RpcTarget::All));
    d.Method("InitScoreBoard", &LumoPlayerManager::InitScoreBoard);
    d.Method("StartMatchEverywhere", &LumoPlayerManager::StartMatchEverywhere);
    d.Method("EndMatchEveryWhere", &LumoPlayerManager::EndMatchEveryWhere);
    d.Method("DisplayRanking", &LumoPlayerManager::DisplayRanking);
    d.Method("Debuggg", &LumoPlayerManager::Debuggg);
    d.Method("pp", &LumoPlayerManager::pp);
}

bool LumoPlayerManager::IsOwnCopy() const { return IsMine(); }

void LumoPlayerManager::Awake() {
    // Set on each copy, before the ownership check, as the remote calls are sent through this
    // view.
    pv = gameObject()->GetComponent<NetworkView>();
    // Without this check each client would spawn an avatar for every player's copy and not just
    // for its own.
    if (!IsOwnCopy()) return;
    playerAvatar = NetworkObjectFactory::Instantiate(MPPlayerController::kTemplate, Vector3::zero, Quaternion::identity);
    Debug::Log("Spawned player zero");
}

// The master stamps the room's start time and adds a row for himself alone, since later players
// get theirs in OnPlayerEnteredRoom. Any other client finds players already present and builds all
// rows at once. Both then read the times the room holds.
void LumoPlayerManager::Start() {
    if (!IsOwnCopy()) return;
    NetworkClient& net = NetworkClient::Get();
    if (net.IsMasterClient()) {
        if (NetRoom* room = net.CurrentRoom()) {
            room->SetCustomProperties({{kRoomStartTimeKey, net.ServerTimestamp()}});
        }
        if (MPUIManager* ui = MPUIManager::Instance()) {
            const NetPlayer& me = net.LocalPlayer();
            ui->AddScoreBlock(me.NickName(), 0, me.ActorNumber());
            ui->SetBlockColor(me.ActorNumber(), true);
        }
    } else {
        InitScoreBoard();
    }
    VerifyRoomStartTime();
}

void LumoPlayerManager::InitScoreBoard() {
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    // The list includes the local player, whose row is the one marked.
    for (const NetPlayer* p : NetworkClient::Get().PlayerList()) {
        ui->AddScoreBlock(p->NickName(), GetValueFromPlayer(*p, "Kills"), p->ActorNumber());
        if (p->IsLocal()) ui->SetBlockColor(p->ActorNumber(), true);
    }
    // The rows came in join order: a late joiner ranks them at once by the kills already
    // scored, rather than showing a leader below players without a kill until the next score.
    DisplayRanking();
}

// Catches up with the room's state on entry. The room start time is only stored, but a match start
// time means the match was already under way, so the director is told to spawn into it. Later
// changes arrive through OnRoomPropertiesUpdate.
void LumoPlayerManager::VerifyRoomStartTime() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!room) return;
    if (auto t = IntOf(room->CustomProperties(), kRoomStartTimeKey)) roomStartTime = *t;
    if (auto t = IntOf(room->CustomProperties(), kMatchStartTimeKey)) {
        matchStartTime = *t;
        Debug::Log("Joined a running match");
        if (MPGameManager* gm = MPGameManager::Instance()) gm->SpawnDuringMatch();
    }
}

// Only changed keys are passed in, so a time that is missing here keeps its stored value. There is
// no ownership check: each copy keeps the times in its own fields.
void LumoPlayerManager::OnRoomPropertiesUpdate(const NetProperties& changed) {
    if (auto t = IntOf(changed, kRoomStartTimeKey)) roomStartTime = *t;
    if (auto t = IntOf(changed, kMatchStartTimeKey)) matchStartTime = *t;
}

void LumoPlayerManager::OnPlayerEnteredRoom(NetPlayer& newPlayer) {
    if (!IsOwnCopy()) return;
    Debug::LogF(newPlayer.NickName(), " has joined the game.");
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) ui->ShowNotification(newPlayer.NickName() + " has joined the game.");
    PlayJoinLeave(true);
    // A newcomer starts with 0 kills; later property changes refresh the row through
    // DisplayRanking.
    if (ui) ui->AddScoreBlock(newPlayer.NickName(), 0, newPlayer.ActorNumber());
    if (MPPlayerController* me = LocalAvatar()) me->InitializeGunToPlayer(newPlayer);
    NetworkClient& net = NetworkClient::Get();
    const NetRoom* room = net.CurrentRoom();
    LumoManager* lumo = LumoManager::Instance();
    const MPGameManager* gm = MPGameManager::Instance();
    // Only the master starts the match, and only when the arrival fills the room: with a limit of
    // 8, a count of 7 keeps waiting and 8 starts. The gameStarted test keeps a player who refills
    // a running match from starting it again.
    if (net.IsMasterClient() && gm && !gm->gameStarted && room && lumo &&
        room->PlayerCount() == static_cast<int>(lumo->GetMaxPlayerInMap())) {
        StartMatchEverywhere();
    }
}

// Must run on the master, since StartMatch is declared masterOnly. With two or more players the
// match start time is published and the call sent; with fewer, the room start time is set anew, so
// the wait begins again.
void LumoPlayerManager::StartMatchEverywhere() {
    NetworkClient& net = NetworkClient::Get();
    NetRoom* room = net.CurrentRoom();
    if (!room) return;
    if (net.PlayerList().size() >= 2) {
        // Besides giving the clock, this property is what VerifyRoomStartTime on a late joiner
        // takes as the sign of a running match.
        room->SetCustomProperties({{kMatchStartTimeKey, net.ServerTimestamp()}});
        if (NetworkView* v = pv.get()) v->RPC("StartMatch", RpcTarget::AllBuffered);
    } else {
        room->SetCustomProperties({{kRoomStartTimeKey, net.ServerTimestamp()}});
    }
}

void LumoPlayerManager::StartMatch() {
    Debug::Log("StartMatch received");
    // The call is buffered and can reach a client whose match already runs; the gameStarted test
    // makes such a repeat harmless.
    if (MPGameManager* gm = MPGameManager::Instance(); gm && !gm->gameStarted) gm->StartMatch();
}

void LumoPlayerManager::EndMatchEveryWhere() {
    if (!NetworkClient::Get().IsMasterClient()) return;
    if (NetworkView* v = pv.get()) v->RPC("EndMatch", RpcTarget::All);
}

// Runs on each client that receives the call. The master also closes the room so nobody joins a
// finished match; the IsOpen test avoids a needless second change.
void LumoPlayerManager::EndMatch() {
    NetworkClient& net = NetworkClient::Get();
    // Only the master may change the room; the server refuses anybody else.
    if (net.IsMasterClient()) {
        if (NetRoom* room = net.CurrentRoom(); room && room->IsOpen()) room->SetIsOpen(false);
    }
    Debug::Log("EndMatch received");
    if (MPGameManager* gm = MPGameManager::Instance()) gm->EndMatch();
}

void LumoPlayerManager::OnPlayerLeftRoom(NetPlayer& otherPlayer) {
    if (!IsOwnCopy()) return;
    Debug::LogF(otherPlayer.NickName(), " has left the game.");
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) ui->ShowNotification(otherPlayer.NickName() + " has left the game.");
    PlayJoinLeave(false);
    // The row is found by the actor number as text, so two players with the same nickname are not
    // mixed up.
    if (ui) ui->RemoveOtherPlayerScoreBlock(std::to_string(otherPlayer.ActorNumber()));

    // Walk-over end in team deathmatch, against the master's own team.
    const MPGameManager* gm = MPGameManager::Instance();
    LumoManager* lumo = LumoManager::Instance();
    // The walk-over applies only to a running team deathmatch, and only the master decides it, so
    // the end is sent once.
    if (!gm || !gm->gameStarted || gm->gameEnded || !NetworkClient::Get().IsMasterClient() || !lumo ||
        lumo->selected_game_mode != LumoManager::kTeamDeathMatch) {
        return;
    }
    for (NetPlayer* p : NetworkClient::Get().PlayerList()) {
        const int team = TeamOfAvatar(*p);
        if (team == 0) continue;  // no live avatar: nobody to fight for either side
        if (team != gm->localTeam_Id) {
            Debug::Log("Enemy is fighting");
            return;
        }
    }
    // Reached only if no listed player has an avatar on another team than the master's. With the
    // master on team 1, teams 1, 0, 1 end the match, while 1, 2 returns above and play goes on.
    EndMatchEveryWhere();
    if (ui) ui->ShowMessage("Enemy chickened out lol");
    Debug::Log("Enemy chickened out");
}

// Neither the player nor the changed keys matter: one new kill can move several rows, so the whole
// ranking is rebuilt.
void LumoPlayerManager::OnPlayerPropertiesUpdate(NetPlayer& /*target*/, const NetProperties& /*changed*/) {
    if (!IsOwnCopy()) return;
    DisplayRanking();
}

void LumoPlayerManager::DisplayRanking() {
    // Stored before the UI check, so the ranking stays current even when there is no UI to show
    // it.
    shownRanking_ = RankingLines();
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    for (const ScoreLine& l : shownRanking_) ui->UpdateScoreBoard(l.nickname, l.kills, l.rank, l.actor, l.killStreak);
}

std::vector<ScoreLine> LumoPlayerManager::RankingLines() {
    const std::vector<NetPlayer*> ranked = RankByKills(NetworkClient::Get().PlayerList());
    std::vector<ScoreLine> lines;
    lines.reserve(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const NetPlayer& p = *ranked[i];
        // The rank here counts from 0, so the leader has rank 0; GetSortedPlayerScores counts from
        // 1.
        lines.push_back({p.NickName(), GetValueFromPlayer(p, "Kills"), static_cast<int>(i), p.ActorNumber(),
                         GetValueFromPlayer(p, "KS")});
    }
    return lines;
}

int LumoPlayerManager::GetValueFromPlayer(const NetPlayer& player, const std::string& key) {
    return ValueOf(player.CustomProperties(), key);
}

// A missing or unreadable value counts as 0, so a player whose properties have not arrived yet
// ranks as one without a score.
int LumoPlayerManager::ValueOf(const NetProperties& props, const std::string& key) {
    return IntOf(props, key).value_or(0);
}

// Returns 0 for a player without an avatar. OnPlayerLeftRoom relies on this to leave such players
// out of the walk-over check.
int LumoPlayerManager::TeamOfAvatar(const NetPlayer& player) {
    const MPPlayerController* avatar = MPPlayerController::Of(player);
    return avatar ? avatar->myteamId : 0;
}

// Awake fills playerAvatar only on the owner's copy, so callers must expect null elsewhere.
MPPlayerController* LumoPlayerManager::LocalAvatar() const {
    GameObject* go = playerAvatar.get();
    return go ? go->GetComponent<MPPlayerController>() : nullptr;
}

// Builds the final table and also records the winner, so it is more than a query. It orders by
// RankForResults, not by the RankByKills of the live board. The team column holds 0 outside team
// deathmatch.
std::vector<PlayerScore> LumoPlayerManager::GetSortedPlayerScores() {
    const std::vector<NetPlayer*> ranked = RankForResults(NetworkClient::Get().PlayerList());
    const LumoManager* lumo = LumoManager::Instance();
    const bool teams = lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
    std::vector<PlayerScore> rows;
    rows.reserve(ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const NetPlayer& p = *ranked[i];
        rows.push_back({static_cast<int>(i) + 1, p.NickName(), GetValueFromPlayer(p, "Kills"),
                        GetValueFromPlayer(p, "Deaths"), teams ? TeamOfAvatar(p) : 0});
    }
    // The first row's actor number becomes the winner; with no players, the director's earlier
    // value stays.
    if (MPGameManager* gm = MPGameManager::Instance(); gm && !ranked.empty()) gm->winner = ranked.front()->ActorNumber();
    return rows;
}

// Balances by head count first and by score only when the counts are equal. Members 3 and 2 give
// team 2 whatever the score; members 2 and 2 with scores 10 and 7 also give team 2, the one
// behind. A full tie, or a player alone in the room, gives team 1.
std::uint8_t LumoPlayerManager::ChooseTeam(int roomPlayers, int members1, int members2, int score1, int score2) {
    if (roomPlayers <= 1) {
        Debug::Log("TeamToSelect: alone in the room, team 1");
        return 1;
    }
    if (members1 > members2) {
        Debug::Log("TeamToSelect: team 1 has more players, team 2");
        return 2;
    }
    if (members2 > members1) {
        Debug::Log("TeamToSelect: team 2 has more players, team 1");
        return 1;
    }
    if (score1 > score2) {
        Debug::Log("TeamToSelect: players are equal and team 1 is ahead, team 2");
        return 2;
    }
    if (score2 > score1) {
        Debug::Log("TeamToSelect: players are equal and team 2 is ahead, team 1");
        return 1;
    }
    Debug::Log("TeamToSelect: players are equal and team scores are equal, team 1");
    return 1;
}

// Picks a team and counts the pick at once in the director's numbers, so call it once for each
// player to be placed. From 2 and 2 members with equal scores it returns 1 and leaves 3 and 2.
std::uint8_t LumoPlayerManager::TeamToSelect() {
    // Refreshed before the member counts are used, so the choice does not rest on old team lists.
    NetTeams::Get().RefreshMembers();
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    MPGameManager* gm = MPGameManager::Instance();
    if (!gm) {
        Debug::LogError("TeamToSelect: no match director in this scene, team 1");
        return 1;
    }
    const std::uint8_t team = ChooseTeam(room ? room->PlayerCount() : 0, gm->team_1_player_count,
                                         gm->team_2_player_count, gm->score_team_1, gm->score_team_2);
    (team == 1 ? gm->team_1_player_count : gm->team_2_player_count) += 1;
    return team;
}

double LumoPlayerManager::SecondsBetween(std::int32_t later, std::int32_t earlier) {
    // The timestamps are 32-bit milliseconds that wrap from the largest to the smallest int.
    // Subtracting as unsigned avoids signed overflow and gives the right gap across the wrap: from
    // 2147483000 to -2147483000 is 1296 ms, so 1.296 s. Swapped arguments give a negative result,
    // and the gap must stay under 2^31 ms, about 24.8 days.
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier));
    return diff / 1000.0;
}

void LumoPlayerManager::Debuggg() {
    const NetworkClient& net = NetworkClient::Get();
    Debug::LogF("Time : ", net.ServerTime());
    Debug::LogF("Time Stamp : ", net.ServerTimestamp());
}

// The rows are dropped; what remains of the call is the winner it stores in the director.
void LumoPlayerManager::pp() { GetSortedPlayerScores(); }
