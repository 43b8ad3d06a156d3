#pragma once

// The director's templates for what weapons throw and leave: the hand grenade, the boogie
// bomb (its name begins with "B"), the money thrower's snowball (a wad of notes), the cash a
// pedestrian drops ("CMO", a loose prop the probe offers to collect), the bullet hole, and
// the aircraft's pooled bullets and rockets (contact missiles).

class GameManager;
class GameObject;
class Prefab;
class Rocket;
class Transform;

namespace WeaponTemplates {

// Registers the templates once per run and hands them to the director.
void Give(GameManager& gm);

// The bullet hole (registered once): a scorched quad facing along its forward axis, a hair
// off the surface it is put on. The match director's decal ring uses it too.
const Prefab* BulletMark();

// The money thrower's snowball (registered once), for the city's and the match's rings.
const Prefab* SnowBall();

// A grenade (or, with `boogie`, a boogie bomb) named `name` that bounces and rolls: the
// body of the match's networked throwables.
GameObject* ThrownGrenade(const char* name, bool boogie);

// The launcher's pooled rocket, switched off, launched from `spawn`.
Rocket* LauncherRocket(Transform* spawn);

}  // namespace WeaponTemplates
