#pragma once

// The director's templates for what weapons throw and leave: the hand grenade, the boogie
// bomb (its name begins with "B"), the money thrower's snowball (a wad of notes), the cash a
// pedestrian drops ("CMO", a loose prop the probe offers to collect), the bullet hole, and
// the aircraft's pooled bullets and rockets (contact missiles).

class GameManager;
class Prefab;
class Rocket;
class Transform;

namespace WeaponTemplates {

// Registers the templates once per run and hands them to the director.
void Give(GameManager& gm);

// The bullet hole (registered once): a scorched quad facing along its forward axis, a hair
// off the surface it is put on. The match director's decal ring uses it too.
const Prefab* BulletMark();

// The launcher's pooled rocket, switched off, launched from `spawn`.
Rocket* LauncherRocket(Transform* spawn);

}  // namespace WeaponTemplates
