#pragma once

// The match's fifteen guns as content, by gun id: the first-person rigs the local player's
// shooter switches between (arms, gun, animator, effects, sounds and numbers), the matching
// models the third-person body holds, and the weapon-bar and kill-feed pictures.
//
// Gun ids: 0 the slap, 1 assault rifle (default primary), 2 grenade (default throwable),
// 3 battle rifle, 4 bolt-action sniper (4x), 5 double-barrel shotgun, 6 pistol (default
// secondary), 7 SMG, 8 minigun, 9 revolver, 10 rocket launcher, 11 heavy sniper (8x), 12 pump
// shotgun, 13 marksman rifle (6x), 14 boogie bomb. 4, 11 and 13 are the sniper rifles; 2 and
// 14 are thrown.

#include <memory>
#include <vector>

class AudioClip;
class MPWeapon;
class ParticleSystem;
class Sprite;
class Transform;

namespace MatchGunRigs {

inline constexpr int kGunCount = 15;

// Builds every rig under `swayRoot` (the first-person arm rig), each switched off; by gun id.
std::vector<MPWeapon*> Build(Transform* swayRoot);

// The gun of `id` as the body holds it, under `hand` (grip at the origin, barrel along +z),
// switched off; a two-handed gun's first child is the left hand's hold. Null for an unknown id.
Transform* BodyModel(Transform* hand, int id);
// Where the body model's muzzle flash goes (its "Muzzle" point), or the model itself.
Transform* MuzzleOf(Transform* model);
// The body model's muzzle flash (a short burst at its "Muzzle" point, sized for watching
// from a few metres off), for every gun with a shot sound; null for the rest.
ParticleSystem* BodyFlash(Transform* model, int id);
// The body model's tracer at its muzzle (streaking along +z) and its spent cases at its
// ejection port, as the first-person rig of `id` has them; null for guns without (the slap,
// thrown items, the rocket launcher).
ParticleSystem* BodyTracer(Transform* model, int id);
ParticleSystem* BodyShells(Transform* model, int id);
// The shot the body model plays for the others (null for the slap and thrown items).
std::shared_ptr<AudioClip> ShotSound(int id);
// Half the size of the box round the gun and its centre, for the loose copy's collider.
void Extent(int id, float& halfLength, float& halfHeight, float& centreZ);

// The weapon pictures by gun id, for the HUD's bar and feed.
std::vector<std::shared_ptr<Sprite>> Icons();

// "Assault Rifle_Rig", "Grenade_Rig", ...; empty for an unknown id.
const char* RigName(int id);

}  // namespace MatchGunRigs
