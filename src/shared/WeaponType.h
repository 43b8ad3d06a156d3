#pragma once

// The kinds of weapon rig. Hand is the slap; Grenade covers every thrown item (the hand
// grenade, the boogie bomb and the money thrower); launcher fires the homing rocket.
enum class WeaponType { Rifle = 0, ShotGun = 1, Hand = 2, Pistol = 3, Grenade = 4, launcher = 5 };
