#pragma once

// Small builders the weapon content shares: coloured primitives, keyframed curves, the muzzle
// flash, and the particle systems of a rig (spent cases, smoke).

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Primitives.h"

class GameObject;
class Material;
class ParticleSystem;
class Transform;

namespace WeaponParts {

// A lit material of one colour, shared by every part of that colour.
std::shared_ptr<Material> Paint(Color c);
std::shared_ptr<Material> Glow(Color c);  // additive, for flashes and flames

// A primitive without a collider under `parent`, posed in its local space.
GameObject* Part(PrimitiveType type, const std::string& name, Transform* parent, Vector3 pos, Vector3 scale,
                 Vector3 euler, const std::shared_ptr<Material>& mat);

// Keys at (time, value) with flat tangents.
AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys);

// A star of crossed additive quads and a cone of light along the parent's forward axis,
// switched off; `size` is its length in metres.
Transform* MuzzleFlash(Transform* parent, Vector3 pos, float size);
// A one-shot burst emitter (emits only when told), world-space, posed under `parent`.
ParticleSystem* Puffs(const char* name, Transform* parent, Vector3 pos, Vector3 euler, Color c, bool additive,
                      float duration);
// Spent cases thrown right; muzzle smoke drifting up.
ParticleSystem* Shells(Transform* parent, Vector3 pos);
ParticleSystem* Smoke(Transform* parent, Vector3 pos);

}  // namespace WeaponParts
