#include "player/Grabber.h"

#include "director/GameManager.h"
#include "director/GunId.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SpringJoint.h"
#include "interface/UIManager.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace {
constexpr float kProbeSeconds = 0.1f;
constexpr float kFocusReach = 200.f;
constexpr const char* kDroppedMoney = "CMO(Clone)";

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
    return w ? ButtonsFor(hit, &w->type, w->gameObject()->name()) : ButtonsFor(hit, nullptr, {});
}

Grabber::Buttons Grabber::ButtonsFor(const Collider& hit, const WeaponType* type, std::string_view rig) {
    Buttons b;
    const bool thrown = type && *type == WeaponType::Grenade;
    const bool slap = type && *type == WeaponType::Hand;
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

Grabber::Buttons Grabber::Probe(const WeaponType* type, std::string_view rig) const {
    const Vector3 from = transform()->position() + transform()->forward();
    const auto hit = Physics::Raycast(from, transform()->forward(), static_cast<float>(grabDistance));
    const Collider* c = hit ? hit->collider.get() : nullptr;
    return c ? ButtonsFor(*c, type, rig) : Buttons{};
}

void Grabber::CheckPickup() {
    UIManager* ui = UIManager::Instance();
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->OnlineMode) {
        CheckPickupOnline();
        return;
    }
    if (IsGrabbing) {
        if (ui) ui->ShowGrabButton(true);
        return;
    }
    const GameManager* gm = GameManager::Instance();
    const Weapon* w = gm && gm->shooter ? gm->shooter->CurrentGun.get() : nullptr;
    const Buttons b = w ? Probe(&w->type, w->gameObject()->name()) : Probe(nullptr, {});
    if (!ui) return;
    Show(*ui, b);
    ui->ShowGarageButton(b.garage);
}
