#include "content/online/PlainMatch.h"

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

void PlainMatch::Declare(Declarations<PlainMatch>& d) { d.Method("Leave", &PlainMatch::Leave); }

void PlainMatch::Start() {
    LumoManager* lumo = LumoManager::Instance();
    if (lumo) {
        lumo->GetMapIdFromNetwork();
        lumo->GetGameMode();
    }
    if (ProgressManager* pm = ProgressManager::Instance()) pm->show_menu_ad = true;
    if (Loader* loader = Loader::Instance()) loader->IsLoading = false;
    if (lumo) Debug::LogF("Match scene in room ", lumo->GetRoomName(), " ", lumo->GetMapName());
    // This client's room coordinator, as the match director makes it, and the local player
    // the coordinator made.
    GameObject* coordinator = lumo ? lumo->SpawnPlayerManager() : nullptr;
    const LumoPlayerManager* own = coordinator ? coordinator->GetComponent<LumoPlayerManager>() : nullptr;
    GameObject* player = own ? own->playerAvatar.get() : nullptr;
    if (MPGameManager* gm = MPGameManager::Instance(); gm && player) {
        gm->playerAvatar = player->GetComponent<MPPlayerController>();
    }
    ShowRoom();
}

void PlainMatch::ShowRoom() {
    LumoManager* lumo = LumoManager::Instance();
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    if (!lumo || !room) return;
    const std::string mode = lumo->selected_game_mode == LumoManager::kTeamDeathMatch ? "Team Deathmatch" : "Free For All";
    if (Text* t = roomTxt.get()) {
        t->text = room->Name() + "  " + lumo->GetMapName() + "  " + mode + "  " + std::to_string(room->PlayerCount()) +
                  "/" + std::to_string(room->MaxPlayers());
    }
    Debug::LogF("Players in the match: ", room->PlayerCount());
}

void PlainMatch::OnPlayerEnteredRoom(NetPlayer& /*newPlayer*/) { ShowRoom(); }
void PlainMatch::OnPlayerLeftRoom(NetPlayer& /*otherPlayer*/) { ShowRoom(); }

void PlainMatch::Leave() { NetworkClient::Get().LeaveRoom(); }
