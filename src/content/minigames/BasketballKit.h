#pragma once

// Small makers the two street mini-games (the court and the bowling alley) share: clips keyed
// from a few whole-body poses, glowing and plain paints, particle bursts, and overlay texts.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/TextAnchor.h"

class AnimationClip;
class GameObject;
class Material;
class ParticleSystem;
class Text;
class Transform;

namespace BasketballKit {

// One key of a humanoid clip: at `time` seconds, these bones turned by these Euler degrees
// from rest (see the humanoid's clip library for the sense of each axis).
struct PoseKey {
    float time;
    std::vector<std::pair<const char*, Vector3>> bones;
    Vector3 hips;  // offset of the hips from rest, metres
};
// A clip through the keys (every bone a key names gets a track over all keys; a key that
// leaves a bone out holds it at rest).
std::shared_ptr<AnimationClip> PoseClip(const std::string& name, float seconds, bool loop,
                                        std::initializer_list<PoseKey> keys);

std::shared_ptr<Material> Glow(Color c);
// A glossy paint (balls, pins, rims): `shine` is the specular power.
std::shared_ptr<Material> Shiny(Color c, float shine);
// A curve through (time, value) keys with flat tangents.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys);
// A one-off burst of `count` particles (not playing until asked), pointing along `up`.
ParticleSystem* Burst(Transform* parent, const std::string& name, Vector3 localPos, int count, Color colour,
                      float speed, float size, float gravity, bool additive);
// A bold overlay label with a soft shadow.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 pos, Vector2 box, Color colour = Color::white, TextAnchor align = TextAnchor::MiddleCenter);

}  // namespace BasketballKit
