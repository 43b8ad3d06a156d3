/*
 * Turns one constant table of numbers per gun id into what the match needs: first-person rigs, the
 * models a body holds, their effects and sounds, collider sizes and pictures. Build walks the ids
 * in order and BuildRig joins a row with the shape of the same id, so table order, shape order and
 * the returned vectors all share one index. The body's side works in two steps: BodyModel makes
 * the model, then the flash, tracer and shell functions are called with that model and the same
 * id, finding their points on it by child name. The only state changed after start-up is the cache
 * of variant shot clips in Bang, kept under a lock.
 */
#include "content/online/guns/MatchGunRigs.h"

// Sections: the rig table; sounds and effects; one rig; the body's models; pictures.

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

#include "content/online/Costumes.h"
#include "content/online/guns/GunKit.h"
#include "content/online/guns/MatchGunParts.h"
#include "content/online/guns/MatchGunShapes.h"
#include "content/sound/SoundLibrary.h"
#include "content/sound/SoundRecipes.h"
#include "content/sound/Synth.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "online/player/MPWeapon.h"
#include "shared/VrelTemplate.h"

namespace MatchGunRigs {
namespace {

using MatchGunParts::Action;
using MatchGunParts::Hold;
using MatchGunParts::Noise;
using SoundRecipes::GunKind;

// Where Bang finds a row's shot. The row's kind is read only for Library and Variant, and its
// variant only for Variant; in other rows both are fillers, such as the rocket launcher's Rifle.
enum class Shot { None, Slap, Library, Variant, Rocket };

// Filled by position, so a field added in the middle needs a value at the same place in every row.
// Integer constants convert to float without complaint, so a slipped column can still compile.
struct Row {
    // Also names the rig's object and its animator graph, and with "mp_" before it the cached
    // variant clip.
    const char* name;
    WeaponType type;
    LoadoutClass slot;
    bool locked;  // stepping reaches only the default loadout; the bar and the menu reach the rest
    Action action;
    Noise noise;
    Shot shot;
    GunKind kind;
    int variant;
    float timeGap, extraLoadTime, explosionDelay, recoil, spread, unlockTime, walkSpeedX;
    // Damage counts per ray: the pump shotgun's 14 over 9 rays comes to 126 when all of them land
    // on the body.
    int gunDamage, minDamage, damageForce, range, raysPerBullet;
    // Share of the range, from 0 to 1, that still does full damage. The assault rifle, with 0.35
    // of 110, holds its 22 out to 38.5 and falls to 12 at 110.
    float fullDamageShare;
    int magSize, ammo, aimSensitivity;
    float reloadSeconds;
    // Goes only to the animator graph, through MotionOf; recoil is the separate number handed to
    // MPWeapon. Changing one leaves the other as it was.
    float kick;     // the first-person clip's climb per shot, degrees
    Vector3 rest;   // the model's place before the eye, metres
};

// Offsets in the sway root's space: x to the right, y up (so these all sit below the eye) and z
// forward. Each is shared by several rows or stands for one way of carrying, so an edit moves
// every gun that names it.
constexpr Vector3 kLong{0.15f, -0.2f, 0.34f};
constexpr Vector3 kScoped{0.14f, -0.215f, 0.28f};
constexpr Vector3 kHand{0.12f, -0.135f, 0.34f};  // high enough that both hands clear the weapon bar
constexpr Vector3 kHip{0.16f, -0.27f, 0.32f};
constexpr Vector3 kShoulder{0.26f, -0.24f, 0.3f};
constexpr Vector3 kThrow{0.15f, -0.17f, 0.28f};

using A = Action;
using N = Noise;
using T = WeaponType;
using L = LoadoutClass;

// One row per gun id. Damage per ray; a head shot doubles it, and no head shot may pass 200.
// Falloff runs from gunDamage at the full-damage share of the range to minDamage at the range.
constexpr std::array<Row, kGunCount> kRows = {{
    // name, type, slot, locked, action, noise, shot, kind, variant,
    // timeGap, extra, fuse, recoil, spread, unlock, walk,  dmg, min, force, range, rays, share,  mag, ammo, aim,  reload, kick, rest
    {"Slap_Rig", T::Hand, L::melee, false, A::Slap, N::Light, Shot::Slap, GunKind::Pistol, 0,
     0.6f, 0.f, 2.f, 0.5f, 0.f, 1.f, 1.1f, 35, 35, 60, 3, 1, 1.f, 6, 0, 2, 0.5f, 0.f, {0.16f, -0.2f, 0.26f}},
    {"Assault Rifle_Rig", T::Rifle, L::primary, false, A::Auto, N::Rifle, Shot::Library, GunKind::Rifle, 0,
     0.1f, 0.f, 2.f, 0.32f, 0.035f, 30.f, 0.95f, 22, 12, 80, 110, 1, 0.35f, 30, 120, 2, 1.8f, 2.2f, kLong},
    {MPWeapon::kGrenadeRig, T::Grenade, L::grenade, false, A::Throw, N::Thrown, Shot::None, GunKind::Pistol, 0,
     1.2f, 0.f, 2.5f, 0.f, 0.f, 30.f, 1.f, 10, 5, 1, 30, 1, 0.3f, 1, 2, 2, 0.5f, 0.f, kThrow},
    {"Battle Rifle_Rig", T::Rifle, L::primary, true, A::Auto, N::Rifle, Shot::Variant, GunKind::Rifle, 2,
     0.13f, 0.f, 2.f, 0.5f, 0.03f, 45.f, 0.92f, 30, 16, 100, 120, 1, 0.35f, 20, 80, 2, 1.9f, 3.2f, kLong},
    {"Sniper_Rig", T::Rifle, L::primary, true, A::BoltAction, N::Sniper, Shot::Library, GunKind::Sniper, 0,
     1.f, 0.f, 2.f, 1.4f, 0.f, 60.f, 0.85f, 80, 45, 200, 250, 1, 0.5f, 5, 25, 4, 2.4f, 5.f, kScoped},
    {"Double Barrel_Rig", T::ShotGun, L::primary, true, A::DoubleBarrel, N::Shotgun, Shot::Library, GunKind::Shotgun, 0,
     0.35f, 0.f, 2.f, 1.3f, 0.09f, 30.f, 0.95f, 16, 4, 150, 40, 8, 0.2f, 2, 24, 2, 2.f, 7.f, kLong},
    {"Pistol_Rig", T::Pistol, L::secondary, false, A::Pistol, N::Light, Shot::Library, GunKind::Pistol, 0,
     0.2f, 0.f, 2.f, 0.45f, 0.015f, 30.f, 1.05f, 18, 9, 60, 70, 1, 0.3f, 12, 48, 2, 1.4f, 5.f, kHand},
    {"SMG_Rig", T::Rifle, L::primary, true, A::Auto, N::Light, Shot::Library, GunKind::Smg, 0,
     0.07f, 0.f, 2.f, 0.25f, 0.04f, 30.f, 1.05f, 15, 8, 60, 70, 1, 0.3f, 32, 160, 2, 1.6f, 1.6f, kLong},
    {"Minigun_Rig", T::Rifle, L::primary, true, A::Minigun, N::Minigun, Shot::Library, GunKind::Minigun, 0,
     0.05f, 20.5f, 2.f, 0.15f, 0.05f, 60.f, 0.7f, 14, 8, 60, 90, 1, 0.3f, 150, 300, 2, 3.2f, 0.6f, kHip},
    {"Revolver_Rig", T::Pistol, L::secondary, true, A::Revolver, N::Revolver, Shot::Library, GunKind::Revolver, 0,
     0.4f, 0.f, 2.f, 1.f, 0.01f, 45.f, 1.f, 45, 22, 120, 80, 1, 0.3f, 6, 30, 2, 2.4f, 9.f, kHand},
    {"Rocket Launcher_Rig", T::launcher, L::primary, true, A::Launcher, N::Launcher, Shot::Rocket, GunKind::Rifle, 0,
     1.5f, 0.f, 2.f, 1.5f, 0.f, 60.f, 0.85f, 30, 30, 200, 300, 1, 1.f, 1, 6, 2, 2.6f, 6.f, kShoulder},
    {"Heavy Sniper_Rig", T::Rifle, L::primary, true, A::BoltAction, N::Sniper, Shot::Library, GunKind::HeliCannon, 0,
     1.6f, 0.f, 2.f, 2.f, 0.f, 90.f, 0.8f, 100, 60, 300, 350, 1, 0.5f, 5, 20, 6, 2.8f, 7.f, kScoped},
    {"Pump Shotgun_Rig", T::ShotGun, L::primary, true, A::Pump, N::Shotgun, Shot::Variant, GunKind::Shotgun, 2,
     0.9f, 0.f, 2.f, 1.2f, 0.08f, 45.f, 0.95f, 14, 4, 150, 45, 9, 0.2f, 6, 30, 2, 2.2f, 6.f, kLong},
    {"Marksman Rifle_Rig", T::Rifle, L::primary, true, A::Marksman, N::Sniper, Shot::Variant, GunKind::Sniper, 2,
     0.45f, 0.f, 2.f, 0.9f, 0.01f, 60.f, 0.9f, 55, 30, 150, 200, 1, 0.45f, 10, 40, 3, 2.f, 4.f, kScoped},
    {MPWeapon::kBoogieRig, T::Grenade, L::grenade, true, A::Throw, N::Thrown, Shot::None, GunKind::Pistol, 0,
     1.2f, 0.f, 1.5f, 0.f, 0.f, 45.f, 1.f, 5, 5, 1, 30, 1, 0.3f, 1, 1, 2, 0.5f, 0.f, kThrow},
}};

// An exact comparison, which holds because 1 has an exact float form. A new fire rate for id 4
// stops the build here instead of quietly changing which gun counts as the bolt action.
static_assert(kRows[4].timeGap == 1.f, "the 4x sniper is the bolt action");
// The bound moves with the fire rate: 20 less 0.05 is 19.95, and 20.5 clears it. Shortening
// timeGap raises the bound.
static_assert(kRows[8].extraLoadTime > 20.f - kRows[8].timeGap, "the minigun spins up before its first shot");
// The grenade's 2.5 s and the boogie bomb's 1.5 s lie on either side of the 2 s line. A grenade
// fuse cut to 1.9 s would fall on the boogie bomb's side, so the build refuses it.
static_assert(kRows[2].explosionDelay >= 2.f && kRows[14].explosionDelay < 2.f, "fuses pick the thrown template");
static_assert([] {
    for (const Row& r : kRows) {
        // Checks one ray, not the sum of a shotgun's rays. The heavy sniper's 100 doubles to
        // exactly 200 and passes; 101 would not compile.
        if (r.gunDamage * 2 > 200) return false;
    }
    return true;
}(), "no head shot may pass the largest hit the server lets through");

Hold HoldOf(const Row& r) {
    return r.type == WeaponType::Hand ? Hold::OpenHand : r.type == WeaponType::Grenade ? Hold::Item : Hold::Gun;
}

// ---- sounds and effects -------------------------------------------------------------------------

std::shared_ptr<AudioClip> Bang(const Row& r) {
    // Every case but Variant returns at once, so the cache and its lock below serve only the rows
    // with a second voice.
    switch (r.shot) {
        case Shot::None: return nullptr;
        case Shot::Slap: return SoundLibrary::Get("slap");
        case Shot::Rocket: return SoundLibrary::Get("rocket_launch");
        case Shot::Library: return SoundLibrary::Gunshot(r.kind);
        case Shot::Variant: break;
    }
    // A second voice of a library shot, so two guns of one kind still sound apart.
    static std::array<std::shared_ptr<AudioClip>, kGunCount> made;
    // Held over both the lookup and the fill, so two threads asking for the same gun get one clip
    // and never see a half-written slot.
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    // The id is worked out from the row's address, so r must be a reference into kRows. A copied
    // Row would give a meaningless index.
    const auto id = static_cast<std::size_t>(&r - kRows.data());
    if (!made[id]) {
        const GunKind kind = r.kind;
        const int variant = r.variant;
        // The recipe captures kind and variant by value, since the clip is deferred and may be
        // made after this call has returned.
        made[id] = Synth::ToDeferredClip(std::string("mp_") + r.name, [kind, variant] { return SoundRecipes::Gunshot(kind, variant); });
    }
    return made[id];
}

// Five puffs at once, each between 0.6 and 1 times size: 0.18 gives 0.108 to 0.18. Local
// simulation keeps them at the muzzle while the gun moves.
ParticleSystem* MuzzleFlash(Transform* at, float size) {
    ParticleSystem* p = WeaponParts::Puffs("Muzzle Flash", at, Vector3::zero, Vector3::zero, Color(1.f, 0.72f, 0.3f, 1.f), true, 0.05f);
    p->bursts = {{0.f, 5}};
    p->simulationSpace = ParticleSystemSimulationSpace::Local;
    p->startSpeed = ParticleRange(0.4f, 1.6f);
    p->startLifetime = ParticleRange(0.035f, 0.06f);
    p->startSize = ParticleRange(size * 0.6f, size);
    p->sizeOverLifetime = 1.6f;
    p->shapeAngle = 18.f;
    p->shapeRadius = 0.005f;
    return p;
}

// With no cone and no radius the streak leaves straight from the muzzle. At 260 m/s for 0.12 s it
// covers about 31 m, whatever the gun's own range is.
ParticleSystem* Tracer(Transform* at) {
    ParticleSystem* p = WeaponParts::Puffs("Tracer", at, Vector3::zero, Vector3::zero, Color(1.f, 0.86f, 0.52f, 0.9f), true, 0.1f);
    p->startSpeed = 260.f;
    p->startLifetime = 0.12f;
    p->startSize = 0.022f;
    p->shapeAngle = 0.f;
    p->shapeRadius = 0.f;
    p->renderMode = ParticleSystemRenderMode::Stretch;
    p->lengthScale = 1.f;
    p->velocityScale = 0.014f;  // about a 3.6 m streak
    p->fadeOut = false;
    return p;
}

// Brass keeps the look WeaponParts::Shells gives it; a shotgun's hull only changes colour and
// size.
ParticleSystem* Cases(Transform* at, bool hull) {
    ParticleSystem* p = WeaponParts::Shells(at, Vector3::zero);
    if (hull) {
        p->startColor = Color(0.75f, 0.12f, 0.1f, 1.f);
        p->startSize = ParticleRange(0.026f, 0.032f);
    }
    return p;
}

// ---- one rig ------------------------------------------------------------------------------------

std::shared_ptr<Material> SkinMaterial() {
    // Each rig's own: the rig dresses its arms in the local player's skin at first activation.
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(Color::white);
    // The second skin is the starting look, hence the test for more than one. With no catalogue,
    // or too short a list, the arms stay plain white.
    if (const VrelTemplate* catalogue = Costumes::SceneCatalogue(); catalogue && catalogue->skins.size() > 1) {
        m->SetMainTexture(catalogue->skins[1]);
    }
    return m;
}

MatchGunParts::Motion MotionOf(const Row& r, const GunKit::Shape& shape) {
    MatchGunParts::Motion m;
    m.action = r.action;
    m.rest = r.rest;
    m.timeGap = r.timeGap;
    m.kick = r.kick;
    m.reloadSeconds = r.reloadSeconds;
    // A part the shape lacks gets a zero pivot without any warning, so these names must match the
    // shape's part names letter for letter.
    auto pivot = [&shape](const char* part) { return shape.Find(part) ? shape.Find(part)->pivot : Vector3::zero; };
    m.magazinePivot = pivot("Magazine");
    m.slidePivot = pivot("Slide");
    m.boltPivot = pivot("Bolt");
    m.pumpPivot = pivot("Pump");
    return m;
}

// The id is not checked here; Build passes only 0 to kGunCount - 1. The object is created switched
// off and left so for the caller to activate.
MPWeapon* BuildRig(int id, Transform* swayRoot) {
    const Row& r = kRows[static_cast<std::size_t>(id)];
    const GunKit::Shape& shape = MatchGunShapes::ShapeOf(id);
    // BodyModel and Icons spell the same key for this id, so change all three together.
    const std::string key = "gun " + std::to_string(id);
    GameObject* go = GameObject::Create(r.name, false);
    go->transform()->SetParent(swayRoot, false);
    // Turned in a little, so the barrel points at the middle of the screen.
    go->transform()->SetLocalEulerAngles({0.f, r.type == WeaponType::Hand ? 0.f : -3.f, 0.f});

    const GunKit::Built model = GunKit::Build(shape, key, go->transform(), "Model");
    // MotionOf hands the same rest to the clips. The two must agree, or the model would sit in one
    // place when built and another when animated.
    model.root->SetLocalPosition(r.rest);
    const MatchGunParts::Arms arms = MatchGunParts::ArmsFor(shape, HoldOf(r));
    const std::shared_ptr<Material> skin = SkinMaterial();
    std::vector<Ref<Renderer>> gunArms;
    // Adds one arm under parent. Empty pieces make no object, and a null from Attach adds no
    // renderer, so gunArms lists only arms that exist. Both arms share one skin material, so
    // dressing it once changes both.
    auto arm = [&](Transform* parent, const std::string& part, const GunKit::Pieces& pieces) {
        if (pieces.empty()) return;
        GameObject* holder = GameObject::Create(part.c_str());
        holder->transform()->SetParent(parent, false);
        if (Transform* s = GunKit::Attach(holder->transform(), key + " " + part, pieces, skin)) {
            gunArms.emplace_back(s->gameObject()->GetComponent<MeshRenderer>());
        }
    };
    arm(model.root, "Right Arm", arms.right);
    Transform* leftParent = arms.leftPart.empty() ? nullptr : model.Part(arms.leftPart);
    // Hanging the support arm under the part it rides makes it follow that part's animation with
    // no keys of its own. Without a named part, or when the model lacks it, the arm goes under the
    // model root.
    arm(leftParent ? leftParent : model.root, "Left Arm", arms.left);

    // False for the slap and thrown items, which therefore get no reload sound, muzzle flash,
    // smoke, tracer or cases.
    const bool fires = r.type != WeaponType::Hand && r.type != WeaponType::Grenade;
    const bool hull = r.type == WeaponType::ShotGun;
    go->AddComponent<Animator>([&](Animator& a) { a.SetRuntimeAnimatorController(MatchGunParts::Graph(MotionOf(r, shape), r.name)); });
    return go->AddComponent<MPWeapon>([&](MPWeapon& w) {
        w.type = r.type;
        w.loadoutClass = r.slot;
        w.IsLocked = r.locked;
        w.timeGap = r.timeGap;
        w.walkSpeedX = r.walkSpeedX;
        w.extraLoadTime = r.extraLoadTime;
        w.explosionDelay = r.explosionDelay;
        w.recoil = r.recoil;
        w.spread = r.spread;
        w.unlockTime = r.unlockTime;
        w.gunDamage = r.gunDamage;
        w.minDamage = r.minDamage;
        w.damageForce = r.damageForce;
        w.range = r.range;
        w.throwPow = 10;
        w.raysPerBullet = r.raysPerBullet;
        w.fullDamageRangePercentage = r.fullDamageShare;
        w.magSize = r.magSize;
        // Shipped loaded: the first draw is a draw, not a reload.
        w.loadedBullets = r.magSize;
        w.ammo = r.ammo;
        w.ammo_at_start = r.ammo;
        w.shopAmmo = r.type == WeaponType::Hand ? 0 : 1;
        w.aimSensitivtyX = r.aimSensitivity;
        w.CanShoot = true;
        // The spread opens over the first third of a held burst, then stays wide.
        w.spreadCurve = WeaponParts::Curve({{0.f, 0.25f}, {0.35f, 1.f}, {1.f, 1.f}});
        w.GunArms = gunArms;
        // The slap is the one rig drawn in silence.
        w.drawSound = id == 0 ? nullptr : MatchGunParts::DrawSound(r.noise);
        w.bang = Bang(r);
        if (fires) {
            w.eventSound = MatchGunParts::PewSound();
            w.reload = MatchGunParts::ReloadSound(r.noise, r.reloadSeconds);
            // The revolver counts as a pistol here, since the choice goes by weapon type.
            // BodyFlash uses larger sizes for the same types.
            const float flash = r.type == WeaponType::launcher ? 0.4f : r.type == WeaponType::Pistol ? 0.12f : 0.18f;
            w.muzzle = MuzzleFlash(model.muzzle, flash);
            w.smoke = WeaponParts::Smoke(model.muzzle, Vector3::zero);
            if (r.type != WeaponType::launcher) {
                w.bulletTrail = Tracer(model.muzzle);
                w.shell = Cases(model.eject, hull);
                // The double barrel and the revolver have the shell effect but no shell sound.
                if (r.action != Action::DoubleBarrel && r.action != Action::Revolver) w.shellSound = MatchGunParts::ShellSound(hull);
            }
        }
        // Only the guns worked by hand between shots: the two bolt-action snipers and the pump
        // shotgun. The marksman rifle is scoped too but has its own action and gets none.
        if (r.action == Action::Pump || r.action == Action::BoltAction) w.bulletPump = MatchGunParts::PumpSound(r.action == Action::BoltAction);
        if (shape.scoped) {
            GameObject* eye = GameObject::Create("Scope Point");
            eye->transform()->SetParent(model.root, false);
            // Set in the model's own space and parented to its root, so the eye point moves with
            // the gun through sway and clips.
            eye->transform()->SetLocalPosition(shape.scopeEye);
            w.scopePoint = eye->transform();
        }
        // Part gives null when the shape has no such part, so rotator and fakeRocket stay null on
        // most guns.
        w.rotator = model.Part("Barrels");
        w.fakeRocket = model.Part("Rocket");
        // The slap's hand point is the palm; a thrown item's is the item in it.
        w.fakeGrenade = r.type == WeaponType::Hand ? model.muzzle : model.Part("Item");
        // Parts the shape lacks are skipped. Barrels, Rocket and Item are left out and reach the
        // weapon through their own fields above.
        for (const char* moving : {"Magazine", "Slide", "Bolt", "Pump", "Break", "Cylinder"}) {
            if (Transform* t = model.Part(moving)) w.objectsToReset.emplace_back(t);
        }
        // The root is listed as well as the parts, because the whole model has a rest place of its
        // own.
        w.objectsToReset.emplace_back(model.root);
    });
}

}  // namespace

// The vector's index is the gun id, so nothing may be skipped or reordered. A null swayRoot gives
// an empty vector, not fifteen nulls.
std::vector<MPWeapon*> Build(Transform* swayRoot) {
    std::vector<MPWeapon*> rigs;
    if (!swayRoot) return rigs;
    for (int id = 0; id < kGunCount; ++id) rigs.push_back(BuildRig(id, swayRoot));
    return rigs;
}

// ---- the body's models --------------------------------------------------------------------------

Transform* BodyModel(Transform* hand, int id) {
    if (id < 0 || id >= kGunCount || !hand) return nullptr;
    const GunKit::Shape& shape = MatchGunShapes::ShapeOf(id);
    const GunKit::Built b = GunKit::Build(shape, "gun " + std::to_string(id), hand, ("Gun " + std::to_string(id)).c_str());
    if (id == 0) {
        // The slap is the body's own hand: nothing held.
        for (int i = b.root->childCount() - 1; i >= 0; --i) {
            // The muzzle child stays on, so the slap's model still has an active point at the palm
            // while its visible pieces are hidden.
            if (b.root->GetChild(i) != b.muzzle) b.root->GetChild(i)->gameObject()->SetActive(false);
        }
    }
    // Made after the kit has added its own children and then moved to the front, because the left
    // hand's hold is found as the first child. Thrown items get none even when their shape is
    // two-handed.
    if (shape.twoHanded && kRows[static_cast<std::size_t>(id)].type != WeaponType::Grenade) {
        GameObject* hold = GameObject::Create("Left Hand Target");
        hold->transform()->SetParent(b.root, false);
        hold->transform()->SetLocalPosition(shape.leftHand);
        hold->transform()->SetAsFirstSibling();
    }
    b.root->gameObject()->SetActive(false);
    return b.root;
}

namespace {
// Guns that streak a tracer and throw cases: every fired gun but the launcher.
bool LeavesCases(int id) {
    // Refuses the slap and unknown ids before the table is read; BodyShells relies on this when it
    // indexes kRows itself.
    if (id <= 0 || id >= kGunCount) return false;
    const WeaponType t = kRows[static_cast<std::size_t>(id)].type;
    return t != WeaponType::Hand && t != WeaponType::Grenade && t != WeaponType::launcher;
}
}  // namespace

ParticleSystem* BodyFlash(Transform* model, int id) {
    // ShotSound doubles as the range check for the row lookup below. It is null for the slap,
    // thrown items and unknown ids, so none of them flash.
    if (!model || !ShotSound(id)) return nullptr;
    const WeaponType t = kRows[static_cast<std::size_t>(id)].type;
    const float size = t == WeaponType::launcher ? 0.5f : t == WeaponType::Pistol ? 0.18f : 0.26f;
    return MuzzleFlash(MuzzleOf(model), size);
}

ParticleSystem* BodyTracer(Transform* model, int id) {
    return model && LeavesCases(id) ? Tracer(MuzzleOf(model)) : nullptr;
}

ParticleSystem* BodyShells(Transform* model, int id) {
    if (!model || !LeavesCases(id)) return nullptr;
    // A model without an ejection point throws its cases from its own origin.
    Transform* eject = model->Find("Eject");
    return Cases(eject ? eject : model, kRows[static_cast<std::size_t>(id)].type == WeaponType::ShotGun);
}

Transform* MuzzleOf(Transform* model) {
    if (!model) return nullptr;
    Transform* m = model->Find("Muzzle");
    // Falling back to the model means callers that pass a model always get a transform to attach
    // to.
    return m ? m : model;
}

std::shared_ptr<AudioClip> ShotSound(int id) {
    if (id <= 0 || id >= kGunCount) return nullptr;
    const Row& r = kRows[static_cast<std::size_t>(id)];
    // Shares Bang with the first-person rig, so the shooter and the onlookers hear the same clip
    // for a gun.
    return r.type == WeaponType::Grenade ? nullptr : Bang(r);
}

void Extent(int id, float& halfLength, float& halfHeight, float& centreZ) {
    Vector3 lo, hi;
    GunKit::ShapeBounds(MatchGunShapes::ShapeOf(id), lo, hi);
    // Length runs along z and height along y; width is not reported. A gun from z -0.2 to 0.6
    // gives a half length of 0.4 and a centre of 0.2. The 0.04 floor keeps a small item's collider
    // from becoming too thin, and the centre is left as measured.
    halfLength = std::max(0.04f, (hi.z - lo.z) * 0.5f);
    halfHeight = std::max(0.04f, (hi.y - lo.y) * 0.5f);
    centreZ = (hi.z + lo.z) * 0.5f;
}

// ---- pictures -----------------------------------------------------------------------------------

std::vector<std::shared_ptr<Sprite>> Icons() {
    std::vector<std::shared_ptr<Sprite>> icons;
    // Pushed in id order, so a picture is looked up by gun id directly.
    for (int id = 0; id < kGunCount; ++id) icons.push_back(GunKit::Icon("gun " + std::to_string(id), MatchGunShapes::ShapeOf(id)));
    return icons;
}

// Never null: an unknown id gives an empty string. The pointer belongs to the table, so callers
// must not free it.
const char* RigName(int id) { return id >= 0 && id < kGunCount ? kRows[static_cast<std::size_t>(id)].name : ""; }

}  // namespace MatchGunRigs
