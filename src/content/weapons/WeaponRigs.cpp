/*
 * Turns a table with one row per weapon id into the rigs the player carries. For each row Build
 * makes a model out of primitives, an animator controller out of keyed curves and a Weapon holding
 * the row's numbers, then gives the whole list to a Shooter on the player's camera and switches
 * the starting pistol on. The parts are tied together by strings: the clips move a child called
 * "Model" and raise events by name, so a rename on one side has to be made on the other. Build
 * needs the director, its player and a camera to exist already, and the HUD too if the rigs are to
 * have icons. DisplayModel and RigName read the same table without needing Build.
 */
#include "content/weapons/WeaponRigs.h"

// Sections: the rig table; models; clips; Build.

#include <array>
#include <string>

#include "content/hud/HudAnimator.h"
#include "content/hud/HudArt.h"
#include "content/hud/HudKit.h"
#include "content/sound/SoundLibrary.h"
#include "content/weapons/WeaponParts.h"
#include "content/weapons/WeaponTemplates.h"
#include "director/GameManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "player/Grabber.h"
#include "player/PlayerController.h"
#include "player/Rocket.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace WeaponRigs {
namespace {

using SoundRecipes::GunKind;
using WeaponParts::Curve;
using WeaponParts::Paint;
using WeaponParts::Part;

// The shape of a weapon, not its identity: the rifle, carbine and battle rifle rows all use Rifle.
// A new value needs a case in both BuildModel and IconOf.
enum class Look { Slap, Pistol, Revolver, Rifle, Shotgun, Minigun, Grenade, Boogie, Money, Launcher, Smg, Sniper, Heavy };

// Rows fill this struct by position, so moving or inserting a field shifts the numbers of each row
// after it. The pistol row, for example, ends 22, 100, 80, 10, 12, 96, 48: damage 22, force 100,
// range 80, throw 10, magazine 12, ammo 96 and shop ammo 48.
struct Rig {
    // Names both the rig's object and its picture in the HUD slot.
    const char* name;
    WeaponType type;
    Look look;
    // Read only for guns other than the launcher; the hand, thrown and launcher rows carry a value
    // that Build does not use.
    GunKind sound;
    bool locked;
    // Besides being copied to the Weapon, timeGap limits the length of the shoot clip and recoil
    // sets how far that clip kicks.
    float timeGap, extraLoadTime, explosionDelay, recoil, spread, shootFOV;
    int gunDamage, damageForce, range, throwPow, magSize, ammo, shopAmmo;
};

// One row per weapon id. The recoil climbs the view by about recoil² × 15 degrees a shot at
// 60 frames a second, so fast guns kick little.
constexpr std::array<Rig, kRigCount> kRigs = {{
    {Weapon::kSlapRig, WeaponType::Hand, Look::Slap, GunKind::Pistol, false, 0.6f, 0, 2, 1, 0, 62, 35, 60, 3, 10, 1, 0, 0},
    {"Pistol_Rig", WeaponType::Pistol, Look::Pistol, GunKind::Pistol, false, 0.25f, 0, 2, 0.6f, 0, 64, 22, 100, 80, 10, 12, 96, 48},
    {"Revolver_Rig", WeaponType::Pistol, Look::Revolver, GunKind::Revolver, true, 0.45f, 0, 2, 0.9f, 0, 66, 40, 160, 90, 10, 6, 48, 24},
    {"Rifle_Rig", WeaponType::Rifle, Look::Rifle, GunKind::Rifle, false, 0.1f, 0, 2, 0.3f, 0, 63, 24, 120, 150, 10, 30, 180, 90},
    {"Shotgun_Rig", WeaponType::ShotGun, Look::Shotgun, GunKind::Shotgun, false, 0.8f, 0, 2, 1.0f, 0.05f, 70, 60, 250, 40, 10, 6, 36, 18},
    {"Minigun_Rig", WeaponType::Rifle, Look::Minigun, GunKind::Minigun, false, 0.05f, 20.5f, 2, 0.15f, 0.03f, 62, 16, 90, 120, 10, 200, 600, 200},
    {Weapon::kGrenadeRig, WeaponType::Grenade, Look::Grenade, GunKind::Pistol, false, 1.1f, 0, 2.5f, 0, 0, 60, 0, 100, 20, 10, 1, 6, 5},
    {Weapon::kBoogieRig, WeaponType::Grenade, Look::Boogie, GunKind::Pistol, false, 1.1f, 0, 1.5f, 0, 0, 60, 0, 100, 20, 10, 1, 6, 5},
    {Weapon::kMoneyRig, WeaponType::Grenade, Look::Money, GunKind::Pistol, false, 0.5f, 0, 2, 0, 0, 60, 0, 0, 20, 15, 1, 100, 0},
    {"Launcher_Rig", WeaponType::launcher, Look::Launcher, GunKind::Rifle, false, 1.5f, 0, 2, 1.2f, 0, 72, 0, 100, 100, 10, 1, 10, 5},
    {"SMG_Rig", WeaponType::Rifle, Look::Smg, GunKind::Smg, true, 0.07f, 0, 2, 0.25f, 0.02f, 63, 15, 90, 80, 10, 40, 200, 80},
    {"Sniper_Rig", WeaponType::Rifle, Look::Sniper, GunKind::Sniper, true, 1.2f, 0, 2, 1.1f, 0, 75, 95, 300, 400, 10, 5, 30, 15},
    {"Carbine_Rig", WeaponType::Rifle, Look::Rifle, GunKind::Rifle, true, 0.14f, 0, 2, 0.35f, 0, 64, 30, 140, 180, 10, 20, 120, 60},
    {"Auto Shotgun_Rig", WeaponType::ShotGun, Look::Shotgun, GunKind::Shotgun, true, 0.35f, 0, 2, 0.7f, 0.07f, 68, 45, 200, 35, 10, 10, 50, 20},
    {"Burst Pistol_Rig", WeaponType::Pistol, Look::Pistol, GunKind::Smg, true, 0.12f, 0, 2, 0.3f, 0.01f, 63, 18, 90, 70, 10, 18, 108, 54},
    {"Marksman_Rig", WeaponType::Rifle, Look::Sniper, GunKind::Rifle, true, 0.4f, 0, 2, 0.7f, 0, 70, 55, 200, 250, 10, 10, 60, 30},
    {"Battle Rifle_Rig", WeaponType::Rifle, Look::Rifle, GunKind::Rifle, true, 0.12f, 0, 2, 0.35f, 0.01f, 64, 32, 150, 160, 10, 25, 150, 75},
    {"Heavy MG_Rig", WeaponType::Rifle, Look::Heavy, GunKind::Minigun, true, 0.08f, 0, 2, 0.3f, 0.025f, 64, 28, 160, 140, 10, 100, 300, 100},
}};

constexpr Color kSkin{0.86f, 0.66f, 0.52f, 1.f};
constexpr Color kSleeve{0.18f, 0.24f, 0.36f, 1.f};
constexpr Color kGunMetal{0.14f, 0.15f, 0.16f, 1.f};
constexpr Color kSteel{0.45f, 0.46f, 0.48f, 1.f};
constexpr Color kWood{0.45f, 0.27f, 0.14f, 1.f};
constexpr Color kOlive{0.3f, 0.36f, 0.2f, 1.f};
// The weapon's rest pose in front of the eye, metres; the clips move it from here.
constexpr float kRestX = 0.17f, kRestY = -0.2f, kRestZ = 0.5f;

// --- models ----------------------------------------------------------------------------------

struct Model {
    // The object called "Model", which the clips animate and the other parts hang under.
    Transform* root = nullptr;
    Transform* muzzle = nullptr;  // where the flash sits, when it is a gun
    Transform* item = nullptr;    // the thrown item in the hand
    // The spinning barrel cluster, set for the minigun alone and null for the other looks.
    Transform* rotator = nullptr;
    // The rocket seen in the launcher's tube; null for the other looks.
    Transform* rocket = nullptr;
};

// A sleeved forearm ending in a hand at `hand` (model space), reaching back to the elbow.
void Arm(Transform* m, Vector3 hand, float side) {
    // A side of 1 puts the elbow to the right of the hand and -1 to the left; it is also lower and
    // further back, towards the player's body.
    const Vector3 elbow = hand + Vector3(0.12f * side, -0.16f, -0.42f);
    const Vector3 mid = (hand + elbow) * 0.5f;
    const Vector3 d = hand - elbow;
    // The pitch and yaw that point forward along the arm, with 57.2958 turning radians into
    // degrees. For side 1 the direction is (-0.12, 0.16, 0.42), which gives a pitch of about -20
    // and a yaw of about -16.
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.2958f;
    const float yaw = std::atan2(d.x, d.z) * 57.2958f;
    // The capsule stands upright by default, so 90 degrees lay it along the forward axis before
    // the arm's own pitch is added.
    Part(PrimitiveType::Capsule, "Forearm", m, mid, {0.075f, 0.25f, 0.075f}, {90.f + pitch, yaw, 0.f}, Paint(kSleeve));
    Part(PrimitiveType::Sphere, "Hand", m, hand, {0.075f, 0.06f, 0.1f}, {pitch, yaw, 0.f}, Paint(kSkin));
}

// Lays out a gun from its overall length, with the grip near the model's origin and the barrel
// pointing along +z. Most offsets are fractions of the length, so one routine serves everything
// from the 0.22 pistol to the 0.95 sniper. It also sets the muzzle and adds the arms, so callers
// add just what is special to their look.
void Gun(Model& mdl, float length, float body, Color bodyColour, Color stock, bool magazine) {
    Transform* m = mdl.root;
    Part(PrimitiveType::Cube, "Receiver", m, {0.f, 0.03f, length * 0.15f}, {0.05f, body, length * 0.55f}, Vector3::zero,
         Paint(bodyColour));
    Part(PrimitiveType::Cylinder, "Barrel", m, {0.f, 0.045f, length * 0.55f}, {0.022f, length * 0.3f, 0.022f},
         {90.f, 0.f, 0.f}, Paint(kGunMetal));
    Part(PrimitiveType::Cube, "Grip", m, {0.f, -0.04f, -0.02f}, {0.035f, 0.09f, 0.045f}, {15.f, 0.f, 0.f},
         Paint(kGunMetal));
    // Rests on top of the receiver: half the body's height above its centre, plus half the sight's
    // own 0.016. With the rifle's body of 0.07 that is 0.03 + 0.035 + 0.008 = 0.073.
    Part(PrimitiveType::Cube, "Sight", m, {0.f, 0.03f + body * 0.5f + 0.008f, length * 0.05f}, {0.012f, 0.016f, 0.03f},
         Vector3::zero, Paint(kGunMetal));
    // The SMG at 0.42 is just long enough for a stock; the pistol and revolver go without.
    if (length > 0.4f) {
        Part(PrimitiveType::Cube, "Stock", m, {0.f, 0.01f, -length * 0.25f}, {0.045f, body * 1.1f, length * 0.3f},
             {-4.f, 0.f, 0.f}, Paint(stock));
    }
    if (magazine) {
        Part(PrimitiveType::Cube, "Magazine", m, {0.f, -0.05f, length * 0.15f}, {0.03f, 0.1f, 0.05f}, {12.f, 0.f, 0.f},
             Paint(kGunMetal));
    }
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetParent(m, false);
    // At the barrel's tip: its centre at 0.55 of the length plus its y scale of 0.3 makes 0.85, or
    // 0.595 for the 0.7 rifle. The flash and smoke are hung here.
    muzzle->transform()->SetLocalPosition({0.f, 0.045f, length * 0.85f});
    mdl.muzzle = muzzle->transform();
    Arm(m, {0.f, -0.05f, -0.02f}, 1.f);
    // The second hand supports the fore-end. Guns of 0.3 or less, the pistol and revolver, are
    // held in one hand.
    if (length > 0.3f) Arm(m, {-0.01f, 0.0f, length * 0.4f}, -1.f);
}

// Builds the model under `rig` and returns pointers to the parts that the Weapon drives later;
// those a look does not have stay null, so users must check them.
Model BuildModel(Look look, Transform* rig) {
    Model mdl;
    // The clips look this child up by name, so it must stay directly under the object that carries
    // the Animator.
    GameObject* root = GameObject::Create("Model");
    root->transform()->SetParent(rig, false);
    root->transform()->SetLocalPosition({kRestX, kRestY, kRestZ});
    root->transform()->SetLocalScale(Vector3::one * 0.8f);
    mdl.root = root->transform();
    Transform* m = mdl.root;
    switch (look) {
        case Look::Slap:
            Arm(m, {0.f, 0.02f, 0.08f}, 1.f);
            Part(PrimitiveType::Cube, "Palm", m, {0.f, 0.03f, 0.13f}, {0.09f, 0.025f, 0.1f}, {0.f, 0.f, 70.f}, Paint(kSkin));
            break;
        case Look::Pistol: Gun(mdl, 0.22f, 0.05f, kGunMetal, kGunMetal, false); break;
        case Look::Revolver: Gun(mdl, 0.28f, 0.055f, kSteel, kWood, false); break;
        case Look::Rifle: Gun(mdl, 0.7f, 0.07f, kGunMetal, kGunMetal, true); break;
        case Look::Smg: Gun(mdl, 0.42f, 0.065f, Color(0.2f, 0.2f, 0.22f, 1.f), kGunMetal, true); break;
        case Look::Sniper: Gun(mdl, 0.95f, 0.06f, kOlive, kOlive, true); break;
        case Look::Shotgun:
            Gun(mdl, 0.75f, 0.075f, kGunMetal, kWood, false);
            Part(PrimitiveType::Cube, "Pump", m, {0.f, 0.01f, 0.38f}, {0.05f, 0.045f, 0.14f}, Vector3::zero, Paint(kWood));
            break;
        case Look::Minigun:
        case Look::Heavy: {
            // The plain gun comes first for its receiver, arms and muzzle; the barrel ring is then
            // added around the same axis, 0.045 up.
            Gun(mdl, 0.8f, 0.11f, look == Look::Heavy ? kOlive : kGunMetal, kGunMetal, false);
            GameObject* barrels = GameObject::Create("Barrels");
            barrels->transform()->SetParent(m, false);
            barrels->transform()->SetLocalPosition({0.f, 0.045f, 0.45f});
            for (int i = 0; i < 6; ++i) {
                // Six barrels 1.0472 radians, or 60 degrees, apart on a 0.03 circle: barrel 1 sits
                // at about (0.015, 0.026).
                const float a = static_cast<float>(i) * 1.0472f;
                Part(PrimitiveType::Cylinder, "Barrel", barrels->transform(), {std::cos(a) * 0.03f, std::sin(a) * 0.03f, 0.f},
                     {0.018f, 0.25f, 0.018f}, {90.f, 0.f, 0.f}, Paint(kSteel));
            }
            // The heavy gun has the same ring but leaves the rotator null, so its barrels are not
            // handed over for spinning.
            if (look == Look::Minigun) mdl.rotator = barrels->transform();
            break;
        }
        // Shares nothing with Gun, so it has to place its own muzzle and both arms.
        case Look::Launcher: {
            Part(PrimitiveType::Cylinder, "Tube", m, {0.f, 0.06f, 0.1f}, {0.12f, 0.45f, 0.12f}, {90.f, 0.f, 0.f},
                 Paint(kOlive));
            Part(PrimitiveType::Cube, "Grip", m, {0.f, -0.05f, 0.f}, {0.035f, 0.1f, 0.045f}, {15.f, 0.f, 0.f},
                 Paint(kGunMetal));
            // Kept as a separate part so that the Weapon can handle the loaded rocket apart from
            // the tube.
            GameObject* rocket = Part(PrimitiveType::Cone, "Loaded Rocket", m, {0.f, 0.06f, 0.6f}, {0.1f, 0.09f, 0.1f},
                                      {90.f, 0.f, 0.f}, Paint(Color(0.25f, 0.27f, 0.28f, 1.f)));
            mdl.rocket = rocket->transform();
            GameObject* muzzle = GameObject::Create("Muzzle");
            muzzle->transform()->SetParent(m, false);
            muzzle->transform()->SetLocalPosition({0.f, 0.06f, 0.58f});
            mdl.muzzle = muzzle->transform();
            Arm(m, {0.f, -0.05f, 0.f}, 1.f);
            Arm(m, {-0.03f, 0.f, 0.25f}, -1.f);
            break;
        }
        case Look::Grenade:
        case Look::Boogie:
        case Look::Money: {
            Arm(m, {0.f, 0.f, 0.05f}, 1.f);
            // An unscaled holder, so the item's own scale is the only one set between it and the
            // model root.
            GameObject* hand = GameObject::Create("Hand Hold");
            hand->transform()->SetParent(m, false);
            hand->transform()->SetLocalPosition({0.f, 0.05f, 0.1f});
            GameObject* item = nullptr;
            if (look == Look::Grenade) {
                item = Part(PrimitiveType::Sphere, "Held Grenade", hand->transform(), Vector3::zero, {0.09f, 0.11f, 0.09f},
                            Vector3::zero, Paint(Color(0.27f, 0.33f, 0.18f, 1.f)));
            } else if (look == Look::Boogie) {
                item = Part(PrimitiveType::Sphere, "Held Boogie Bomb", hand->transform(), Vector3::zero,
                            Vector3::one * 0.11f, Vector3::zero, Paint(Color(1.f, 0.35f, 0.75f, 1.f)));
            } else {
                item = Part(PrimitiveType::Cube, "Held Notes", hand->transform(), Vector3::zero, {0.16f, 0.05f, 0.08f},
                            Vector3::zero, Paint(Color(0.45f, 0.72f, 0.38f, 1.f)));
                // A sibling of the held notes and not their child, so hiding or moving the item
                // leaves the stack in the hand.
                Part(PrimitiveType::Cube, "Money Stack", hand->transform(), {0.f, -0.05f, -0.02f}, {0.17f, 0.06f, 0.09f},
                     Vector3::zero, Paint(Color(0.4f, 0.66f, 0.34f, 1.f)));
            }
            mdl.item = item->transform();
            break;
        }
    }
    return mdl;
}

// --- clips -----------------------------------------------------------------------------------

using ClipPtr = std::shared_ptr<AnimationClip>;

// Makes a clip that keys the model's position and pitch; mind the parameter order of z, pitch, y.
// The curves hold absolute local values, not offsets, so each has to be built around the rest
// pose. Keying x as well, though it stays constant, lets every clip state the full position.
ClipPtr Pose(const std::string& name, float length, AnimationCurve z, AnimationCurve pitch, AnimationCurve y) {
    ClipPtr c = AnimationClip::Create(name, length, false);
    c->AddCurve<Transform>("Model", "localPosition.x", AnimationCurve::Constant(0, length, kRestX));
    c->AddCurve<Transform>("Model", "localPosition.y", std::move(y));
    c->AddCurve<Transform>("Model", "localPosition.z", std::move(z));
    c->AddCurve<Transform>("Model", "localEulerAngles.x", std::move(pitch));
    return c;
}

// Builds the Idle, Shoot and Reload states for one weapon. The weapon's type picks what the Shoot
// state plays: a slap, a throw or a gun's kick. Both actions start from a trigger of the same name
// and fall back when their clip is over.
std::shared_ptr<AnimatorController> Controller(WeaponType type, float timeGap, float recoil) {
    auto c = std::make_shared<AnimatorController>("Weapon");
    c->AddTrigger("Shoot").AddTrigger("Reload");
    auto& l = c->AddLayer("Base");
    // Metres the gun jumps back: the pistol's recoil of 0.6 gives 0.046. The cap of 0.12 would
    // take a recoil of 8 to reach.
    const float kick = std::min(0.04f + recoil * 0.01f, 0.12f);
    l.AddState("Idle", Pose("Idle", 1.f, AnimationCurve::Constant(0, 1, kRestZ), AnimationCurve::Constant(0, 1, 0),
                            AnimationCurve::Constant(0, 1, kRestY)));
    ClipPtr shoot;
    if (type == WeaponType::Hand) {
        // A wide swing from the right; the blow lands half-way.
        shoot = Pose("Slap", 0.45f, Curve({{0, kRestZ}, {0.2f, kRestZ + 0.12f}, {0.45f, kRestZ}}),
                     Curve({{0, 0}, {0.15f, -25.f}, {0.45f, 0}}), Curve({{0, kRestY}, {0.2f, kRestY + 0.1f}, {0.45f, kRestY}}));
        // The extra yaw curve makes the sweep, from 40 degrees on one side to -45 on the other,
        // and ends at 0 because the other clips do not key yaw and could not undo a leftover turn.
        shoot->AddCurve<Transform>("Model", "localEulerAngles.y", Curve({{0, 0}, {0.1f, 40.f}, {0.25f, -45.f}, {0.45f, 0}}));
        shoot->AddEvent(0.5f, "PlayShot");
    } else if (type == WeaponType::Grenade) {
        // Wind up, throw, and a new item comes up into the hand.
        shoot = Pose("Throw", 1.f, Curve({{0, kRestZ}, {0.3f, kRestZ - 0.18f}, {0.5f, kRestZ + 0.17f}, {0.7f, kRestZ}}),
                     Curve({{0, 0}, {0.3f, 35.f}, {0.5f, -30.f}, {0.75f, 20.f}, {1.f, 0}}),
                     Curve({{0, kRestY}, {0.3f, kRestY + 0.17f}, {0.5f, kRestY + 0.12f}, {0.75f, kRestY - 0.23f}, {1.f, kRestY}}));
        // Falls between the wind-up at 0.3 and the end of the forward swing at 0.5, so the item
        // leaves while the hand is moving forward.
        shoot->AddEvent(0.47f, "SpawnGrenade");
        // The hand is at its lowest at 0.75, so the new item appears while it is on the way back
        // up.
        shoot->AddEvent(0.9f, "ShowHandGrenade");
    } else {
        // Kept shorter than the gap between shots so the gun is back at rest before the next one:
        // the minigun's 0.05 gives 0.045, while the pistol's 0.25 meets the 0.12 limit.
        const float len = std::min(0.12f, timeGap * 0.9f);
        // The first key is already the full kick, so the gun jumps at once and then eases home;
        // the negative pitch lifts the muzzle, by 0.9 degrees for the pistol. Unlike the slap and
        // the throw, this clip carries no events.
        shoot = Pose("Shoot", len, Curve({{0, kRestZ - kick}, {len, kRestZ}}), Curve({{0, -recoil * 1.5f}, {len, 0}}),
                     AnimationCurve::Constant(0, len, kRestY));
    }
    // Leaves when the clip has played through, with no blend. That shows no jump because the clips
    // end on the rest pose that Idle holds.
    l.AddState("Shoot", shoot).AddExitTransition().ExitTime(1.f).Duration(0);
    // Open from any state with no blend, so the kick shows on the very frame the trigger is taken
    // up.
    l.AddAnyStateTransition("Shoot").If("Shoot").Duration(0);
    // Down out of sight, a new magazine, back up; the clip's end loads it.
    ClipPtr reload = Pose("Reload", 1.3f, Curve({{0, kRestZ}, {0.3f, kRestZ - 0.08f}, {1.f, kRestZ - 0.08f}, {1.3f, kRestZ}}),
                          Curve({{0, 0}, {0.3f, 35.f}, {1.f, 35.f}, {1.3f, 0}}),
                          Curve({{0, kRestY}, {0.3f, kRestY - 0.18f}, {1.f, kRestY - 0.18f}, {1.3f, kRestY}}));
    reload->AddEvent(0.25f, "PlayReload");
    // Loading hangs on this event near the end, after the gun has come back up, so a reload clip
    // that is left early does not reach it.
    reload->AddEvent(0.97f, "LoadMagazine");
    l.AddState("Reload", reload).AddExitTransition().ExitTime(1.f).Duration(0);
    l.AddAnyStateTransition("Reload").If("Reload").Duration(0);
    return c;
}

// Rows that share a look share a picture, so the carbine shows the rifle's icon. The switch has no
// default, which lets a compiler warn when a new look is missing; the return after it covers
// values outside the enum.
HudArt::WeaponIcon IconOf(Look look) {
    using I = HudArt::WeaponIcon;
    switch (look) {
        case Look::Slap: return I::Slap;
        case Look::Pistol: return I::Pistol;
        case Look::Revolver: return I::Revolver;
        case Look::Rifle: return I::Rifle;
        case Look::Shotgun: return I::Shotgun;
        case Look::Minigun: return I::Minigun;
        case Look::Grenade: return I::Grenade;
        case Look::Boogie: return I::Boogie;
        case Look::Money: return I::Money;
        case Look::Launcher: return I::Launcher;
        case Look::Smg: return I::Smg;
        case Look::Sniper: return I::Sniper;
        case Look::Heavy: return I::HeavyMg;
    }
    return I::Pistol;
}

// The HUD's gun slot, or null without a HUD (the HUD is built before the rigs).
GameObject* IconSlot() {
    UIManager* ui = UIManager::Instance();
    // Instance can still be null while the scene is being built, so the search includes inactive
    // objects.
    if (!ui) ui = Object::FindObjectOfType<UIManager>(true);
    Transform* slot = ui ? ui->transform()->Find(HudPaths::kWeaponIcons) : nullptr;
    return slot ? slot->gameObject() : nullptr;
}

// The rig's picture in the gun slot, hidden until the rig is taken in hand.
GameObject* Icon(GameObject* slot, const Rig& r) {
    // Without a HUD the rig simply gets no icon, and Build checks for that before showing the
    // first one.
    if (!slot) return nullptr;
    Image* img = HudKit::Picture(slot, r.name, HudArt::Weapon(IconOf(r.look)), Color::white, HudKit::kCentre,
                                 HudKit::kCentre, {}, {54.f, 38.f});
    img->gameObject()->SetActive(false);
    return img->gameObject();
}

}  // namespace

// --- display models ---------------------------------------------------------------------------

Transform* DisplayModel(int weaponId, Transform* parent) {
    // An id outside the table gives null and builds nothing, so callers must check the result.
    if (weaponId < 0 || weaponId >= static_cast<int>(kRigs.size())) return nullptr;
    Model mdl = BuildModel(kRigs[static_cast<std::size_t>(weaponId)].look, parent);
    Transform* root = mdl.root;
    // The shop's rack shows the weapon alone: the rig's arms stay off.
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* part = root->GetChild(i)->gameObject();
        // These names must match the ones Arm gives its parts. Only direct children are compared,
        // which is enough because Arm hangs its parts straight on the root.
        if (part->name() == "Forearm" || part->name() == "Hand") part->SetActive(false);
    }
    // Undoes the first-person rest offset and the 0.8 scale from BuildModel, leaving the model at
    // full size on the parent's origin.
    root->SetLocalPosition(Vector3::zero);
    root->SetLocalScale(Vector3::one);
    return root;
}

// An id outside the table gives an empty string and not null, so the result can be used as text
// without a check.
const char* RigName(int weaponId) {
    return weaponId >= 0 && weaponId < static_cast<int>(kRigs.size()) ? kRigs[static_cast<std::size_t>(weaponId)].name
                                                                      : "";
}

// --- Build -----------------------------------------------------------------------------------

Shooter* Build() {
    // While a scene is being built its objects have not woken yet: find the director directly.
    GameManager* gm = GameManager::Instance();
    if (!gm) gm = Object::FindObjectOfType<GameManager>(true);
    PlayerController* player = gm ? gm->player.get() : nullptr;
    Camera* cam = player ? player->gameObject()->GetComponentInChildren<Camera>(true) : nullptr;
    // Without a director, player or camera there is nothing to hang the rigs on; this returns
    // before anything has been created.
    if (!cam) return nullptr;
    WeaponTemplates::Give(*gm);
    Transform* eye = cam->transform();

    // Hung on the eye and not on the arm rig, so moving the arms for aiming does not shift where
    // rockets start.
    GameObject* spawn = GameObject::Create("Rocket Spawn");
    spawn->transform()->SetParent(eye, false);
    spawn->transform()->SetLocalPosition({0.2f, -0.16f, 1.1f});
    Rocket* rocket = WeaponTemplates::LauncherRocket(spawn->transform());

    // The rigs hang on the body's arm rig (which aiming moves); they bring their own arms, so
    // the rig's bare hands are put away.
    Transform* arms = player->armRig ? player->armRig.get() : eye;
    for (const char* bare : {"Left Hand", "Right Hand"}) {
        if (Transform* hand = arms->Find(bare)) hand->gameObject()->SetActive(false);
    }
    GameObject* iconSlot = IconSlot();
    std::vector<Ref<Weapon>> guns;
    // Rigs are added in table order, so an index into the list is the weapon id.
    for (std::size_t id = 0; id < kRigs.size(); ++id) {
        const Rig& r = kRigs[id];
        // Rigs start switched off; the starting pistol is turned on once the Shooter has the full
        // list.
        GameObject* go = GameObject::Create(r.name, false);
        go->transform()->SetParent(arms, false);
        // Must come before the Weapon is added, whose setup copies the part pointers from it.
        const Model mdl = BuildModel(r.look, go->transform());
        go->AddComponent<Animator>([&](Animator& a) { a.SetRuntimeAnimatorController(Controller(r.type, r.timeGap, r.recoil)); });
        guns.push_back(go->AddComponent<Weapon>([&](Weapon& w) {
            w.type = r.type;
            w.IsLocked = r.locked;
            w.timeGap = r.timeGap;
            w.extraLoadTime = r.extraLoadTime;
            w.explosionDelay = r.explosionDelay;
            w.recoil = r.recoil;
            w.spread = r.spread;
            w.shootFOV = r.shootFOV;
            w.gunDamage = r.gunDamage;
            w.damageForce = r.damageForce;
            w.range = r.range;
            w.throwPow = r.throwPow;
            w.magSize = r.magSize;
            w.ammo = r.ammo;
            w.shopAmmo = r.shopAmmo;
            w.rotator = mdl.rotator;
            w.fakeGrenade = mdl.item;
            w.fakeRocket = mdl.rocket;
            w.icon = Icon(iconSlot, r);
            // Thrown items and the bare hand get no flash, cases or smoke.
            const bool gun = r.type != WeaponType::Hand && r.type != WeaponType::Grenade;
            if (gun && mdl.muzzle) {
                // Flash length by type: 0.35 for the launcher, 0.12 for the pistol types, which
                // include the revolver, and 0.18 for the rest.
                const float flash = r.type == WeaponType::launcher ? 0.35f : r.type == WeaponType::Pistol ? 0.12f : 0.18f;
                w.muzzle = WeaponParts::MuzzleFlash(mdl.muzzle, Vector3::zero, flash);
                if (r.type != WeaponType::launcher) {
                    // Cases come from beside the receiver, on the model root, and not from the
                    // muzzle. The launcher skips this block and so has no cases, gunshot or reload
                    // tick set here.
                    w.shell = WeaponParts::Shells(mdl.root, {0.04f, 0.06f, 0.08f});
                    w.bang = SoundLibrary::Gunshot(r.sound);
                    w.reload = SoundLibrary::Get("tick");
                }
                w.smoke = WeaponParts::Smoke(mdl.muzzle, Vector3::zero);
            } else if (r.type == WeaponType::Hand) {
                w.bang = SoundLibrary::Get("slap");
            }
        }));
    }

    TouchControls* fire = nullptr;
    // Keeps the first control found, inactive ones included; with none in the scene it stays null.
    for (TouchControls* t : Object::FindObjectsOfType<TouchControls>(true)) fire = fire ? fire : t;
    // An index into the rig table. Reordering the rows changes the starting weapon, and the row
    // chosen should be an unlocked one, as the pistol is.
    constexpr int kStart = 1;  // Jack's pistol
    Shooter* shooter = cam->gameObject()->AddComponent<Shooter>([&](Shooter& s) {
        s.Guns = guns;
        // The id and the pointer below describe the same weapon and have to be set together.
        s.currGunId = kStart;
        s.CurrentGun = guns[kStart];
        s.Firetouch = fire;
        s.rocket = rocket;
    });
    guns[kStart]->gameObject()->SetActive(true);
    // Icons were created hidden, so the starting weapon's has to be shown by hand, provided there
    // is a HUD.
    if (GameObject* icon = guns[kStart]->icon.get()) icon->SetActive(true);
    player->gb = cam->gameObject()->AddComponent<Grabber>();
    // Handed to the director last, when the gun list and the current weapon are already set.
    gm->shooter = shooter;
    return shooter;
}

}  // namespace WeaponRigs
