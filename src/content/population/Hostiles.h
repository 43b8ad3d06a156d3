#pragma once

// The city's fighters: officers on foot ("popo" and the riot-geared "popoHeavy" of the top
// wanted levels), each with a baton and a holstered pistol, fighting with the gun when the
// dispatch arms them (ManAI.IsShooter); the zombies of the gangs ("zombie", one in four
// with a pistol); and the bat-and-pistol gangster (gang 777) who holds a corner with his
// crew inside a "GANG" zone. Every one carries a melee trigger, a muzzle flash on its
// pistol, its animator graphs and the CombatAnimator that picks between them.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

class AIManager;
class AnimatorController;
class GameObject;
class Prefab;

namespace Hostiles {

inline constexpr const char* kOfficerName = "popo";
inline constexpr const char* kHeavyOfficerName = "popoHeavy";
inline constexpr const char* kZombieName = "zombie";
inline constexpr const char* kGangsterName = "gangster";
inline constexpr const char* kMeleeTriggerName = "Melee Trigger";
inline constexpr const char* kGangZoneName = "GANG";
inline constexpr float kMeleeReach = 1.1f;   // radius of the melee trigger, metres
inline constexpr int kHeavyHealth = 180;     // below the 200 at which cars bounce off
inline constexpr int kShooterZombieOneIn = 4;

// Which graph a fighter plays.
enum class Graph { OfficerBaton, OfficerGun, HeavyGun, Zombie, ZombieGun, Gangster };
// Every graph has the pedestrians' parameters, a float "Speed" (m/s) and "Pace" (the run
// clip's rate, so the feet keep up with a sprint at 12 m/s); it rests, runs
// while "Speed" is above 1, plays its blow on "Hit_1" ("Hit_2" the zombie-mode bite),
// tumbles on "Tumble", ducks on "Duck", dances the boogie on "Dance1"/"Dance2" and stands
// on "Idle". The gun graphs aim and fire (events "Shoot") on "Stand" once the agent has
// stopped; the heavy's aim throws a grenade and ducks every third second. Gang graphs
// start at rest and howl or square up on "Attack" before the charge; officers start
// running.
std::shared_ptr<AnimatorController> Controller(Graph g);

// The templates (registered once per process).
const Prefab* Officer();
const Prefab* HeavyOfficer();
const Prefab* Zombie();
const Prefab* Gangster();

// Builds one directly: an officer of either kind with the gun or the baton; a zombie with
// or without its pistol.
GameObject* MakeOfficer(bool heavy, bool armed);
GameObject* MakeZombie(bool shooter);

// A still officer for scenery (the arrest): the uniform and the drawn pistol, no behaviour,
// no colliders, holding its aim (or standing at rest) on its own small graph.
GameObject* PosedOfficer(const char* name, bool aiming);

// A gang's corner: a "GANG" trigger box of `size` round `centre` with the gangsters as its
// children, standing at `spots` (world positions) facing the centre.
GameObject* GangCorner(Vector3 centre, Vector3 size, const std::vector<Vector3>& spots);

// Hands the manager its fighters: the officer templates, the zombie template, the story
// gang's hostile graph and the world's gang points.
void Equip(AIManager& m);

}  // namespace Hostiles
