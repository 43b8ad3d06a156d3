/*
 * Refreshes a text line with the service's player count on each update and forwards two named
 * actions to LumoManager; without a LumoManager instance, all of them do nothing.
 */
#include "online/match/DevTools.h"

#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"

void DevTools::Declare(Declarations<DevTools>& d) {
    // These strings are the names the two actions are looked up by, so renaming one breaks
    // whatever calls it by name.
    d.Method("ForceLoad", &DevTools::ForceLoad);
    d.Method("CloseRoom", &DevTools::CloseRoom);
}

void DevTools::Update() {
    Text* t = infoTxt.get();
    const LumoManager* lumo = LumoManager::Instance();
    if (t && lumo) t->SetText("Total Player in server: " + lumo->GetPlayerCount());
}

void DevTools::ForceLoad() {
    if (LumoManager* lumo = LumoManager::Instance()) lumo->LoadMpGame();
}

void DevTools::CloseRoom() {
    if (LumoManager* lumo = LumoManager::Instance()) lumo->CloseRoom();
}
