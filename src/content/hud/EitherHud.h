#pragma once

// The vehicle panels serve the city's HUD and the match's alike: their widgets call the HUD
// (and read the director) the scene has, the city's or, in a match, the match's.
//
//   OnHud([&](auto& ui) { ui.LookBack(true); });

#include "director/GameManager.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"

namespace EitherHud {

template <class F>
void OnHud(F&& f) {
    if (UIManager* ui = UIManager::Instance()) f(*ui);
    else if (MPUIManager* mp = MPUIManager::Instance()) f(*mp);
}

template <class F>
void OnDirector(F&& f) {
    if (GameManager* gm = GameManager::Instance()) f(*gm);
    else if (MPGameManager* mp = MPGameManager::Instance()) f(*mp);
}

}  // namespace EitherHud
