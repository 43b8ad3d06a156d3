// The match HUD's full scoreboard (a tap shows every row for 3 s) and the result table at
// the match's end, followed by the final scoreboard.

#include "online/interface/MPUIManager.h"
#include "online/match/LumoPlayerManager.h"

void MPUIManager::ShowAllScoreBoard() {}
void MPUIManager::ResetSB() {}
void MPUIManager::ShowMatchResult(const std::vector<PlayerScore>&) {}
void MPUIManager::ShowFinalScoreBoard() {}
