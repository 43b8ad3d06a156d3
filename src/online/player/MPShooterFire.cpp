#include "online/player/MPShooter.h"

// Sections: the frame; the fire loop and its timer; one ray; the bolt action's aim drop;
// the networked rocket; the rocket lock-on; the name tag under the crosshair.

#include <optional>

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkObjectFactory.h"
#include "player/Look.h"
#include "player/Rocket.h"

namespace {
constexpr float kRocketCrosshairLocked = 0.8f;  // the rocket crosshair's scale while locked
constexpr float kRocketCrosshairRate = 8.f;
constexpr float kSpinRate = 0.5f;               // barrel spin ramp per second
constexpr float kBarrelDegrees = 20.f;          // per frame at full spin
constexpr float kTracerReach = 50.f;            // a miss draws its tracer this far ahead
constexpr float kBoltAction = 1.f;              // the timeGap of a bolt-action rig
constexpr float kUnAimAfter = 0.2f, kReAimAfter = 0.9f;
constexpr float kLockReach = 600.f;
constexpr int kLockSightings = 4;
constexpr float kNameTagReach = 1000.f;
constexpr float kNameTagHold = 0.3f;
constexpr Color kLockingColour{1.f, 0.788f, 0.25f, 1.f};

MPPlayerController* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}

void Play(const MPWeapon::Clip& clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance(); bank && clip) bank->PlayGlobalAudio(clip);
}

bool IsLockable(const GameObject& g) { return g.CompareTag("Car") || g.CompareTag("Tv") || g.CompareTag("CDoor"); }

bool IsMine(const RaycastHit& hit, const Transform* mine) {
    const Collider* c = hit.collider.get();
    return c && c->transform()->root() == mine;
}

// The first hit on the ray past the shooter's own player: his body and head colliders stay
// on for the others' shots, and a ray from his eye (or his scope) must never stop on them.
std::optional<RaycastHit> RayPastMe(const Transform* mine, Vector3 origin, Vector3 direction, float reach,
                                    LayerMask mask) {
    auto hit = Physics::Raycast(origin, direction, reach, mask);
    if (!hit || !IsMine(*hit, mine)) return hit;
    std::optional<RaycastHit> nearest;
    for (RaycastHit& h : Physics::RaycastAll(origin, direction, reach, mask)) {
        if (!IsMine(h, mine) && (!nearest || h.distance < nearest->distance)) nearest = std::move(h);
    }
    return nearest;
}
}  // namespace

// ---- the frame -----------------------------------------------------------------------------

void MPShooter::Update() {
    if (!Gun()) ShowEnemyNameTag();
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    if (GameObject* ch = ui->ch_rocket.get()) {
        const float s = rocketTarget ? kRocketCrosshairLocked : 1.f;
        Transform* t = ch->transform();
        t->SetLocalScale(Vector3::Lerp(t->localScale(), {s, s, s}, kRocketCrosshairRate * Time::deltaTime()));
    }
    ui->UpdateSpreadCrosshair(spreadTimer);
}

// ---- the fire loop -------------------------------------------------------------------------

void MPShooter::TakeInput() {
    const TouchControls* button = Firetouch.get();
    const MPUIManager* ui = MPUIManager::Instance();
    // The layout editor moves the fire button around; dragging it never fires.
    shoot = button && button->pressed && !(ui && ui->settingIsOpen);
}

bool MPShooter::Gun() {
    TakeInput();
    MPWeapon* gun = CurrentGun.get();
    const float dt = Time::deltaTime();
    bool fired = false;
    if (shoot && gun && gun->CanShoot) {
        if (gun->rotator && timer == kIdleTimer) {
            if (const MPAudioManager* bank = MPAudioManager::Instance()) Play(bank->machineGunStart);
        }
        if (gun->type != WeaponType::Pistol) timer += dt * rateOfFireMultiplier;
        if (timer > gun->timeGap + gun->extraLoadTime) {
            if (gun->loadedBullets > 0) {
                if (gun->type != WeaponType::Hand) {
                    const ProgressManager* pm = ProgressManager::Instance();
                    Play(pm && pm->event_april_fools && gun->eventSound ? gun->eventSound : gun->bang);
                }
                // The pellets of one shot share its round: only the first one uses it.
                for (pellet_ = 0; pellet_ < gun->raysPerBullet; ++pellet_) {
                    if (gun->type == WeaponType::Hand) {
                        DoSphereCastDamage();
                    } else {
                        Shoot();
                    }
                }
                pellet_ = 0;
                timer = 0.f;
                gun->extraLoadTime = 0.f;
                fired = true;
            } else {
                // Once by the rig unless its magazine is full, once here: the body plays it.
                gun->Reload();
                if (MPPlayerController* me = LocalPlayer()) me->SendReloadRPC();
                timer = 0.f;
            }
        }
        if (spreadTimer <= 1.f) spreadTimer += dt / (gun->timeGap * static_cast<float>(gun->magSize));
        rotTimer = Mathf::MoveTowards(rotTimer, 1.f, kSpinRate * dt);
    } else {
        // Back to idle after the rest of the gap, so tapping never beats the rate of fire.
        if (timer != kIdleTimer && !IsInvoking("ResetTimer")) {
            const float gap = gun ? gun->timeGap : 0.f;
            Invoke("ResetTimer", gap - timer);
        }
        spreadTimer = 0.f;
        rotTimer = Mathf::MoveTowards(rotTimer, 0.f, kSpinRate * dt);
    }
    if (gun) {
        if (Transform* barrel = gun->rotator.get()) barrel->Rotate({0.f, 0.f, kBarrelDegrees * rotTimer});
    }
    return fired;
}

void MPShooter::ResetTimer() {
    timer = kIdleTimer;
    if (MPWeapon* gun = CurrentGun.get()) gun->ResetExtraTimer();
}

void MPShooter::ResetPistolTimer() {
    MPWeapon* gun = CurrentGun.get();
    if (gun && gun->type == WeaponType::Pistol) ResetTimer();
}

// ---- one ray -------------------------------------------------------------------------------

void MPShooter::Shoot() {
    MPWeapon* gun = CurrentGun.get();
    if (!gun) return;
    MPPlayerController* me = LocalPlayer();
    const bool aiming = me && me->IsAiming;
    Transform* cam = transform();
    const float maxDistance = static_cast<float>(gun->range);

    float h = 0.f, v = 0.f;
    if (gun->spread > 0.f) {
        const float f = gun->spreadCurve.Evaluate(spreadTimer) * gun->spread;
        h = Random::Range(-f, f);
        v = Random::Range(-f, f);
    }
    Vector3 origin = cam->position();
    float w = 1.f;
    if (aiming) {
        if (const Transform* scope = gun->scopePoint.get()) {
            origin = scope->position();
            w = 0.3f;
        } else {
            w = gun->type == WeaponType::ShotGun ? 0.5f : 0.3f;
        }
    }
    const Vector3 forward = cam->forward();
    const Vector3 direction = forward + cam->right() * (w * h) + cam->up() * (w * v);

    Vector3 point = Vector3::zero;
    if (const auto hit = RayPastMe(cam->root(), origin, direction, maxDistance, layers)) {
        point = hit->point;
        HandleHit(*hit);
    } else if (me) {
        me->SendShootRPC();
    }

    if (gun->timeGap == kBoltAction && aiming) {
        Invoke("UnAim", kUnAimAfter);
        Invoke("ReAim", kReAimAfter);
    }
    if (gun->type != WeaponType::launcher) {
        const Vector3 drawnTo = point == Vector3::zero ? cam->position() + forward * kTracerReach : point;
        if (pellet_ == 0) {
            gun->ShootGunFx(drawnTo);
        } else if (ParticleSystem* trail = gun->bulletTrail.get()) {
            // A later pellet of the same shot: its own tracer, no second round.
            trail->transform()->LookAt(drawnTo);
            trail->Emit(1);
        }
    }
    if (Look* l = look.get()) l->SetRecoil(aiming ? gun->recoil / 2.f : gun->recoil);
    // Alarm the crowd around the shot; a paid throw with a punch may start the running cue.
    if (MPGameManager* gm = MPGameManager::Instance()) {
        if (!gun->IsThrowable()) gm->ScarePeople(cam->position(), false);
        else if (gun->shopAmmo >= 1 && gun->damageForce >= 1) gm->ScarePeople(cam->position(), true);
    }
    if (gun->type == WeaponType::launcher) LaunchRocket(*gun);
}

// ---- the bolt action's aim drop ------------------------------------------------------------

void MPShooter::UnAim() {
    if (MPPlayerController* me = LocalPlayer()) me->Aim();
}

void MPShooter::ReAim() {
    MPPlayerController* me = LocalPlayer();
    if (me && !me->IsAiming) me->Aim();
}

// ---- the networked rocket ------------------------------------------------------------------

void MPShooter::LaunchRocket(MPWeapon& gun) {
    Transform* spawn = gun.fakeRocket.get();
    const Transform* from = spawn ? spawn : transform();
    GameObject* made = NetworkObjectFactory::Instantiate(Rocket::kNetworkTemplate, from->position(), from->rotation(), 0);
    Rocket* rocket = made ? made->GetComponent<Rocket>() : nullptr;
    if (!rocket) {
        Debug::LogError("MPShooter: no rocket launched, the room would not make a \"Rocket\"");
    } else {
        rocket->DestroyOnCollision = true;
        rocket->target = rocketTarget;
        rocket->rocketSpawn = spawn;
        rocket->Fire(1.f);
    }
    gun.ShootGunFx(Vector3::zero);
    gun.UpdateBulletCounter();
    if (spawn) spawn->gameObject()->SetActive(false);  // the next magazine shows it again
}

// ---- the rocket lock-on --------------------------------------------------------------------

void MPShooter::FindRocketTarget() {
    const MPGameManager* gm = MPGameManager::Instance();
    const MPWeapon* gun = CurrentGun.get();
    if ((gm && gm->InTheCar) || !gun || gun->type != WeaponType::launcher) return;
    Transform* cam = transform();
    const auto hit = RayPastMe(cam->root(), cam->position(), cam->forward(), kLockReach, rocketLayers);
    const Collider* struck = hit ? hit->collider.get() : nullptr;
    Transform* seen = struck && IsLockable(*struck->gameObject()) ? hit->transform.get() : nullptr;
    if (seen && !targetToLock) {
        targetToLock = seen;
        tarLockCounter = 1;
        if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayBlip();
    } else if (seen && seen == targetToLock.get()) {
        if (++tarLockCounter == kLockSightings) {
            rocketTarget = targetToLock;
            if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayBlip();
        }
    } else {
        // Nothing to lock on, or the view moved to another target: start over.
        rocketTarget = Ref<Transform>();
        targetToLock = Ref<Transform>();
        tarLockCounter = 0;
    }
    if (MPUIManager* ui = MPUIManager::Instance()) {
        ui->ColorCH(rocketTarget ? Color::red : targetToLock ? kLockingColour : Color::white);
    }
}

// ---- the name tag under the crosshair ------------------------------------------------------

void MPShooter::ShowEnemyNameTag() {
    if (!findEnemyNT) return;
    Transform* cam = transform();
    if (const auto hit = RayPastMe(cam->root(), cam->position(), cam->forward(), kNameTagReach, enemyLM)) {
        const Collider* struck = hit->collider.get();
        const MPPlayerController* player =
            struck ? struck->transform()->root()->gameObject()->GetComponent<MPPlayerController>() : nullptr;
        const Text* text = player ? player->NameTagText.get() : nullptr;
        Transform* tag = text ? text->transform()->parent() : nullptr;
        if (tag) {
            tag->gameObject()->SetActive(true);
            enemyNameInView = tag->gameObject();
        }
        return;
    }
    const GameObject* shown = enemyNameInView.get();
    if (shown && shown->activeSelf()) {
        findEnemyNT = false;
        Invoke("HideEnemyName", kNameTagHold);
    }
}

void MPShooter::HideEnemyName() {
    if (GameObject* shown = enemyNameInView.get()) shown->SetActive(false);
    findEnemyNT = true;
}
