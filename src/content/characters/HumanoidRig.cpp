// The humanoid put together: presets of its proportions, the bone hierarchy with its
// attachment points, the body's renderer and materials, and the animator with its avatar.

#include <functional>
#include <mutex>
#include <vector>

#include "content/characters/Humanoid.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Humanoid {
namespace {

using B = HumanBodyBones;

// Each bone's parent (by body part); the hips hang from the armature.
constexpr std::array<int, Avatar::kBoneCount> kParent = {
    -1, 0, 1, 2, 3, 4, 5, 5,       // hips, spine, chest, upper chest, neck, head, eyes
    3, 8, 9, 10,                   // left shoulder, upper arm, lower arm, hand
    3, 12, 13, 14,                 // right
    0, 16, 17, 18,                 // left upper leg, lower leg, foot, toes
    0, 20, 21, 22,                 // right
};

// A named empty object that Create hangs from a bone. The back and collar points are not in this
// table: their place among their siblings matters, so Create makes them inside its bone loop.
struct Point {
    const char* name;
    B bone;
    Vector3 offset;  // from the bone, man's measures (scaled with the body and the head)
};
constexpr Point kPoints[] = {
    {kHeadwear, B::Head, {0, 0.235f, -0.01f}}, {kEyewear, B::Head, {0, 0.118f, 0.1f}},
    {kMoustache, B::Head, {0, 0.058f, 0.098f}}, {kBeard, B::Head, {0, 0.0f, 0.07f}},
    {kHeldItemRight, B::RightHand, {0, -0.09f, 0.02f}}, {kHeldItemLeft, B::LeftHand, {0, -0.09f, 0.02f}},
};

// A crowd has many people of one build: they share the body mesh of their proportions (the
// renderer never changes it; a per-person copy would cost a GPU upload each).
std::shared_ptr<Mesh> SharedMesh(const Proportions& p) {
    static std::mutex lock;
    static std::vector<std::pair<Proportions, std::shared_ptr<Mesh>>> cache;
    // Exact comparison, floats included. A new field of Proportions that shapes the mesh must be
    // added here, or two different builds would share whichever mesh was made first.
    auto same = [](const Proportions& a, const Proportions& b) {
        return a.height == b.height && a.shoulders == b.shoulders && a.hips == b.hips && a.girth == b.girth &&
               a.belly == b.belly && a.bust == b.bust && a.head == b.head && a.limbs == b.limbs &&
               a.armLength == b.armLength && a.sleeves == b.sleeves && a.trousers == b.trousers &&
               a.skirt == b.skirt && a.longHair == b.longHair && a.bald == b.bald && a.hair == b.hair;
    };
    // Held through BuildMesh as well, so two threads asking for the same new build cannot both
    // make it.
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [key, mesh] : cache) {
        if (same(key, p)) return mesh;
    }
    auto mesh = BuildMesh(p);
    // At 64 builds the oldest goes, however lately it was used. Whoever holds its shared pointer
    // keeps the mesh; a later request for that build makes it again.
    if (cache.size() >= 64) cache.erase(cache.begin());
    cache.emplace_back(p, mesh);
    return mesh;
}

}  // namespace

// Each case changes only what differs from the defaults, and Man is the defaults themselves.
// Create scales its offsets by height against a 1.8 m man, so a Child's 1.2 gives 0.667.
Proportions Proportions::For(Build build) {
    Proportions p;
    switch (build) {
        case Build::Man:
            break;
        case Build::Woman:
            p.height = 1.68f;
            p.shoulders = 0.88f;
            p.hips = 1.08f;
            p.girth = 0.9f;
            p.bust = 0.8f;
            p.limbs = 0.88f;
            p.longHair = true;
            p.hair = Color(0.35f, 0.2f, 0.1f);
            break;
        case Build::Child:
            p.height = 1.2f;
            p.head = 1.3f;
            p.shoulders = 0.95f;
            p.limbs = 0.95f;
            p.armLength = 0.95f;
            p.hair = Color(0.45f, 0.3f, 0.15f);
            break;
        case Build::Heavy:
            p.height = 1.78f;
            p.shoulders = 1.12f;
            p.hips = 1.15f;
            p.girth = 1.2f;
            p.belly = 1.f;
            p.limbs = 1.25f;
            p.bald = true;
            break;
        case Build::Zombie:
            p.height = 1.76f;
            p.shoulders = 0.95f;
            p.girth = 0.85f;
            p.limbs = 0.82f;
            p.armLength = 1.06f;
            p.hair = Color(0.12f, 0.12f, 0.1f);
            p.trousers = 0.7f;
            break;
    }
    return p;
}

Clothes Clothes::Casual() { return Clothes(); }

// Made once, on first use, and shared by the characters Create builds, so a change to it reaches
// them all. It maps each bone to the name Create gives that bone's object, and the two must agree.
std::shared_ptr<Avatar> HumanAvatar() {
    static const std::shared_ptr<Avatar> avatar = [] {
        auto a = std::make_shared<Avatar>();
        for (int i = 0; i < Avatar::kBoneCount; ++i) a->Map(static_cast<B>(i), kBoneNames[static_cast<std::size_t>(i)]);
        return a;
    }();
    return avatar;
}

std::shared_ptr<AvatarMask> UpperBodyMask() {
    static const std::shared_ptr<AvatarMask> mask = [] {
        auto m = std::make_shared<AvatarMask>();
        // Counts on the enum's order, which kParent follows too: Spine to RightHand is 1 to 15,
        // the trunk, head and both arms. The hips (0) and the legs (16 on) stay out.
        for (int i = static_cast<int>(B::Spine); i <= static_cast<int>(B::RightHand); ++i) {
            m->Add(kBoneNames[static_cast<std::size_t>(i)]);
        }
        return m;
    }();
    return mask;
}

std::vector<std::shared_ptr<Material>> Materials(const Clothes& c) {
    // Both arrays are read by slot index, so they must keep the same order. Materials are made
    // anew on each call, so recolouring one character leaves others of the same build alone.
    const Color colours[kSlotCount] = {c.skin, c.shirt, c.trousers, c.shoes};
    const char* names[kSlotCount] = {"Skin", "Shirt", "Trousers", "Shoes"};
    std::vector<std::shared_ptr<Material>> out;
    for (int i = 0; i < kSlotCount; ++i) {
        auto m = Material::Create("Mobile/Diffuse");
        m->name = names[i];
        m->SetColor(colours[i]);
        out.push_back(std::move(m));
    }
    return out;
}

GameObject* Create(const std::string& name, const Proportions& p, const Clothes& c) {
    // Positions in the armature's space, used as they come; s scales only the fixed offsets of the
    // markers and points.
    const auto pos = BindPositions(p);
    const float s = p.height / 1.8f;
    GameObject* root = GameObject::Create(name);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(root->transform(), false);
    GameObject* armature = GameObject::Create("Armature");
    armature->transform()->SetParent(root->transform(), false);

    auto marker = [](const char* name, Transform* parent, Vector3 local) {
        GameObject* m = GameObject::Create(name);
        m->transform()->SetParent(parent, false);
        m->transform()->SetLocalPosition(local);
    };
    // Foot goals for IK stand beside the hips, so the armature's children run: the two
    // goals, then the hips. With the back point before the upper chest and the collar
    // before the head, the head is the armature's child 2, 0, 0, 1, 0, 1 (as the podium
    // figures reach it).
    marker(kLeftFootGoal, armature->transform(), pos[static_cast<std::size_t>(B::LeftFoot)]);
    marker(kRightFootGoal, armature->transform(), pos[static_cast<std::size_t>(B::RightFoot)]);
    std::array<Transform*, Avatar::kBoneCount> bones{};
    for (int i = 0; i < Avatar::kBoneCount; ++i) {
        GameObject* bone = GameObject::Create(kBoneNames[static_cast<std::size_t>(i)]);
        const int parent = kParent[static_cast<std::size_t>(i)];
        // The parent must already be in the array, so kParent may only name a lower index than the
        // bone's own, as it does throughout.
        Transform* up = parent < 0 ? armature->transform() : bones[static_cast<std::size_t>(parent)];
        if (i == static_cast<int>(B::UpperChest)) marker(kBack, up, Vector3(0, 0.06f, -0.13f) * s);
        if (i == static_cast<int>(B::Head)) marker(kCollar, up, Vector3(0, -0.03f, 0.05f) * s);
        const Vector3 from = parent < 0 ? Vector3::zero : pos[static_cast<std::size_t>(parent)];
        bone->transform()->SetParent(up, false);
        // Bones are created unturned and unscaled, so the local position is the plain difference
        // of two bind positions; the hips take theirs whole.
        bone->transform()->SetLocalPosition(pos[static_cast<std::size_t>(i)] - from);
        bones[static_cast<std::size_t>(i)] = bone->transform();
    }
    for (const Point& pt : kPoints) {
        GameObject* point = GameObject::Create(pt.name);
        point->transform()->SetParent(bones[static_cast<std::size_t>(pt.bone)], false);
        // Points on the head follow its own size too. A Child has s = 0.667 and head 1.3, so
        // 0.867: the headwear point sits 0.235 * 0.867 = 0.204 above the head bone.
        const float scale = pt.bone == B::Head ? s * p.head : s;
        point->transform()->SetLocalPosition(pt.offset * scale);
    }

    body->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
        r.SetSharedMesh(SharedMesh(p));
        for (Transform* t : bones) r.bones.emplace_back(t);
        r.rootBone = bones[0];
        r.SetSharedMaterials(Materials(c));
    });
    // On the root, because SetRagdoll looks for the animator there when it switches it off.
    root->AddComponent<Animator>([](Animator& a) {
        a.SetAvatar(HumanAvatar());
        a.SetRuntimeAnimatorController(DefaultController());
    });
    return root;
}

// Searches depth-first from the character itself, a parent before its children, and the first
// match wins; objects attached under a bone are searched too, so they should not carry a bone's
// name. Gives null for a null character or no match.
Transform* Find(GameObject* character, const char* boneOrPoint) {
    if (!character) return nullptr;
    std::function<Transform*(Transform*)> search = [&](Transform* t) -> Transform* {
        if (t->name() == boneOrPoint) return t;
        for (Transform* c : t->children()) {
            if (Transform* f = search(c)) return f;
        }
        return nullptr;
    };
    return search(character->transform());
}

// Matches bones by name and skips one that either side lacks. Local positions are copied along
// with rotations, so the target takes on the source's bone lengths, while its root stays where it
// is. Each name costs a search of both hierarchies.
void CopyPose(Transform* fromRoot, Transform* toRoot) {
    if (!fromRoot || !toRoot) return;
    GameObject* from = fromRoot->gameObject();
    GameObject* to = toRoot->gameObject();
    for (const char* name : kBoneNames) {
        Transform* a = Find(from, name);
        Transform* b = Find(to, name);
        if (!a || !b) continue;
        b->SetLocalPosition(a->localPosition());
        b->SetLocalRotation(a->localRotation());
    }
}

}  // namespace Humanoid
