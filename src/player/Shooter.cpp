/*
 * Runs the player's weapons from trigger to hit. Each frame the fire loop times the held trigger
 * against the current gun's gap and calls Shoot, which casts one ray and hands what it strikes to
 * HandleHit, where a row of the hit table picks damage and feedback. Beside it, FindRocketTarget
 * probes ten times a second and leaves its lock in rocketTarget for FireRocket. Both paths work on
 * CurrentGun and do nothing while it is empty. A switch must run LeaveCurrent, Equip and
 * ShowCrosshairs in that order, since the first reads the old gun and the last the new one.
 */
#include "player/Shooter.h"

// Sections: set-up and frame; the fire loop; a shot and its hit; bullet holes and hit
// particles; the launcher's lock-on; weapon switching.

#include <cmath>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Rocket.h"
#include "player/Weapon.h"

namespace {
constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kAcquiring{1.f, 0.788f, 0.25f, 1.f};
constexpr float kSpinRate = 0.5f;       // spin level per second: 2 s from still to full spin
constexpr float kBarrelDegrees = 20.f;  // per frame at full spin
constexpr float kFovKickSeconds = 0.05f;
constexpr float kRestFov = 60.f;
constexpr float kLockReach = 600.f;
// Probes come 0.1 s apart, so a target locks about 0.3 s after the probe that first saw it.
constexpr int kLockAfterProbes = 4;
constexpr float kRunSpeed = 9.f;
constexpr float kSlowRunSpeed = 6.f;

GameManager* Director() { return GameManager::Instance(); }
UIManager* Hud() { return UIManager::Instance(); }

// Takes a pointer to the member rather than the clip, so the clip is read only once the bank is
// known to exist.
void PlayBank(AudioManager::Clip AudioManager::*clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}

void ShowObject(const Ref<GameObject>& go, bool show) {
    if (GameObject* g = go.get()) g->SetActive(show);
}
}  // namespace

void Shooter::Declare(Declarations<Shooter>& d) {
    d.Method("ResetTimer", &Shooter::ResetTimer);
    d.Method("FindRocketTarget", &Shooter::FindRocketTarget);
    d.Method("SetEndRecoil", &Shooter::SetEndRecoil);
    d.Method("FovKick", &Shooter::FovKick);
}

// --- Set-up and frame ------------------------------------------------------------------------

void Shooter::Awake() {
    cam = GetComponent<Camera>();
    if (!cam) cam = Camera::main();
    look = GetComponent<Look>();
}

void Shooter::Start() {
    // Without a saved count the player starts with 6 of each kind.
    totalGrenades = PlayerPrefs::GetInt(MyPlayerPrefs::grenades, 6);
    totalBoogieNades = PlayerPrefs::GetInt(MyPlayerPrefs::boogieNade, 6);
    InvokeRepeating(&Shooter::FindRocketTarget, 2.f, 0.1f);
}

void Shooter::Update() {
    const float dt = Time::deltaTime();
    FireLoop(dt);
    if (UIManager* ui = Hud()) {
        if (GameObject* ch = ui->ch_rocket.get()) {
            const float target = rocketTarget ? 0.8f : 1.f;
            ch->transform()->SetLocalScale(Vector3::Lerp(ch->transform()->localScale(), Vector3::one * target, 8.f * dt));
        }
    }
}

// --- The fire loop ---------------------------------------------------------------------------

void Shooter::FireLoop(float dt) {
    Weapon* gun = CurrentGun.get();
    if (!gun) return;
    const bool pressed = Firetouch && Firetouch->pressed;
    float spinTarget = 0.f;
    // A gun with CanShoot off is treated like a released trigger, even while the button is held:
    // the timer stands still and the barrel winds down.
    if (pressed && gun->CanShoot) {
        // Tested before the timer moves, so the start sound plays when firing begins from idle and
        // not again while the trigger stays held.
        if (gun->rotator && timer == kIdle) PlayBank(&AudioManager::machineGunStart);
        timer += dt * rateOfFireMultiplier;
        // The multiplier speeds up the clock, not the gap: with a timeGap of 0.1, no extra time
        // and a multiplier of 2, 0.05 s of holding is enough.
        if (timer > gun->timeGap + gun->extraLoadTime) {
            if (gun->loadedBullets <= 0) {
                gun->Reload();
                // A reload uses up the wait as a shot does, so the next try comes a full gap
                // later.
                timer = 0.f;
            } else {
                Shoot();
                timer = 0.f;
                gun->extraLoadTime = 0.f;
            }
        }
        spinTarget = 1.f;
    } else if (timer != kIdle && !IsInvoking(&Shooter::ResetTimer)) {
        // Back to idle once the rest of the gap has passed: tapping never beats the gap.
        Invoke(&Shooter::ResetTimer, gun->timeGap - timer);
    }
    // The spin level belongs to the shooter, not to the gun, and Equip leaves it alone, so it
    // carries over a switch. Released at full spin, the barrel is at half after 1 s, turning 10
    // degrees a frame.
    rotTimer = Mathf::MoveTowards(rotTimer, spinTarget, kSpinRate * dt);
    if (Transform* barrel = gun->rotator.get()) barrel->Rotate(Vector3(0.f, 0.f, kBarrelDegrees * rotTimer));
}

void Shooter::ResetTimer() {
    timer = kIdle;
    if (Weapon* gun = CurrentGun.get()) gun->ResetExtraTimer();
}

Sequence Shooter::FovKick() {
    if (const Weapon* gun = CurrentGun.get()) tarFOV = gun->shootFOV;
    co_await WaitForSeconds(kFovKickSeconds);
    // Goes back to the fixed 60 rather than to the value before the shot, so overlapping kicks
    // cannot leave the view stuck at shootFOV.
    tarFOV = kRestFov;
}

// --- A shot and its hit ----------------------------------------------------------------------

Shooter::PersonHit Shooter::DamageToPerson(const Weapon& gun, float distance, float hitHeight) {
    // The leading :: picks the free function; without it the name would mean this member.
    return ::DamageToPerson(gun.HitNumbers(), distance, hitHeight);
}

void Shooter::Shoot() {
    Weapon* gun = CurrentGun.get();
    if (!gun) return;
    const bool slap = gun->type == WeaponType::Hand;
    float reach = static_cast<float>(gun->range);
    if (const GameManager* gm = Director(); slap && gm && gm->player && gm->player->transform()->localScale().y > 1.f) {
        reach *= 2.f;  // the giant's slap
    }
    float r1 = 0.f, r2 = 0.f;
    if (gun->spread > 0.f) {
        // Each axis is drawn on its own. A spread of 0.05 puts a shot up to 1 m off to the side
        // and 1 m off in height at 20 m.
        r1 = Random::Range(-gun->spread, gun->spread);
        r2 = Random::Range(-gun->spread, gun->spread);
    }
    Transform* t = transform();
    // Not normalised: `spread` is the tangent of the largest deviation on each axis.
    const Vector3 dir = t->forward() + t->right() * r1 + t->up() * r2;
    if (const auto hit = Physics::Raycast(t->position(), dir, reach, layers)) HandleHit(*hit);

    StartCoroutine(&Shooter::FovKick);
    // The launcher is left out here because FireRocket takes off its round and updates the counter
    // itself.
    if (gun->type != WeaponType::launcher) gun->ShootGunFx();
    if (gun->IsThrown()) {
        // The fuse time tells the two thrown kinds apart. The exact comparison works because 1.5
        // and 2.5 have exact float values; a rig given another delay would no longer update its
        // total here.
        if (gun->explosionDelay == 1.5f) totalBoogieNades = gun->Carried();
        else if (gun->explosionDelay == 2.5f) totalGrenades = gun->Carried();
    }
    if (Look* l = look.get()) l->SetRecoil(gun->recoil);
    Invoke(&Shooter::SetEndRecoil, 0.1f);
    if (!slap) Scare();
    if (gun->type == WeaponType::launcher) FireRocket();
}

void Shooter::Scare() {
    GameManager* gm = Director();
    const Weapon* gun = CurrentGun.get();
    if (!gm || !gun) return;
    if (!gun->IsThrown()) gm->ScarePeople(transform()->position(), false);
    else if (gun->shopAmmo >= 1 && gun->damageForce >= 1) gm->ScarePeople(transform()->position(), true);
}

void Shooter::Blink(Color c) const {
    if (UIManager* ui = Hud()) ui->BlinkCrossHair(c);
}

void Shooter::HandleHit(const RaycastHit& hit) {
    Weapon* gun = CurrentGun.get();
    Collider* col = hit.collider.get();
    if (!gun || !col) return;
    const HitRoutes& routes = HitRoutes::Get();
    // The row depends on the kind of attack and the object struck, and everything below follows
    // it, so a new reaction belongs in the table rather than in this method.
    const HitRow& row = routes.Find(gun->type == WeaponType::Hand ? HitSource::Melee : HitSource::Gun, *col->gameObject());
    Hit h = ShotHit(row, gun->HitNumbers(), transform()->position(), transform()->forward(), *col, hit.point, hit.normal);
    // Filled in before the switch, since Deliver passes the hit on with its attacker.
    h.attacker = gameObject();
    const HitFeedback& show = row.feedback;
    switch (show.blow) {
        case HitBlow::Now: routes.Deliver(row, h); break;
        // The slap lands on people and limbs with its clip (Weapon::PlayShot).
        case HitBlow::Person: gun->BulletHitTheMan(true, col->gameObject()); break;
        case HitBlow::Body: gun->BulletHitTheMan(true, col->attachedRigidbody()); break;
    }
    if (show.blood) {
        if (FxManager* fx = FxManager::Instance()) fx->PlayBloodPs(hit.point);
    }
    if (show.slapSound) PlayBank(&AudioManager::slap);
    // A blink colour with zero alpha means the crosshair does not blink.
    if (show.blink.a > 0.f) Blink(show.blink);
    if (show.bulletMark) MakeBulletMark(hit);
    if (show.particles) ShowHitParticles(hit);
}

// --- Bullet holes and hit particles ----------------------------------------------------------

void Shooter::ShowHitParticles(const RaycastHit& hit) const {
    FxManager* fx = FxManager::Instance();
    const Weapon* gun = CurrentGun.get();
    ParticleSystem* ps = fx ? fx->hitPs.get() : nullptr;
    if (!ps || !gun) return;
    // Tinted before it is played, so the particles of this hit come out in the right colour.
    TintHitParticles(*ps, hit, fx->defaultHitColor, gun->gunDamage);
    fx->PlayHit(hit.point);
}

void Shooter::MakeBulletMark(const RaycastHit& hit) {
    GameManager* gm = Director();
    const Weapon* gun = CurrentGun.get();
    GameObject* decal = gm ? gm->GetBulletDecal() : nullptr;
    if (!decal || !gun) return;
    PlaceBulletMark(*decal->transform(), hit, gun->gunDamage);
}

// --- The launcher's lock-on ------------------------------------------------------------------

void Shooter::FireRocket() {
    Weapon* gun = CurrentGun.get();
    Rocket* pooled = rocket.get();
    if (!gun || !pooled) return;
    Rocket* flying = pooled;
    if (pooled->gameObject()->activeSelf()) {
        // The pooled rocket is still in the air: a copy flies this shot and is spent on impact.
        GameObject* copy = Instantiate(pooled->gameObject());
        flying = copy ? copy->GetComponent<Rocket>() : nullptr;
        // Leaving here costs no round: the count goes down only after a rocket has been fired.
        if (!flying) return;
        // Copies destroy themselves after the blast so they do not pile up; the pooled rocket only
        // switches off and can be fired again.
        flying->DestroyOnCollision = true;
    } else {
        // Switched on before Fire, because a rocket that is not active ignores Explode.
        pooled->gameObject()->SetActive(true);
    }
    // Set before Fire, which reads it to choose between homing and the unguided flight with its
    // boost. An empty lock also clears the target of the pooled rocket's last shot.
    flying->target = rocketTarget;
    flying->Fire(1.f);
    gun->loadedBullets -= 1;
    gun->UpdateBulletCounter();
    if (Transform* model = gun->fakeRocket.get()) model->gameObject()->SetActive(false);
    // Called by name, so the string must match the name the weapon's method is declared under.
    gun->Invoke("LoadMagazine", gun->timeGap);
}

void Shooter::FindRocketTarget() {
    const GameManager* gm = Director();
    const Weapon* gun = CurrentGun.get();
    if ((gm && gm->InTheCar) || !gun || gun->type != WeaponType::launcher) return;
    const auto hit = Physics::Raycast(transform()->position(), transform()->forward(), kLockReach, rocketLayers);
    const Collider* col = hit ? hit->collider.get() : nullptr;
    const bool lockable = col && (col->CompareTag("Car") || col->CompareTag("Tv") || col->CompareTag("CDoor"));
    Transform* t = lockable ? hit->transform.get() : nullptr;
    AudioManager* bank = AudioManager::Instance();
    // Losing the target or seeing a different one clears everything, and this probe does no more.
    // A new target is picked up by the next probe, with the count starting again at 1.
    if (!t || (targetToLock && targetToLock.get() != t)) {
        rocketTarget = Ref<Transform>();
        targetToLock = Ref<Transform>();
        tarLockCounter = 0;
    } else if (!targetToLock) {
        targetToLock = t;
        ++tarLockCounter;
        if (bank) bank->PlayBlip();
    } else {
        ++tarLockCounter;
        // Equality, not "at least": the count goes on past 4 while the target stays in view, and
        // the lock and its blip must come once. Counts 2 and 3 pass in silence.
        if (tarLockCounter == kLockAfterProbes) {
            rocketTarget = targetToLock;
            if (bank) bank->PlayBlip();
        }
    }
    if (UIManager* ui = Hud()) ui->ColorCH(rocketTarget ? kRed : targetToLock ? kAcquiring : Color::white);
}

// --- Weapon switching ------------------------------------------------------------------------

void Shooter::SetRunSpeed(float speed) const {
    const GameManager* gm = Director();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    if (FirstPersonController* mover = p ? p->controller.get() : nullptr) mover->SetWalkSpeed(speed);
}

void Shooter::LeaveCurrent(bool cycling) {
    Weapon* gun = CurrentGun.get();
    if (!gun) return;
    // The outgoing gun is switched off before its count is read; its object and data stay, so
    // coming back to it needs no new instance.
    gun->gameObject()->SetActive(false);
    ShowObject(gun->icon, false);
    const std::string& name = gun->gameObject()->name();
    // The counts are what is carried, the one in the hand included.
    if (name == Weapon::kGrenadeRig) totalGrenades = gun->Carried();
    else if (name == Weapon::kBoogieRig) totalBoogieNades = gun->Carried();
    else if (cycling && name == Weapon::kMoneyRig) {
        // The money rig's ammo is the player's balance, so it is taken afresh from the bank as the
        // rig is put away; without a bank it is 0.
        const Bank* bank = Bank::Instance();
        gun->ammo = bank ? bank->MyMoney : 0;
    }
}

void Shooter::Equip(int id) {
    // The id must be a valid index, which both callers see to. It changes even when the slot is
    // empty, and the ragdoll reads it to choose the weapon in its hand.
    currGunId = id;
    Weapon* gun = Guns[static_cast<std::size_t>(id)].get();
    CurrentGun = gun;
    if (!gun) return;
    gun->gameObject()->SetActive(true);
    ShowObject(gun->icon, true);
    // A gun put away while it could not shoot would otherwise come back unable to fire.
    gun->CanShoot = true;
    gun->UpdateBulletCounter();
    gun->ResetExtraTimer();
}

void Shooter::ShowCrosshairs(bool cycling) const {
    UIManager* ui = Hud();
    const Weapon* gun = CurrentGun.get();
    if (!ui || !gun) return;
    // A direct switch leaves the dot, spread and zoom crosshairs as they are and sets only the
    // rocket one.
    if (cycling) {
        const bool spreads = gun->spread > 0.f;
        ShowObject(ui->ch_spread, spreads);
        ShowObject(ui->ch_dot, !spreads);
        if (spreads) ShowObject(ui->ch_zoom, false);
    }
    ShowObject(ui->ch_rocket, gun->type == WeaponType::launcher);
}

void Shooter::SwitchWeapon(bool next) {
    const int n = static_cast<int>(Guns.size());
    if (n == 0) return;
    // One full cycle at most: with every rig locked the current weapon stays.
    int found = -1;
    for (int step = 1; step <= n && found < 0; ++step) {
        // In C++ the remainder of a negative number is negative, hence the added n: one step back
        // from 0 among 5 guns is (-1 + 5) % 5 = 4. The last step lands on the current gun, which
        // is then put away and equipped again if it is the only unlocked one.
        const int id = ((currGunId + (next ? step : -step)) % n + n) % n;
        if (const Weapon* w = Guns[static_cast<std::size_t>(id)].get(); w && !w->IsLocked) found = id;
    }
    if (found < 0) return;
    LeaveCurrent(true);
    // Has to come before Equip, which overwrites currGunId: here it still names the gun being put
    // away.
    if (currGunId == kSlowGunId) SetRunSpeed(kRunSpeed);
    Equip(found);
    ShowCrosshairs(true);
    if (found == kSlowGunId) SetRunSpeed(kSlowRunSpeed);
}

void Shooter::SwitchWeaponDirectly(int id) {
    // Checked before the current gun is put away, so a bad id leaves it in hand. Locks are not
    // looked at here, unlike in SwitchWeapon: the caller decides whether the gun may be used.
    if (id < 0 || id >= static_cast<int>(Guns.size())) {
        Debug::LogErrorF("Shooter: no weapon ", id);
        return;
    }
    LeaveCurrent(false);
    Equip(id);
    ShowCrosshairs(false);
    SetRunSpeed(id == kSlowGunId ? kSlowRunSpeed : kRunSpeed);
}
