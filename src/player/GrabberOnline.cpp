// The context probe in a match: only the local networked player's own probe drives the match
// HUD's context buttons, with the gun that player holds; the garage button is the city's.

#include "player/Grabber.h"

#include "engine/core/GameObject.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

void Grabber::CheckPickupOnline() {
    const MPGameManager* gm = MPGameManager::Instance();
    const MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr;
    // Every player's copy carries a probe; the others' look for nobody here.
    if (!me || me->gb.get() != this) return;
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    // Seated in a vehicle or dead, the player's view is off: nothing to offer.
    if (!gameObject()->activeInHierarchy()) {
        Show(*ui, Buttons{});
        return;
    }
    if (IsGrabbing) {
        ui->ShowGrabButton(true);
        return;
    }
    const MPShooter* shooter = me->GetShooter();
    const MPWeapon* w = shooter ? shooter->CurrentGun.get() : nullptr;
    const Buttons b = w ? Probe(&w->type, w->gameObject()->name()) : Probe(nullptr, {});
    Show(*ui, b);
}
