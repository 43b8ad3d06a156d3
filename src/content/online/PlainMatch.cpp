#include "content/online/PlainMatch.h"

#include "director/Loader.h"
#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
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
    if (lumo) {
        const std::string line = lumo->GetRoomName() + "  " + lumo->GetMapName() +
                                 (lumo->selected_game_mode == LumoManager::kTeamDeathMatch ? "  Team Deathmatch"
                                                                                            : "  Free For All");
        if (Text* t = roomTxt.get()) t->text = line;
        Debug::LogF("Match scene in room ", line);
    }
}

void PlainMatch::Leave() { NetworkClient::Get().LeaveRoom(); }
