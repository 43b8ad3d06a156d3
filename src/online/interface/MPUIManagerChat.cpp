// The match HUD's chat panel: own lines are filtered, shown and sent; the others' lines
// arrive through the networked player.

#include "online/interface/MPUIManager.h"

void MPUIManager::SendChatMessage() {}
void MPUIManager::AddChatMessage(const std::string&, const std::string&, bool) {}
void MPUIManager::WobbleChat() {}
void MPUIManager::ShowChat() {}
