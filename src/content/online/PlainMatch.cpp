/*
 * Reports the current room when the scene starts and on each arrival or departure; all three go
 * through ShowRoom, which reads the room afresh, so no head count is kept here.
 */
#include "content/online/PlainMatch.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

void PlainMatch::Declare(Declarations<PlainMatch>& d) { d.Method("Leave", &PlainMatch::Leave); }

void PlainMatch::Start() {
    if (const LumoManager* lumo = LumoManager::Instance()) {
        Debug::LogF("Match scene in room ", lumo->GetRoomName(), " ", lumo->GetMapName());
    }
    ShowRoom();
}

void PlainMatch::ShowRoom() {
    LumoManager* lumo = LumoManager::Instance();
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    // Outside a room nothing is logged or shown, and the text keeps its last words.
    if (!lumo || !room) return;
    // Any mode but team deathmatch reads as "Free For All".
    const std::string mode = lumo->selected_game_mode == LumoManager::kTeamDeathMatch ? "Team Deathmatch" : "Free For All";
    if (Text* t = roomTxt.get()) {
        t->SetText(room->Name() + "  " + lumo->GetMapName() + "  " + mode + "  " + std::to_string(room->PlayerCount()) +
                  "/" + std::to_string(room->MaxPlayers()));
    }
    // Logged even when roomTxt is unset.
    Debug::LogF("Players in the match: ", room->PlayerCount());
}

void PlainMatch::OnPlayerEnteredRoom(NetPlayer& /*newPlayer*/) { ShowRoom(); }
void PlainMatch::OnPlayerLeftRoom(NetPlayer& /*otherPlayer*/) { ShowRoom(); }

void PlainMatch::Leave() {
    // Without a HUD to take the player to the menu, the room is left directly.
    if (MPUIManager* ui = MPUIManager::Instance()) {
        ui->GoToMenu();
    } else {
        NetworkClient::Get().LeaveRoom();
    }
}
