#include "content/online/MPPlayerTemplate.h"

// Sections: looks and graphs; the first-person rig; the body and its guns; ragdolls; the
// name tag; the extras (dance camera, emoji, selfie); the whole template.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/characters/Humanoid.h"
#include "content/hud/HudKit.h"
#include "content/online/Costumes.h"
#include "content/online/FaceCamera.h"
#include "content/online/MatchArmsGraph.h"
#include "content/online/MPBodyGraph.h"
#include "content/online/guns/MatchGunRigs.h"
#include "content/sound/SoundLibrary.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/player/AvatarIk.h"
#include "online/player/AvatarWeaponFx.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "platform/multiplayer/NetworkView.h"
#include "shared/VrelTemplate.h"
#include "player/FirstPersonController.h"
#include "player/Grabber.h"
#include "player/Look.h"

namespace MPPlayerTemplate {
namespace {

using DC = DefaultControls;
using WeaponParts::Paint;
using WeaponParts::Part;

constexpr float kEyeHeight = 1.8f;      // the look pivot above the feet, standing
constexpr float kTagHeight = 2.25f;     // the name tag's centre above the feet
constexpr float kTagScale = 0.008f;     // metres per canvas unit
constexpr Vector2 kTagSize{210.f, 58.f};

// ---- looks and graphs --------------------------------------------------------------------------

Humanoid::Clothes Outfit() {
    Humanoid::Clothes c = Humanoid::Clothes::Casual();
    c.shirt = Color(0.78f, 0.22f, 0.2f);
    c.trousers = Color(0.16f, 0.18f, 0.24f);
    c.shoes = Color(0.92f, 0.92f, 0.9f);
    return c;
}

GameObject* Child(Transform* parent, const char* name, Vector3 local = Vector3::zero) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    return go;
}

// ---- the first-person rig ---------------------------------------------------------------------

struct FirstPerson {
    Transform* armRig = nullptr;
    Rigidbody* grabBody = nullptr;
    std::vector<MPWeapon*> rigs;
};

FirstPerson FirstPersonRig(Transform* root) {
    GameObject* pivot = Child(root, "FirstPersonCharacter", {0.f, kEyeHeight, 0.f});
    GameObject* lookObject = Child(pivot->transform(), kLookName);
    lookObject->SetTag("MainCamera");
    lookObject->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 1500.f;
        c.depth = 1.f;  // over the scene's backdrop camera
    });
    lookObject->AddComponent<AudioListener>();
    lookObject->AddComponent<Look>();
    lookObject->AddComponent<Grabber>();

    FirstPerson rig;
    GameObject* arms = Child(lookObject->transform(), "Arm Rig");
    rig.armRig = arms->transform();
    GameObject* sway = Child(arms->transform(), "Sway Root");
    const auto sleeve = Paint(Outfit().shirt);
    const auto skin = Paint(Outfit().skin);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        GameObject* hand = Child(sway->transform(), side < 0 ? "Left Hand" : "Right Hand", {0.27f * s, -0.33f, 0.55f});
        hand->transform()->SetLocalEulerAngles({62.f, -14.f * s, 0.f});
        Part(PrimitiveType::Capsule, "Sleeve", hand->transform(), {0.f, -0.15f, 0.f}, {0.075f, 0.16f, 0.075f},
             Vector3::zero, sleeve);
        Part(PrimitiveType::Sphere, "Fist", hand->transform(), {0.f, 0.05f, 0.f}, {0.07f, 0.075f, 0.065f},
             Vector3::zero, skin);
    }
    // The gun rigs bring their own arms: the bare fists stay for a template without them.
    const std::vector<MPWeapon*> rigs = MatchGunRigs::Build(sway->transform());
    rig.rigs = rigs;
    MatchArmsGraph::AddReticle(lookObject->transform());
    if (!rigs.empty()) {
        for (Transform* hand : {sway->transform()->Find("Left Hand"), sway->transform()->Find("Right Hand")}) {
            if (hand) hand->gameObject()->SetActive(false);
        }
    }
    lookObject->AddComponent<MPShooter>([&](MPShooter& s) {  // where the networked shooter works
        for (MPWeapon* w : rigs) s.Guns.emplace_back(w);
        // Shots, the name-tag ray and the rocket lock see what any plain ray sees, enemy
        // bodies on their own layer among it.
        s.layers = s.enemyLM = s.rocketLayers = Physics::kDefaultRaycastLayers | (1 << MPPlayerController::kEnemyLayer);
    });
    GameObject* grab = Child(lookObject->transform(), "Grab Point", {0.f, -0.15f, 1.6f});
    rig.grabBody = grab->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    return rig;
}

// ---- the body and its guns --------------------------------------------------------------------

std::vector<Ref<Transform>> Bones(GameObject* character) {
    std::vector<Ref<Transform>> bones;
    for (const char* name : Humanoid::kBoneNames) bones.emplace_back(Humanoid::Find(character, name));
    return bones;
}

// The body wears its costume's textures on white, so the cloth shows its own colours.
Humanoid::Clothes Undyed() {
    Humanoid::Clothes c;
    c.skin = c.shirt = c.trousers = c.shoes = Color::white;
    return c;
}

GameObject* CostumedMan(const char* name) {
    return Humanoid::Create(name, Humanoid::Proportions::For(Humanoid::Build::Man), Undyed());
}

// Eyes, brows and a mouth on the head; the mouth moves on the face graph's "Speak".
Animator* Face(GameObject* character) {
    Transform* head = Humanoid::Find(character, "Head");
    if (!head) return nullptr;
    GameObject* face = Child(head, "Face");
    const auto white = Paint(Color(0.97f, 0.97f, 0.95f));
    const auto iris = Paint(Color(0.1f, 0.08f, 0.07f));
    const auto brow = Paint(Color(0.16f, 0.11f, 0.07f));
    const auto lips = Paint(Color(0.45f, 0.16f, 0.14f));
    for (float x : {-0.034f, 0.034f}) {
        Part(PrimitiveType::Sphere, "Eye", face->transform(), {x, 0.122f, 0.088f}, {0.03f, 0.03f, 0.014f},
             Vector3::zero, white);
        Part(PrimitiveType::Sphere, "Pupil", face->transform(), {x, 0.121f, 0.095f}, {0.016f, 0.018f, 0.008f},
             Vector3::zero, iris);
        Part(PrimitiveType::Cube, "Brow", face->transform(), {x, 0.148f, 0.092f}, {0.036f, 0.008f, 0.01f},
             {0.f, 0.f, x > 0.f ? -8.f : 8.f}, brow);
    }
    GameObject* mouth = Child(face->transform(), "Mouth", {0.f, 0.047f, 0.094f});
    Part(PrimitiveType::Cube, "Lips", mouth->transform(), Vector3::zero, {0.042f, 0.008f, 0.01f}, Vector3::zero, lips);
    return face->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(MPBodyGraph::Face()); });
}

// The loose copy a gun model throws clear when it is switched off: the same model with a
// box and a body, kept switched off under the template's holder.
GameObject* LooseGun(Transform* holder, int id) {
    Transform* gun = MatchGunRigs::BodyModel(holder, id);
    GameObject* go = gun->gameObject();
    go->SetName("Loose Gun " + std::to_string(id));
    float halfLength = 0.f, halfHeight = 0.f, centreZ = 0.f;
    MatchGunRigs::Extent(id, halfLength, halfHeight, centreZ);
    go->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetSize({0.09f, halfHeight * 2.f, halfLength * 2.f});
        b.SetCenter({0.f, 0.04f, centreZ});
    });
    go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(3.f); });
    go->SetActive(true);
    return go;
}

// Each gun model gets its effects: a muzzle burst at the barrel, a tracer and spent cases as
// its first-person rig has them, the shot on a 3D source, and its loose copy.
void GunEffects(Transform* gun, Transform* looseHolder, int id) {
    if (id == 0) return;  // the slap: an empty hand, nothing to drop
    ParticleSystem* flash = MatchGunRigs::BodyFlash(gun, id);
    if (auto shot = MatchGunRigs::ShotSound(id)) {
        gun->gameObject()->AddComponent<AudioSource>([&](AudioSource& a) {
            a.playOnAwake = false;
            a.spatialBlend = 1.f;
            a.maxDistance = 120.f;
            a.clip = shot;
        });
    }
    GameObject* loose = LooseGun(looseHolder, id);
    gun->gameObject()->AddComponent<AvatarWeaponFx>([&](AvatarWeaponFx& fx) {
        fx.gunToDrop = loose;
        fx.muzzle = flash;
        fx.tracer = MatchGunRigs::BodyTracer(gun, id);
        fx.shell = MatchGunRigs::BodyShells(gun, id);
    });
}

struct Body {
    GameObject* avatar = nullptr;
    AvatarIk* rig = nullptr;
    std::vector<Ref<Transform>> guns;
};

Body ThirdPersonBody(Transform* root) {
    GameObject* holder = Child(root, "Third Person");
    Body b;
    b.avatar = CostumedMan(kAvatarName);
    b.avatar->transform()->SetParent(holder->transform(), false);
    b.avatar->SetTag(kHitTag);
    b.avatar->GetComponent<Animator>()->SetRuntimeAnimatorController(MPBodyGraph::Body());
    b.avatar->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetDirection(1);
        c.SetCenter({0.f, 0.95f, 0.f});
        c.SetHeight(1.88f);
        c.SetRadius(0.3f);
    });
    if (Transform* head = Humanoid::Find(b.avatar, "Head")) {
        head->gameObject()->SetTag(kHeadTag);
        head->gameObject()->AddComponent<SphereCollider>([](SphereCollider& c) {
            c.SetRadius(0.13f);
            c.SetCenter({0.f, 0.09f, 0.02f});
        });
    }
    Animator* face = Face(b.avatar);
    // The guns hang from the hand pointing down its length, so a raised arm levels them.
    GameObject* grip = Child(Humanoid::Find(b.avatar, Humanoid::kHeldItemRight), "Gun Grip");
    grip->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
    GameObject* loose = Child(holder->transform(), "Loose Guns");
    for (int id = 0; id < MPPlayerController::kGunCount; ++id) {
        Transform* gun = MatchGunRigs::BodyModel(grip->transform(), id);
        GunEffects(gun, loose->transform(), id);
        b.guns.emplace_back(gun);
    }
    loose->SetActive(false);  // templates only: each gun model places its own copy
    // The voice: the rig object's own source (the owner's copy speaks through the root's).
    b.avatar->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.spatialBlend = 1.f;
        a.maxDistance = 60.f;
    });
    b.rig = b.avatar->AddComponent<AvatarIk>([&](AvatarIk& ik) {
        ik.vrelTemplate = Costumes::SceneCatalogue();
        ik.faceAnim = face;
        ik.headwear = Humanoid::Find(b.avatar, Humanoid::kHeadwear);
        ik.eyewear = Humanoid::Find(b.avatar, Humanoid::kEyewear);
        ik.moustaches = Humanoid::Find(b.avatar, Humanoid::kMoustache);
    });
    b.avatar->SetActive(false);  // the owner's copy keeps it off; remote copies show it
    return b;
}

// ---- ragdolls ---------------------------------------------------------------------------------

// Both ragdolls wait switched off and fall as soon as they are switched on: their bodies
// are loose and colliding from the start (an inactive object costs the physics nothing).
// The voice on the first child screams when the death ragdoll falls.
GameObject* Ragdoll(Transform* root, const char* name) {
    GameObject* rag = CostumedMan(name);
    rag->transform()->SetParent(root, false);
    if (Animator* a = rag->GetComponent<Animator>()) a->SetEnabled(false);
    Humanoid::BuildRagdoll(rag);
    Humanoid::SetRagdoll(rag, true);
    Face(rag);
    if (rag->transform()->childCount() > 0) {
        rag->transform()->GetChild(0)->gameObject()->AddComponent<AudioSource>([](AudioSource& a) {
            a.playOnAwake = false;
            a.spatialBlend = 1.f;
            a.maxDistance = 60.f;
        });
    }
    rag->SetActive(false);
    return rag;
}

// The death ragdoll wears what the body wears: the rig dresses both.
void DressesRagdoll(AvatarIk* rig, GameObject* rag) {
    rig->rHead = Humanoid::Find(rag, Humanoid::kHeadwear);
    rig->rEyeWear = Humanoid::Find(rag, Humanoid::kEyewear);
    rig->rMoustache = Humanoid::Find(rag, Humanoid::kMoustache);
    rig->ragdollRend = rag->transform()->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>();
}

// ---- the name tag -----------------------------------------------------------------------------

struct Tag {
    Text* text = nullptr;
    Image* health = nullptr;
};

Tag NameTag(Transform* root) {
    GameObject* canvas = Child(root, "Name Tag", {0.f, kTagHeight, 0.f});
    canvas->AddComponent<Canvas>([](Canvas& c) { c.renderMode = Canvas::RenderMode::WorldSpace; });
    // The player turns it to whoever watches (his view, or the death camera while it runs).
    canvas->GetComponent<Canvas>()->rectTransform()->SetSizeDelta(kTagSize);
    canvas->transform()->SetLocalScale({kTagScale, kTagScale, kTagScale});

    // Plain rectangles: a square-cornered plate reads cleanly at any distance and angle.
    GameObject* holder = DC::CreateUIObject("Tag", canvas);
    DC::Fill(holder);
    Image* bg = DC::CreateImage(holder, "Background", Color(0.04f, 0.06f, 0.1f, 0.62f));
    bg->SetRaycastTarget(false);
    DC::Place(bg->gameObject(), {0.5f, 1.f}, {0.5f, 1.f}, {}, {kTagSize.x, 38.f});
    Image* accent = DC::CreateImage(bg->gameObject(), "Accent", HudKit::kGold);
    accent->SetRaycastTarget(false);
    DC::Place(accent->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {}, {kTagSize.x, 2.f});
    Tag tag;
    tag.text = HudKit::Label(bg->gameObject(), "Name", "", 24, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0.f, 1.f}, {kTagSize.x - 12.f, 34.f}, true);
    tag.text->SetSupportRichText(false);  // the player's name as he typed it: no markup of his takes effect
    Image* track = DC::CreateImage(holder, "Health", Color(0.f, 0.f, 0.f, 0.55f));
    track->SetRaycastTarget(false);
    DC::Place(track->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 4.f}, {150.f, 9.f});
    tag.health = DC::CreateImage(track->gameObject(), "Fill", Color(0.35f, 0.9f, 0.4f, 1.f));
    tag.health->SetRaycastTarget(false);
    DC::Fill(tag.health->gameObject(), 1.5f);
    tag.health->SetType(Image::Type::Filled);
    tag.health->SetFillMethod(Image::FillMethod::Horizontal);
    tag.health->SetFillAmount(1.f);
    holder->SetActive(false);  // remote copies show it
    return tag;
}

// ---- the extras -------------------------------------------------------------------------------

Camera* HiddenCamera(Transform* root, const char* name, Vector3 local, Vector3 euler) {
    GameObject* go = Child(root, name, local);
    go->transform()->SetLocalEulerAngles(euler);
    Camera* cam = go->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.05f;
        c.depth = 2.f;
    });
    go->SetActive(false);
    return cam;
}

// The dancer's emoji: a grinning face drawn once, 128 pixels across, with a soft edge.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}
Color Over(Color under, Color over, float a) {
    return Color(under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a,
                 std::max(under.a, a));
}
std::shared_ptr<Sprite> EmojiFace() {
    static const std::shared_ptr<Sprite> face = [] {
        constexpr int n = 128;
        auto tex = std::make_shared<Texture2D>(n, n);
        const Color rim(0.78f, 0.42f, 0.05f), deep(0.98f, 0.66f, 0.08f), light(1.f, 0.9f, 0.32f);
        const Color ink(0.28f, 0.14f, 0.05f), mouthIn(0.55f, 0.1f, 0.12f), tongue(0.98f, 0.45f, 0.5f);
        const Color blush(1.f, 0.45f, 0.35f);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Face space: -1..1, y up.
                const float u = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
                const float v = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                const float px = 2.f / n;  // one pixel in face units
                const float r = std::sqrt(u * u + v * v);
                Color c(0.f, 0.f, 0.f, 0.f);
                const float inside = 1.f - Smooth(0.97f - px, 0.97f + px, r);
                if (inside <= 0.f) {
                    tex->SetPixel(x, y, c);
                    continue;
                }
                // Lit from the upper left: light at the top, deeper toward the chin.
                const float shade = std::clamp(0.55f + 0.45f * (v * 0.8f - u * 0.3f), 0.f, 1.f);
                c = Over(deep, light, shade);
                c.a = 1.f;
                // Rosy cheeks.
                for (float side : {-1.f, 1.f}) {
                    const float d = std::hypot((u - side * 0.52f) / 1.3f, v + 0.12f);
                    c = Over(c, blush, 0.45f * (1.f - Smooth(0.08f, 0.2f, d)));
                }
                // Eyes: tall ovals with a shine.
                for (float side : {-1.f, 1.f}) {
                    const float ex = (u - side * 0.32f) / 0.13f, ey = (v - 0.28f) / 0.21f;
                    const float e = std::sqrt(ex * ex + ey * ey);
                    c = Over(c, ink, 1.f - Smooth(1.f - 0.1f, 1.f + 0.1f, e));
                    const float sx = (u - side * 0.32f + 0.045f) / 0.05f, sy = (v - 0.36f) / 0.06f;
                    c = Over(c, Color::white, 1.f - Smooth(0.8f, 1.1f, std::sqrt(sx * sx + sy * sy)));
                }
                // The grin: the lower half of an ellipse, open, teeth along its top, a tongue.
                const float mx = u / 0.58f, my = (v + 0.12f) / 0.48f;
                const float m = std::sqrt(mx * mx + my * my);
                const float inMouth = (1.f - Smooth(1.f - 0.04f, 1.f + 0.04f, m)) * Smooth(-0.02f, 0.02f, -my);
                if (inMouth > 0.f) {
                    Color mc = mouthIn;
                    const float tx = u / 0.3f, ty = (v + 0.5f) / 0.16f;
                    mc = Over(mc, tongue, 1.f - Smooth(0.9f, 1.1f, std::sqrt(tx * tx + ty * ty)));
                    mc = Over(mc, Color::white, Smooth(-0.24f, -0.2f, my));  // the teeth
                    c = Over(c, mc, inMouth);
                }
                // Lips: a dark line round the grin.
                const float lip = std::abs(m - 1.f) < 0.06f && my <= 0.02f ? 1.f - Smooth(0.03f, 0.06f, std::abs(m - 1.f)) : 0.f;
                c = Over(c, ink, lip);
                if (my > -0.02f && my < 0.02f && std::abs(mx) < 1.f) c = Over(c, ink, 0.9f);
                // A gloss high on the forehead.
                const float gx = (u + 0.32f) / 0.3f, gy = (v - 0.66f) / 0.13f;
                c = Over(c, Color::white, 0.55f * (1.f - Smooth(0.6f, 1.f, std::sqrt(gx * gx + gy * gy))));
                // The rim.
                c = Over(c, rim, Smooth(0.88f, 0.94f, r));
                c.a = inside;
                tex->SetPixel(x, y, c);
            }
        }
        tex->Apply();
        auto sprite = Sprite::FromTexture(tex);
        sprite->SetPixelsPerUnit(static_cast<float>(n));  // one metre across at scale 1
        sprite->name = "Emoji Face";
        return sprite;
    }();
    return face;
}

GameObject* Emoji(Transform* root) {
    GameObject* emoji = Child(root, "Emoji", {0.f, 2.95f, 0.f});  // clear above the name tag
    GameObject* face = Child(emoji->transform(), "Face");
    face->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});  // 0.65 m across once grown
    face->AddComponent<SpriteRenderer>([](SpriteRenderer& r) {
        r.sprite = EmojiFace();
        r.sortingOrder = 10;
    });
    // Square to whoever watches; the emoji's own wobble turns it on the screen.
    face->AddComponent<FaceCamera>([](FaceCamera& f) { f.keepParentRoll = true; });
    emoji->SetActive(false);
    return emoji;
}

}  // namespace

// ---- the whole template -----------------------------------------------------------------------

GameObject* Build() {
    GameObject* root = GameObject::Create(MPPlayerController::kTemplate);
    Transform* r = root->transform();
    root->AddComponent<NetworkView>();
    Animator* arms = root->AddComponent<Animator>();
    root->AddComponent<CharacterController>([](CharacterController& c) {
        c.SetHeight(1.8f);
        c.SetRadius(0.35f);
        c.SetCenter({0.f, 0.9f, 0.f});
        c.stepOffset = 0.35f;
        c.slopeLimit = 45.f;
    });
    root->AddComponent<FirstPersonController>([](FirstPersonController& f) {
        f.m_IsWalking = false;
        f.m_RunSpeed = 7.5f;
        f.m_JumpSpeed = 7.f;
        f.SetHeadBob(0.15f);
    });
    root->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.spatialBlend = 1.f;
    });

    const FirstPerson fp = FirstPersonRig(r);          // child 0
    arms->SetRuntimeAnimatorController(MatchArmsGraph::For(fp.rigs));
    const Body body = ThirdPersonBody(r);              // child 1
    const Tag tag = NameTag(r);                        // child 2
    GameObject* deathRagdoll = Ragdoll(r, "Death Ragdoll");      // child 3
    DressesRagdoll(body.rig, deathRagdoll);
    GameObject* vehicleRagdoll = Ragdoll(r, "Vehicle Ragdoll");  // child 4
    // Tipped down only a little, so the dancer stands whole in the frame with his emoji;
    // while it is on it is the view the player has, so name tags and the emoji face it.
    Camera* dance = HiddenCamera(r, "Dance Cam", {0.f, 2.f, -4.f}, {8.f, 0.f, 0.f});  // child 5
    dance->gameObject()->SetTag("MainCamera");
    GameObject* emoji = Emoji(r);                                                        // child 6
    // The body's voice: remote copies speak and play the dance tune through it (one source,
    // whichever part of the template gives it first).
    if (!body.avatar->GetComponent<AudioSource>()) {
        body.avatar->AddComponent<AudioSource>([](AudioSource& a) {
            a.playOnAwake = false;
            a.spatialBlend = 1.f;
            a.maxDistance = 60.f;
        });
    }
    GameObject* selfieBody = Humanoid::Create("Selfie Body", Humanoid::Proportions::For(Humanoid::Build::Man), Outfit());
    selfieBody->transform()->SetParent(r, false);  // child 7
    selfieBody->SetActive(false);
    Camera* selfie = HiddenCamera(r, "Selfie Cam", {0.25f, 1.75f, 0.9f}, {8.f, 180.f, 0.f});  // child 8

    Transform* vehicleHips = Humanoid::Find(vehicleRagdoll, "Hips");
    root->AddComponent<MPPlayerController>([&](MPPlayerController& p) {
        p.PlayerRagdoll = vehicleRagdoll->transform();
        p.PlayerRoot = vehicleHips ? vehicleHips->gameObject()->GetComponent<Rigidbody>() : nullptr;
        p.grabBody = fp.grabBody;
        p.selfieVrel = selfieBody;
        p.armRig = fp.armRig;
        p.avatar = body.avatar->transform();
        p.AvatarNeck = Humanoid::Find(body.avatar, "Neck");
        p.selfieCam = selfie;
        p.avik = body.rig;
        p.NameTagText = tag.text;
        p.avtarhealthbar = tag.health;
        p.avatarGuns = body.guns;
        p.bodies = Bones(body.avatar);
        p.ragBodies = Bones(deathRagdoll);
        p.myRagdoll = deathRagdoll;
        p.danceCam = dance->gameObject();
        p.emoji = emoji;
    });
    // After the player's own five values, so his stream reads the same with or without it.
    root->AddComponent<NetworkTransformSync>();
    return root;
}

void Register() {
    static const Prefab* player = Prefab::Register(MPPlayerController::kTemplate, [] { return Build(); });
    static_cast<void>(player);
}

}  // namespace MPPlayerTemplate
