/*
 * Runs a weapon rig's magazine, shot effects and animation hooks. A shot enters through
 * ShootGunFx, which sets the animator trigger and, on a rig with a muzzle, plays the flash and
 * sound. The clips then call back into the hooks. A slap is split in two: BulletHitTheMan stores
 * the target, and PlayShot delivers the blow when the clip gets there. Reload clears CanShoot and
 * LoadMagazine sets it again, so a reload that never reaches LoadMagazine leaves the rig unable to
 * shoot. Changes to loadedBullets are followed by UpdateBulletCounter to keep the HUD in step.
 */
#include "player/Weapon.h"

#include <string>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "interface/UIManager.h"
#include "shared/HitRoutes.h"

namespace {
constexpr float kMuzzleFlashSeconds = 0.05f;
constexpr int kDefaultThrownCount = 6;

void Play(const AudioManager::Clip& clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(clip);
}
// Takes a pointer to member because the clip belongs to the manager instance, which is looked up
// here and may be absent.
void PlayBank(AudioManager::Clip AudioManager::*clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}
void Show(const Ref<Transform>& t, bool show) {
    if (Transform* x = t.get()) x->gameObject()->SetActive(show);
}
}  // namespace

// The clips reach the hooks by these strings, so a renamed method must keep its old string or the
// clips must change with it.
void Weapon::Declare(Declarations<Weapon>& d) {
    d.Method("LoadMagazine", &Weapon::LoadMagazine);
    d.Method("ResetMuzzle", &Weapon::ResetMuzzle);
    d.Method("PlayShot", &Weapon::PlayShot);
    d.Method("PlayReload", &Weapon::PlayReload);
    d.Method("DropShell", &Weapon::DropShell);
    d.Method("SpawnGrenade", &Weapon::SpawnGrenade);
    d.Method("ShowHandGrenade", &Weapon::ShowHandGrenade);
    d.Method("HideHandGrenade", &Weapon::HideHandGrenade);
}

void Weapon::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    // Saved before play can change extraLoadTime; ResetExtraTimer restores this value.
    iniExtraLoadTime = extraLoadTime;
}

// The values are matched by position, so their order must follow HitWeapon's fields.
HitWeapon Weapon::HitNumbers() const { return {type, gunDamage, damageForce, range}; }

// A missing bank counts as no money.
bool Weapon::HasMoney() const {
    const Bank* bank = Bank::Instance();
    return bank && bank->MyMoney != 0;
}

void Weapon::ShowHandItem(bool show) const { Show(fakeGrenade, show); }

void Weapon::ShowMoneyStack(bool show) const {
    Transform* item = fakeGrenade.get();
    Transform* hand = item ? item->parent() : nullptr;
    // Index 1 is the second child, so the parent needs at least two; otherwise nothing happens.
    if (hand && hand->childCount() > 1) hand->GetChild(1)->gameObject()->SetActive(show);
}

void Weapon::Start() {
    // The hand grenade and the boogie bomb read their stored counts; which is which goes by
    // the rig, not the fuse (the money thrower's fuse is 2 and it keeps its own reserve).
    const std::string& rig = gameObject()->name();
    if (IsThrown() && rig == kGrenadeRig) ammo = PlayerPrefs::GetInt(MyPlayerPrefs::grenades, kDefaultThrownCount);
    else if (IsThrown() && rig == kBoogieRig) ammo = PlayerPrefs::GetInt(MyPlayerPrefs::boogieNade, kDefaultThrownCount);
    // Splits the stored count into hand and reserve: 6 carried with a magazine of 1 becomes 1
    // loaded and 5 in reserve, and Carried() still gives 6.
    LoadMagazine();
    if (IsThrown() && (loadedBullets == 0 || !HasMoney())) {
        ShowHandItem(false);
        if (IsMoneyThrower()) ShowMoneyStack(false);
    }
}

void Weapon::OnEnable() {
    // Before its start the rig's magazine is filled by Start from the stored counts.
    if (!hasStarted()) return;
    // A rig put away with an empty magazine, perhaps in the middle of a reload, is filled here.
    // This also sets CanShoot again.
    if (loadedBullets <= 0) LoadMagazine();
    if (IsThrown()) {
        const bool show = loadedBullets != 0 && HasMoney();
        ShowHandItem(show);
        if (IsMoneyThrower()) ShowMoneyStack(show);
    }
}

void Weapon::LoadMagazine() {
    // Bullets still in the magazine are replaced, not added.
    loadedBullets = Mathf::Min(ammo, magSize);
    // With a magazine of 6, a reserve of 100 gives 6 loaded and 94 left; a reserve of 4 gives 4
    // loaded and 0 left, never a negative count.
    ammo = ammo >= magSize ? ammo - magSize : 0;
    CanShoot = true;
    UpdateBulletCounter();
    if (type == WeaponType::launcher) Show(fakeRocket, true);
}

void Weapon::Reload() {
    if (ammo <= 0) return;  // nothing in reserve: the rig stays able to shoot
    // A thrown rig gets no reload trigger; its next item and its CanShoot come back through
    // ShowHandGrenade.
    if (!IsThrown()) {
        if (Animator* a = anim.get()) a->SetTrigger("Reload");
    }
    CanShoot = false;
}

void Weapon::ResetExtraTimer() {
    extraLoadTime = iniExtraLoadTime;
    // Tests the saved value, not the running one, so the wind-down sound depends on the kind of
    // gun and not on how far it had spun up.
    if (iniExtraLoadTime > 15.f) PlayBank(&AudioManager::machineGunEnd);
}

void Weapon::UpdateBulletCounter() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (type == WeaponType::Hand) {
        ui->UpdateBulletCounterText("over Million  ");
    } else if (gameObject()->name() == kMoneyRig) {
        const Bank* bank = Bank::Instance();
        ui->UpdateBulletCounterText(std::to_string(bank ? bank->MyMoney : 0));
    } else {
        ui->UpdateBulletCounterText(std::to_string(loadedBullets) + "/" + std::to_string(ammo));
    }
}

void Weapon::ShootGunFx() {
    // Set before the early return below, because the slap needs its animation too: the clip calls
    // PlayShot, which lands the blow and plays the sound.
    if (Animator* a = anim.get()) a->SetTrigger("Shoot");
    if (type == WeaponType::Hand) return;
    if (muzzle) {
        // A shotgun's case is not ejected with the shot; DropShell can play the same particles
        // from a clip.
        if (ParticleSystem* s = shell.get(); s && type != WeaponType::ShotGun) s->Play();
        Muzzle();
        if (ParticleSystem* s = smoke.get()) s->Play();
        Play(bang);
    }
    // With shopAmmo at 0 the rig never runs down its magazine. The count is not checked against
    // zero here, so the caller must see that a bullet is loaded.
    if (shopAmmo > 0) {
        loadedBullets -= 1;
        UpdateBulletCounter();
    }
}

void Weapon::Muzzle() {
    Show(muzzle, true);
    Invoke(&Weapon::ResetMuzzle, kMuzzleFlashSeconds);
}

void Weapon::ResetMuzzle() {
    Transform* m = muzzle.get();
    if (!m) return;
    m->gameObject()->SetActive(false);
    // Each flash gets a new roll.
    m->SetLocalEulerAngles({static_cast<float>(Random::Range(0, 360)), 0.f, 0.f});
}

// Only records the blow. PlayShot spends it later, so a second call before then replaces the first
// person; hit = false cancels the pending blow.
void Weapon::BulletHitTheMan(bool hit, GameObject* person) {
    man = person;
    hitThisTime = hit;
}

void Weapon::BulletHitTheMan(bool hit, Rigidbody* body) {
    rb = body;
    hitThisTime = hit;
}

void Weapon::PlayShot() {
    // A slap that met nothing makes no sound.
    if (!hitThisTime) return;
    if (GameObject* person = man.get()) {
        // The blow goes to the person's row like any hit: gunDamage, pushed along the rig's
        // forward × damageForce, never a head hit. It is spent whoever takes it.
        const HitRoutes& routes = HitRoutes::Get();
        Hit h;
        h.source = HitSource::Melee;
        h.target = person;
        h.attacker = gameObject();
        h.point = person->transform()->position();
        h.origin = transform()->position();
        h.direction = transform()->forward();
        h.force = h.direction * static_cast<float>(damageForce);
        h.damage = gunDamage;
        h.weapon = HitNumbers();
        routes.Deliver(routes.Find(HitSource::Melee, *person), h);
        man = Ref<GameObject>();
    } else if (Rigidbody* body = rb.get()) {
        // A body without a person to take damage is only pushed, by the same forward ×
        // damageForce.
        body->AddForce(transform()->forward() * static_cast<float>(damageForce), ForceMode::Impulse);
        rb = Ref<Rigidbody>();
    }
    Play(bang);
    // Cleared even if the target has vanished since the slap began, so one swing cannot land
    // twice.
    hitThisTime = false;
}

void Weapon::PlayReload() { Play(reload); }

void Weapon::DropShell() {
    if (ParticleSystem* s = shell.get()) s->Play();
}

void Weapon::SpawnGrenade() {
    const bool money = gameObject()->name() == kMoneyRig;
    const Bank* bank = Bank::Instance();
    // An empty bank turns the throw into a clap: sound and particles, but nothing is spawned.
    if (money && (!bank || bank->MyMoney <= 0)) {
        PlayBank(&AudioManager::slap);
        if (FxManager* fx = FxManager::Instance()) {
            if (ParticleSystem* clap = fx->clapPs.get()) clap->Play();
        }
        return;
    }
    ShowHandItem(false);
    // Pushing the stick forward while throwing throws up to twice as hard.
    // The same axis the mover reads: the on-screen stick or the keyboard.
    const float push = Mathf::Clamp01(Input::GetAxis("Vertical"));
    const float pow = static_cast<float>(throwPow);
    const Vector3 force = transform()->forward() * (pow + pow * push);
    if (GameManager* gm = GameManager::Instance(); gm && fakeGrenade) {
        // The hand item was switched off above but is still passed on, as the throw starts from
        // its pose.
        gm->SpawnGrenade(fakeGrenade.get(), force, explosionDelay, throwPow);
    }
    PlayBank(&AudioManager::woosh);
    if (money) UpdateBulletCounter();
}

void Weapon::ShowHandGrenade() {
    // Moves the next item from the reserve into the magazine; with none left, loadedBullets is 0
    // and the hand stays empty.
    LoadMagazine();
    CanShoot = true;
    if (gameObject()->name() == kMoneyRig) {
        const Bank* bank = Bank::Instance();
        if (!bank || bank->MyMoney <= 0) {
            ShowMoneyStack(false);
            return;
        }
        ShowHandItem(true);
    } else if (loadedBullets > 0) {
        ShowHandItem(true);
    }
}

// The flag is inverted: true hides the item and false shows it.
void Weapon::HideHandGrenade(bool hide) { ShowHandItem(!hide); }
