#include "online/match/WinnerManager.h"

// Sections: declarations; the fireworks; the title and the figures.

void WinnerManager::Declare(Declarations<WinnerManager>& d) { d.Method("MakeExplosion", &WinnerManager::MakeExplosion); }

// ---- the fireworks -----------------------------------------------------------------------

void WinnerManager::OnEnable() {}
void WinnerManager::MakeExplosion() {}

// ---- the title and the figures ---------------------------------------------------------

void WinnerManager::ShowWinner(const NetPlayer&) {}
void WinnerManager::SetUpWinner(const NetPlayer&) {}
