/*
 * Passes the button's press to the match HUD, which does the leaving; without a HUD it logs an
 * error and stays.
 */
#include "online/interface/DisconnectionUI.h"

#include "engine/app/Debug.h"
#include "online/interface/MPUIManager.h"

void DisconnectionUI::Declare(Declarations<DisconnectionUI>& d) { d.Method("GotoMenu", &DisconnectionUI::GotoMenu); }

void DisconnectionUI::GotoMenu() {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        ui->GoToMainMenu();
    } else {
        Debug::LogError("DisconnectionUI: no match HUD to leave through");
    }
}
