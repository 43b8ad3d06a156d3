#include "content/hud/DriveButtonCaption.h"

#include "director/GameManager.h"
#include "engine/ui/Text.h"

void DriveButtonCaption::Update() {
    Text* t = caption.get();
    const GameManager* gm = GameManager::Instance();
    if (!t || !gm) return;
    const char* want = gm->InTheCar ? "EXIT" : "ENTER";
    if (t->text != want) t->text = want;
}
