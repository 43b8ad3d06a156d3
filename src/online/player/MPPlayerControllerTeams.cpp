// The networked player's team in team deathmatch: the master picks each newcomer's team and
// answers him alone; each player records his team with the teams utility and announces it
// to the others with a buffered call, so a late joiner learns every team in join order.
// Every client shows each other player as a team-mate (blue, always on the minimap, body on
// the default layer) or an enemy (red, on the minimap only after a shot, body on the enemy
// layer). The director's member counts follow each copy's team: a join raises one count, a
// switch moves the player from one count to the other, a leaver lowers his.
//
// Sections: member counts; assignment (first frame, asking, the master's answer); joining
// and switching (owner's copy); announcements and colours (remote copies).

#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetTeams.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkClient.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/MatchCatalogue.h"

namespace {
constexpr int kFirstTeam = 1;

bool TeamMatch() {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
}
bool IsTeam(int teamId) { return teamId >= 1 && teamId <= MatchCatalogue::kTeamCount; }
std::uint8_t Byte(int teamId) { return static_cast<std::uint8_t>(teamId); }

// The team the local player takes when he is master himself and nobody can pick for him:
// the coordinator's rule for a newcomer (joining counts him). The members are read from the
// room's players, not the director's counts: a master who left a moment ago is out of the
// room already while his copy, and so his count, goes only at the end of the frame.
int OwnPick() {
    const MPGameManager* gm = MPGameManager::Instance();
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    NetTeams& teams = NetTeams::Get();
    teams.RefreshMembers();
    if (!gm) return kFirstTeam;
    return LumoPlayerManager::ChooseTeam(room ? room->PlayerCount() : 1, teams.MembersCount(1), teams.MembersCount(2),
                                         gm->score_team_1, gm->score_team_2);
}
}  // namespace

// ---- member counts ---------------------------------------------------------------------------

void MPPlayerController::MoveTeamCount(int from, int to) {
    MPGameManager* gm = MPGameManager::Instance();
    if (!gm || from == to) return;
    if (from == 1) --gm->team_1_player_count;
    if (from == 2) --gm->team_2_player_count;
    if (to == 1) ++gm->team_1_player_count;
    if (to == 2) ++gm->team_2_player_count;
}

std::string MPPlayerController::TeamEntry(int teamId) {
    const std::vector<NetTeam>& teams = NetTeams::Get().GetAvailableTeams();
    const auto entry = static_cast<std::size_t>(teamId - 1);
    return teamId >= 1 && entry < teams.size() ? teams[entry].name : "(unlisted)";
}

// ---- assignment ------------------------------------------------------------------------------

void MPPlayerController::TakeTeamAtFirstFrame() {
    if (!TeamMatch()) return;
    NetworkClient& net = NetworkClient::Get();
    if (!net.IsMasterClient()) {
        AskMasterForTeam();
        Debug::Log("I am not the master... sending assign request");
        return;
    }
    const NetRoom* room = net.CurrentRoom();
    if (room && room->PlayerCount() == 1) {
        JoinTeam(kFirstTeam);  // alone in the room: no one to ask
        return;
    }
    // A master whose room filled while his scene loaded has nobody to ask either: left
    // teamless he would fight for neither side, so he picks as he would for a newcomer.
    Debug::Log("the master with company: picking my own team");
    JoinTeam(OwnPick());
    RecolourOthers();  // announcements that came before showed everyone as an enemy
}

void MPPlayerController::AskMasterForTeam() {
    if (!ownCopy_ || myteamId != 0) {
        awaitingTeam_ = false;
        return;
    }
    if (NetworkClient::Get().IsMasterClient()) {
        Debug::Log("no team yet and now the master: picking my own");
        JoinTeam(OwnPick());
        RecolourOthers();  // announcements that came before showed everyone as an enemy
        return;
    }
    NetworkView* view = SendingView("team request");
    if (!view) return;
    if (awaitingTeam_) Debug::Log("no team yet: asking the master again");
    awaitingTeam_ = true;
    view->RPC("GetTeamFromMaster", RpcTarget::MasterClient);
    // A master who leaves before answering never will: ask again until a team comes.
    CancelInvoke(&MPPlayerController::AskMasterForTeam);
    Invoke(&MPPlayerController::AskMasterForTeam, kTeamAnswerWait);
}

void MPPlayerController::OnMasterClientSwitched(NetPlayer& newMaster) {
    if (!awaitingTeam_ || myteamId != 0) return;
    Debug::LogF("the master changed to actor ", newMaster.ActorNumber(), " before my team came: asking again");
    AskMasterForTeam();
}

void MPPlayerController::GetTeamFromMaster(const RpcInfo& info) {
    const std::int32_t asker = info.sender ? info.sender->ActorNumber() : 0;
    Debug::LogF("team asked for by actor ", asker);
    if (!NetworkClient::Get().IsMasterClient()) {
        Debug::LogErrorF("team request from actor ", asker, " reached a client that is not the master");
        return;
    }
    NetworkView* view = networkView();
    NetPlayer* owner = view ? view->Owner() : nullptr;
    if (!owner || asker == 0 || owner->ActorNumber() != asker) {
        Debug::LogErrorF("team request from actor ", asker, " on a player that is not his: ignored");
        return;
    }
    if (myteamId == 0) {
        MPGameManager* gm = MPGameManager::Instance();
        LumoPlayerManager* coordinator = gm ? gm->playerManager.get() : nullptr;
        if (!coordinator) {
            Debug::LogError("team request: no room coordinator to pick a team");
            return;
        }
        myteamId = coordinator->TeamToSelect();  // counts him in
    } else {
        // A repeated request (the answer was slow): the same team again, counted once.
        Debug::LogF("actor ", asker, " asked again: team ", myteamId);
    }
    view->RPC("JoinTeam_RPC", *owner, {Byte(myteamId)});
}

void MPPlayerController::JoinTeam_RPC(std::uint8_t team) {
    Debug::LogF("Recieved Assigned Team : ", static_cast<int>(team));
    if (!ownCopy_) return;
    if (myteamId != 0) {
        // A second answer (asked again, or a new master answered too): the first one stands.
        Debug::LogF("already in team ", myteamId, "; the answer for team ", static_cast<int>(team), " is ignored");
        return;
    }
    JoinTeam(team);
    MPGameManager* gm = MPGameManager::Instance();
    if (!gm) return;
    if (gm->gameStarted && !gm->gameEnded) Respawn();  // joined a running match
    RecolourOthers();
}

void MPPlayerController::RecolourOthers() {
    MPGameManager* gm = MPGameManager::Instance();
    if (!gm) return;
    // A copy: team-mates leave the list as they are recoloured.
    const std::vector<Ref<Transform>> others = gm->otherPlayers;
    for (const Ref<Transform>& t : others) {
        Transform* root = t.get();
        MPPlayerController* other = root ? root->gameObject()->GetComponent<MPPlayerController>() : nullptr;
        if (other) other->UpdateTeamInfo(other->myteamId);
    }
}

// ---- joining and switching (owner's copy) ---------------------------------------------------

void MPPlayerController::JoinTeam(int teamToJoin) {
    if (!IsTeam(teamToJoin)) {
        Debug::LogErrorF("player: no team ", teamToJoin, " to join");
        return;
    }
    NetTeams& teams = NetTeams::Get();
    if (teams.LocalTeam()) {
        teams.SwitchTeam(Byte(teamToJoin));  // left over from an earlier team: moved, not refused
    } else {
        teams.JoinTeam(Byte(teamToJoin));
    }
    TakeOwnTeam(teamToJoin, "I've joined the team ");
}

void MPPlayerController::SwitchTeam(int teamToJoin) {
    if (!IsTeam(teamToJoin)) {
        Debug::LogErrorF("player: no team ", teamToJoin, " to switch to");
        return;
    }
    NetTeams::Get().SwitchTeam(Byte(teamToJoin));
    TakeOwnTeam(teamToJoin, "I've switched to the team ");
}

void MPPlayerController::TakeOwnTeam(int teamId, const char* logLead) {
    const int before = myteamId;
    myteamId = teamId;
    awaitingTeam_ = false;
    CancelInvoke(&MPPlayerController::AskMasterForTeam);
    if (MPGameManager* gm = MPGameManager::Instance()) gm->localTeam_Id = teamId;
    if (NetworkView* v = SendingView("team")) v->RPC("RPC_UpdateTeamInfo", RpcTarget::OthersBuffered, {Byte(teamId)});
    Debug::LogF(logLead, TeamEntry(teamId), " code ", teamId);
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateTDMScore();
    // Counted in here on his own client; a switch takes him out of the old team's count.
    MoveTeamCount(before, teamId);
}

void MPPlayerController::test() {
    const NetTeam* team = NetTeams::Get().LocalTeam();
    Debug::LogF("my team code ", team ? static_cast<int>(team->code) : 0);
}

// ---- announcements and colours (remote copies) ----------------------------------------------

void MPPlayerController::RPC_UpdateTeamInfo(std::uint8_t team) {
    if (ownCopy_) return;  // sent to the others only
    // The count follows the copy: a first announcement raises the new team's, a switch moves
    // him across, and a team the master already counted when he picked it is not counted again.
    const int before = myteamId;
    UpdateTeamInfo(team);
    MoveTeamCount(before, team);
    NetTeams::Get().RefreshMembers();
}

void MPPlayerController::SetBodyLayer(int layer) {
    Transform* body = avatar.get();
    if (!body) return;
    std::vector<Transform*> open{body};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        t->gameObject()->SetLayer(layer);
        for (Transform* child : t->children()) open.push_back(child);
    }
}

void MPPlayerController::UpdateTeamInfo(int teamId) {
    const NetworkView* view = networkView();
    const NetPlayer* owner = view ? view->Owner() : nullptr;
    const std::int32_t actor = owner ? owner->ActorNumber() : 0;
    Debug::LogF("RPC_UpdateTeamInfo : actor", Nick(), " ", actor, " has team ", teamId, " and pvNum is ", actor);
    MPGameManager* gm = MPGameManager::Instance();
    MPUIManager* ui = MPUIManager::Instance();
    const bool mate = gm && IsTeam(teamId) && teamId == gm->localTeam_Id;
    const Color c = ui ? (mate ? ui->blue : ui->red) : Color::white;
    if (ui) {
        if (Text* t = NameTagText.get()) t->SetColor(c);
        if (Image* bar = avtarhealthbar.get()) bar->SetColor(c);
        ui->SetBlockColor(actor, mate);
    }
    SetBodyLayer(mate ? kMateLayer : kEnemyLayer);
    Transform* marker = lumoEnemyMarker.get();
    if (Image* dot = marker && ui ? marker->gameObject()->GetComponent<Image>() : nullptr) dot->SetColor(c);
    // A team-mate stays on the map; an enemy shows only after a shot (a marker left on from
    // when he was a mate would stand still where he was).
    CancelInvoke(&MPPlayerController::HideOnMap);
    InvisibleOnMap = !mate;
    if (marker) marker->gameObject()->SetActive(mate);
    if (mate && gm) {
        std::erase_if(gm->otherPlayers, [this](const Ref<Transform>& t) { return !t || t.get() == transform(); });
    }
    myteamId = teamId;
}

void MPPlayerController::UpdateTeamInfo() {
    const MPUIManager* ui = MPUIManager::Instance();
    const MPGameManager* gm = MPGameManager::Instance();
    if (!ui || !gm) return;
    // Body layer, scoreboard colour and the director's list stay as they are.
    const bool mate = IsTeam(myteamId) && myteamId == gm->localTeam_Id;
    const Color c = mate ? ui->blue : ui->red;
    if (Text* t = NameTagText.get()) t->SetColor(c);
    if (Image* bar = avtarhealthbar.get()) bar->SetColor(c);
    Transform* marker = lumoEnemyMarker.get();
    if (marker) {
        if (Image* dot = marker->gameObject()->GetComponent<Image>()) dot->SetColor(c);
        marker->gameObject()->SetActive(mate);
    }
    if (mate) {
        InvisibleOnMap = false;
        CancelInvoke(&MPPlayerController::HideOnMap);
    }
}
