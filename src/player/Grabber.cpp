#include "player/Grabber.h"

#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPShooter.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace {
constexpr float kProbeSeconds = 0.1f;
constexpr float kFocusReach = 200.f;
constexpr const char* kDroppedMoney = "CMO(Clone)";

// The collider ahead of the probe within `reach`, looking from a metre in front of it.
const Collider* Ahead(const Transform* t, float reach) {
    const Vector3 from = t->position() + t->forward();
    const auto hit = Physics::Raycast(from, t->forward(), reach);
    return hit ? hit->collider.get() : nullptr;
}

GameObject* FirstHit(const Transform* from, float reach, int mask) {
    const auto hit = Physics::Raycast(from->position(), from->forward(), reach, mask);
    Collider* c = hit ? hit->collider.get() : nullptr;
    return c ? c->gameObject() : nullptr;
}
}  // namespace

void Grabber::Declare(Declarations<Grabber>& d) { d.Method("CheckPickup", &Grabber::CheckPickup); }

void Grabber::Start() { InvokeRepeating(&Grabber::CheckPickup, kProbeSeconds, kProbeSeconds); }

GameObject* Grabber::GetObjectInView() const {
    return FirstHit(transform(), static_cast<float>(grabDistance), grabLayer);
}

GameObject* Grabber::GetObjecttoFocus() const { return FirstHit(transform(), kFocusReach, focusLayer); }

Grabber::Buttons Grabber::ButtonsFor(const Collider& hit, const Weapon* w) {
    Buttons b;
    const bool thrown = w && w->type == WeaponType::Grenade;
    const bool slap = w && w->type == WeaponType::Hand;
    if (hit.CompareTag("Money")) {
        b.money = true;
    } else if (hit.CompareTag("WPN")) {
        b.weaponBuy = true;
        // A gun already on trial offers only the purchase.
        const GunId* gun = hit.gameObject()->GetComponent<GunId>();
        b.tryGun = !(gun && gun->tempUnlock);
    } else if (hit.CompareTag("Ammo")) {
        b.ammo = !thrown && !slap;
    } else if (hit.CompareTag("Nade")) {
        b.ammo = thrown;
    } else if (hit.CompareTag("Phzx") || hit.CompareTag("NPC")) {
        const std::string& rig = w ? w->gameObject()->name() : std::string();
        if (rig == Weapon::kSlapRig || rig == Weapon::kMoneyRig) {
            if (hit.gameObject()->name() == kDroppedMoney) b.money = true;
            else b.grab = hit.gameObject()->GetComponent<SpringJoint>() == nullptr;  // nobody holds it
        }
    } else if (hit.CompareTag("HDoor")) {
        b.door = true;
    } else if (hit.CompareTag("Propt")) {
        b.garage = true;
    } else if (hit.CompareTag("Act")) {
        b.interact = true;
    }
    return b;
}

void Grabber::CheckPickup() {
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->OnlineMode) {
        CheckPickupInMatch();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (IsGrabbing) {
        if (ui) ui->ShowGrabButton(true);
        return;
    }
    Buttons b;
    if (const Collider* c = Ahead(transform(), static_cast<float>(grabDistance))) {
        const GameManager* gm = GameManager::Instance();
        const Weapon* w = gm && gm->shooter ? gm->shooter->CurrentGun.get() : nullptr;
        b = ButtonsFor(*c, w);
    }
    if (!ui) return;
    ui->ShowMoneyButton(b.money);
    // The button's 'try' half shows while a trial is on offer.
    ui->ShowWeaponBuyButton(b.weaponBuy, !b.tryGun);
    ui->ShowAmmoBuyButton(b.ammo);
    ui->ShowGrabButton(b.grab);
    ui->ShowDoorButton(b.door);
    ui->ShowInteractButton(b.interact);
    ui->ShowGarageButton(b.garage);
}

// In a match the buttons are the match HUD's, without the garage. Every other player's copy
// carries a probe too: only the one on the main camera (the local player's view) speaks.
// The slap in hand (the match's gun 0) lets a loose prop be grabbed; the match's
// ammunition is picked up by walking over it, so no counter is offered for it.
void Grabber::CheckPickupInMatch() {
    MPUIManager* ui = MPUIManager::Instance();
    const Camera* main = Camera::main();
    if (!ui || !main || main->gameObject() != gameObject()) return;
    if (IsGrabbing) {
        ui->ShowGrabButton(true);
        return;
    }
    Buttons b;
    if (const Collider* c = Ahead(transform(), static_cast<float>(grabDistance))) {
        b = ButtonsFor(*c, nullptr);
        const MPGameManager* gm = MPGameManager::Instance();
        const MPShooter* shooter = gm ? gm->shooter.get() : nullptr;
        const bool slap = shooter && shooter->currGunId == 0;
        if (slap && (c->CompareTag("Phzx") || c->CompareTag("NPC"))) b.grab = c->gameObject()->GetComponent<SpringJoint>() == nullptr;
        b.ammo = false;
    }
    ui->ShowMoneyButton(b.money);
    ui->ShowWeaponBuyButton(b.weaponBuy, !b.tryGun);
    ui->ShowAmmoBuyButton(b.ammo);
    ui->ShowGrabButton(b.grab);
    ui->ShowDoorButton(b.door);
    ui->ShowInteractButton(b.interact);
}
