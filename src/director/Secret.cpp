/*
 * When something tagged "Tv" enters the trigger, shows that object's own first child, makes the
 * player drop what the grabber holds, and reports the find; a missing child, player, grabber or
 * manager skips only the part that needs it.
 */
#include "director/Secret.h"

#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"

void Secret::Declare(Declarations<Secret>&) {}

void Secret::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Tv")) return;
    Transform* t = other.transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (const Grabber* g = p ? p->gb.get() : nullptr; g && g->IsGrabbing) p->Drop();
    if (ProgressManager* pm = ProgressManager::Instance()) pm->ReportFoundCassette();
}
