#pragma once

// The pieces of a match gun rig besides the gun: the first-person arms holding it
// (MatchGunArms.cpp), the rig's animator graph (MatchGunClips.cpp) and its synthesised sounds
// (MatchGunSounds.cpp).

#include <memory>

#include "content/online/guns/GunKit.h"
#include "engine/math/Vector3.h"
#include "shared/WeaponType.h"

class AnimatorController;
class AudioClip;

namespace MatchGunParts {

// ---- arms ----
// How a rig's hands hold its gun.
enum class Hold { Gun, OpenHand, Item };
struct Arms {
    GunKit::Pieces right;  // the gripping hand and its forearm, in the gun's space
    GunKit::Pieces left;   // the support hand, in the space of `leftPart` (the gun's when empty)
    std::string leftPart;  // "Pump" when the support hand rides the pump
};
Arms ArmsFor(const GunKit::Shape& shape, Hold hold);

// ---- clips ----
// Which moves the clips make; one per family of gun.
enum class Action { Slap, Auto, Pistol, BoltAction, Marksman, DoubleBarrel, Pump, Revolver, Minigun, Launcher, Throw };
struct Motion {
    Action action = Action::Auto;
    Vector3 rest;          // the model's place before the eye, metres
    float timeGap = 0.1f;  // seconds between shots
    float kick = 3.f;      // degrees the muzzle climbs per shot
    float reloadSeconds = 1.8f;
    Vector3 magazinePivot;  // the moving parts' rest places, in the gun's space
    Vector3 slidePivot, boltPivot, pumpPivot;
};
// "Weapon In", "Shoot" (the throw for thrown items) and "Reload", each back to "Idle"; the
// gun's clips call the rig's hooks by name.
std::shared_ptr<AnimatorController> Graph(const Motion& m, const char* name);

// ---- sounds ----
enum class Noise { Light, Rifle, Heavy, Shotgun, Revolver, Sniper, Minigun, Launcher, Thrown };
std::shared_ptr<AudioClip> DrawSound(Noise n);
std::shared_ptr<AudioClip> ReloadSound(Noise n, float seconds);
std::shared_ptr<AudioClip> PumpSound(bool bolt);
std::shared_ptr<AudioClip> ShellSound(bool hull);
std::shared_ptr<AudioClip> PewSound();  // the April-fools shot

}  // namespace MatchGunParts
