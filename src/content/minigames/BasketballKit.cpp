/*
 * Turns short argument lists into engine objects: clips, materials, curves, particle bursts and
 * texts. The functions keep no state between calls and need no order among themselves. PoseClip
 * does the most work, turning keys that each describe a whole body into one track per bone. Burst
 * hangs its object under the transform it is given, while Label leaves the layout to HudKit and
 * then adjusts overflow and shadow.
 */
#include "content/minigames/BasketballKit.h"

#include <set>
#include <string_view>

#include "content/hud/HudKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace BasketballKit {

std::shared_ptr<AnimationClip> PoseClip(const std::string& name, float seconds, bool loop,
                                        std::initializer_list<PoseKey> keys) {
    auto clip = AnimationClip::Create(name, seconds, loop);
    // A set, so a bone named in several keys still gets one track. The views point at the keys'
    // own strings, which outlive this call.
    std::set<std::string_view> bones;
    bool movesHips = false;
    for (const PoseKey& k : keys) {
        for (const auto& [bone, e] : k.bones) bones.insert(bone);
        // One non-zero offset in any key is enough to give the clip hip movement. The offsets
        // travel on the "Hips" track, so some key must also name that bone for them to count.
        movesHips = movesHips || k.hips != Vector3::zero;
    }
    for (std::string_view bone : bones) {
        BoneTrack track;
        track.bone = std::string(bone);
        for (const PoseKey& k : keys) {
            // Starting from zero is what returns a left-out bone to rest: turned 90 degrees at 0 s
            // and missing at 1 s, it goes from 90 back to 0.
            Vector3 e = Vector3::zero;
            for (const auto& [b, turn] : k.bones) {
                if (bone == b) e = turn;
            }
            track.times.push_back(k.time);
            track.rotations.push_back(Quaternion::Euler(e));
            // Zero offsets are pushed too, so positions stay in step with times, one per key.
            if (bone == "Hips" && movesHips) track.positions.push_back(k.hips);
        }
        if (!track.positions.empty()) {
            track.positionsFromRest = true;
            track.referenceLength = 0.98f;  // keyed for the man's hip height
        }
        clip->AddBoneTrack(std::move(track));
    }
    return clip;
}

std::shared_ptr<Material> Shiny(Color c, float shine) {
    auto m = Material::Create("Mobile/Bumped Specular");
    m->SetColor(c);
    m->SetFloat("_Shininess", shine);
    return m;
}

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<Keyframe> k;
    for (const auto& [t, v] : keys) k.push_back({t, v, 0.f, 0.f});
    return AnimationCurve(std::move(k));
}

std::shared_ptr<Material> Glow(Color c) {
    auto m = Material::Create("Particles/Additive");
    m->SetColor(c);
    return m;
}

ParticleSystem* Burst(Transform* parent, const std::string& name, Vector3 localPos, int count, Color colour,
                      float speed, float size, float gravity, bool additive) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(localPos);
    // Aims the object's local forward axis upwards. The second argument can't also be up, since it
    // would then be parallel to the first and leave the roll undefined.
    go->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::up, Vector3::forward));
    return go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
        p.loop = false;
        p.playOnAwake = false;
        p.duration = 1.2f;
        p.rateOverTime = 0.f;
        p.bursts = {{0.f, count}};
        p.startLifetime = {0.8f, 1.5f};
        p.startSpeed = {speed * 0.5f, speed};
        p.startSize = {size * 0.6f, size};
        p.startColor = colour;
        p.colorOverLifetime = true;
        p.endColor = Color::white;
        p.sizeOverLifetime = 0.4f;
        p.gravityModifier = gravity;
        p.shapeAngle = 40.f;
        p.shapeRadius = 0.2f;
        // Particles already in flight keep their own path if the parent moves.
        p.simulationSpace = ParticleSystemSimulationSpace::World;
        auto m = Material::Create(additive ? "Particles/Additive" : "Particles/Alpha Blended");
        m->SetMainTexture(DefaultMaterials::Particle()->mainTexture());
        p.SetSharedMaterial(m);
    });
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 pos, Vector2 box, Color colour, TextAnchor align) {
    Text* t = HudKit::Label(parent, name, text, size, align, anchor, anchor, pos, box, true, colour);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);  // a big number never vanishes for a pixel too few
    HudKit::Shade(t, 2.f, 0.6f);
    return t;
}

}  // namespace BasketballKit
