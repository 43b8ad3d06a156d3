#pragma once

// The player's weapons: the gun handler and the context probe on the first-person camera,
// the eighteen weapon rigs under it (arms and weapon built from primitives, muzzle flash,
// cases, smoke, clips that call the rigs' hooks), the launcher's pooled rocket and the
// director's templates. The world builder calls Build once, after the director and the HUD.
//
// Weapon ids: 0 the slap, 1 Jack's pistol, 2 Richie's revolver, 3 rifle, 4 shotgun, 5 the
// rotating-barrel gun, 6 hand grenade, 7 boogie bomb, 8 the money thrower, 9 the launcher,
// 10 to 16 the shop's other guns, 17 the heavy machine gun that slows the run.

class Shooter;
class Transform;

namespace WeaponRigs {

inline constexpr int kRigCount = 18;

// Arms the director's player; returns the gun handler (null without a director or camera).
Shooter* Build();

// The weapon of rig `weaponId` without arms, for the gun shop's rack: built under `parent`
// at its origin, the barrel along +z, about 1.25 times its size in the hand. Null for an
// unknown id.
Transform* DisplayModel(int weaponId, Transform* parent);
// "Pistol_Rig", "SMG_Rig", ...; empty for an unknown id.
const char* RigName(int weaponId);

}  // namespace WeaponRigs
