/*
 * Builds the falling double of the player as a tree of bones and leaves it inactive. For each
 * part, Bone makes the pivot object, Body gives it mass, a collider follows and Joint ties it to
 * the body above; the pelvis alone has no joint and falls freely. Only then are the painted shapes
 * hung on the bones and the sound and bulge components added. Child order is part of the result:
 * Build fetches the pelvis by its index.
 */
#include "content/player/PlayerContent.h"

// The ragdoll: eleven parts of the humanoid, each a body with its collider, held to its parent
// part by a character joint at the part's pivot. The root part (child 0) is the pelvis; its
// children are the left leg, the right leg, the spine and (child 3) the shock effect.

#include <string>

#include "content/player/PlayerParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "player/RagdollBones.h"
#include "player/RagdollCollider.h"

namespace PlayerContent {
namespace {

// Bounds on a joint's turn from the pose it is built in: twist runs from lowTwist to highTwist
// about the joint's axis, and each swing value limits the lean to both sides.
struct Limits {
    float lowTwist, highTwist, swing1, swing2;  // degrees
};

// Continuous detection sweeps the part along its path, so a fast limb does not pass through
// something thin. The eleven masses add up to 56.
Rigidbody* Body(GameObject* go, float mass) {
    return go->AddComponent<Rigidbody>([&](Rigidbody& r) {
        r.SetMass(mass);
        r.SetDrag(0.05f);
        r.SetAngularDrag(0.6f);
        r.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    });
}

// The pivot is given in the parent bone's space: the hips at 0.95 and a thigh at -0.08 put the top
// of the leg 0.87 above the feet.
GameObject* Bone(Transform* parent, const char* name, Vector3 pivot) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pivot);
    return go;
}

// The bone needs its Rigidbody first, so call Body before this. The joints here all pass local x
// as the twist axis, which makes twist the forward and backward bend.
void Joint(GameObject* bone, Rigidbody* parentBody, Vector3 axis, Limits l) {
    bone->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
        j.connectedBody = parentBody;
        j.axis = axis;
        j.swingAxis = {0.f, 0.f, 1.f};
        j.lowTwistLimit = {l.lowTwist, 0.f};
        j.highTwistLimit = {l.highTwist, 0.f};
        j.swing1Limit = {l.swing1, 0.f};
        j.swing2Limit = {l.swing2, 0.f};
    });
}

// Centred half its height below the pivot, so the limb hangs down from its joint: 0.46 gives a
// centre at -0.23.
void Capsule(GameObject* bone, float height, float radius) {
    bone->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
        c.SetHeight(height);
        c.SetRadius(radius);
        c.SetCenter({0.f, -height * 0.5f, 0.f});
    });
}

// The blue sparks round the pelvis while the fence's current runs through the player.
GameObject* ShockEffect(Transform* hips) {
    GameObject* shock = GameObject::Create("Shock");
    shock->transform()->SetParent(hips, false);
    auto glow = Material::Create("Particles/Additive");
    glow->SetColor(Color(0.45f, 0.8f, 1.f, 0.8f));
    // Each bolt leans by its z angle and is then turned round the vertical by its y angle, which
    // spreads the four about the body. At scale 0.6 a cylinder is 1.2 long.
    const Vector3 bolts[] = {{0.f, 0.f, 35.f}, {0.f, 60.f, -40.f}, {0.f, 120.f, 25.f}, {0.f, 170.f, -30.f}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Bolt " + std::to_string(i);
        Plain(shock->transform(), name.c_str(), PrimitiveType::Cylinder, {0.f, 0.3f, 0.f}, {0.025f, 0.6f, 0.025f},
              glow, bolts[i]);
    }
    shock->SetActive(false);
    return shock;
}

}  // namespace

Transform* Ragdoll(const std::shared_ptr<Material>& skin) {
    GameObject* rag = GameObject::Create("Player Ragdoll");
    Transform* r = rag->transform();
    rag->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.spatialBlend = 0.f;
        a.volume = 0.8f;
    });

    GameObject* hips = Bone(r, "Hips", {0.f, 0.95f, 0.f});
    Rigidbody* hipsBody = Body(hips, 10.f);
    hips->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({0.34f, 0.24f, 0.22f}); });

    // Legs first and the spine third, so the shock effect is the pelvis's fourth child.
    GameObject* legs[2];
    GameObject* shins[2];
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.1f : 0.1f;
        legs[side] = Bone(hips->transform(), side == 0 ? "Left Up Leg" : "Right Up Leg", {x, -0.08f, 0.f});
        // Kept because the shin's joint connects to it; the bodies of the shins, head and forearms
        // are not kept, since nothing hangs from those.
        Rigidbody* thigh = Body(legs[side], 6.f);
        Capsule(legs[side], 0.46f, 0.08f);
        Joint(legs[side], hipsBody, {1.f, 0.f, 0.f}, {-30.f, 95.f, 25.f, 15.f});
        shins[side] = Bone(legs[side]->transform(), side == 0 ? "Left Leg" : "Right Leg", {0.f, -0.44f, 0.f});
        Body(shins[side], 4.f);
        Capsule(shins[side], 0.46f, 0.07f);
        // One end of the range is 0, so the knee folds one way only, up to 120 degrees, and a
        // swing of 5 makes it nearly a hinge. The elbow below works alike with 130 and 10.
        Joint(shins[side], thigh, {1.f, 0.f, 0.f}, {-120.f, 0.f, 5.f, 5.f});
    }
    // The pivot is 1.05 above the feet and the box centre 0.26 higher, at 1.31, the torso height
    // in Humanoid.
    GameObject* spine = Bone(hips->transform(), "Spine", {0.f, 0.1f, 0.f});
    Rigidbody* spineBody = Body(spine, 12.f);
    spine->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({0.42f, 0.5f, 0.24f});
        c.SetCenter({0.f, 0.26f, 0.f});
    });
    Joint(spine, hipsBody, {1.f, 0.f, 0.f}, {-20.f, 30.f, 15.f, 15.f});
    // Now child 3 of the hips. The pelvis and belt shapes come later as 4 and 5; another child
    // added before this call would shift the index.
    ShockEffect(hips->transform());

    GameObject* head = Bone(spine->transform(), "Head", {0.f, 0.53f, 0.f});
    Body(head, 4.f);
    head->AddComponent<SphereCollider>([](SphereCollider& c) {
        c.SetRadius(0.14f);
        c.SetCenter({0.f, 0.16f, 0.f});
    });
    Joint(head, spineBody, {1.f, 0.f, 0.f}, {-40.f, 40.f, 30.f, 30.f});

    GameObject* arms[2];
    GameObject* forearms[2];
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.28f : 0.28f;
        arms[side] = Bone(spine->transform(), side == 0 ? "Left Arm" : "Right Arm", {x, 0.46f, 0.f});
        Rigidbody* upper = Body(arms[side], 3.f);
        Capsule(arms[side], 0.34f, 0.06f);
        Joint(arms[side], spineBody, {1.f, 0.f, 0.f}, {-80.f, 80.f, 60.f, 60.f});
        forearms[side] = Bone(arms[side]->transform(), side == 0 ? "Left Fore Arm" : "Right Fore Arm", {0.f, -0.3f, 0.f});
        Body(forearms[side], 2.f);
        Capsule(forearms[side], 0.36f, 0.055f);
        Joint(forearms[side], upper, {1.f, 0.f, 0.f}, {-130.f, 0.f, 10.f, 10.f});
    }

    // The looks, after the bones so each bone's first child stays the next bone.
    Paint(hips->transform(), "Pelvis", PrimitiveType::Cube, Cell::Trousers, Vector3::zero, {0.34f, 0.2f, 0.2f}, skin);
    Paint(hips->transform(), "Belt", PrimitiveType::Cube, Cell::Belt, {0.f, 0.1f, 0.f}, {0.35f, 0.05f, 0.21f}, skin);
    Paint(spine->transform(), "Torso", PrimitiveType::Cube, Cell::Jacket, {0.f, 0.26f, 0.f}, {0.42f, 0.5f, 0.24f}, skin);
    Paint(spine->transform(), "Trim", PrimitiveType::Cube, Cell::Trim, {0.f, 0.26f, 0.121f}, {0.08f, 0.48f, 0.01f}, skin);
    Paint(head->transform(), "Face", PrimitiveType::Sphere, Cell::Skin, {0.f, 0.16f, 0.f}, {0.24f, 0.27f, 0.25f}, skin);
    Paint(head->transform(), "Hair", PrimitiveType::Sphere, Cell::Hair, {0.f, 0.23f, -0.02f}, {0.255f, 0.17f, 0.26f}, skin);
    for (int side = 0; side < 2; ++side) {
        const float eye = side == 0 ? -0.05f : 0.05f;
        Paint(head->transform(), "Eye", PrimitiveType::Sphere, Cell::Eyes, {eye, 0.18f, 0.115f}, {0.035f, 0.035f, 0.02f}, skin);
        Paint(legs[side]->transform(), "Thigh", PrimitiveType::Capsule, Cell::Trousers, {0.f, -0.22f, 0.f},
              {0.16f, 0.24f, 0.16f}, skin);
        Paint(shins[side]->transform(), "Shin", PrimitiveType::Capsule, Cell::Trousers, {0.f, -0.2f, 0.f},
              {0.14f, 0.23f, 0.14f}, skin);
        Paint(shins[side]->transform(), "Shoe", PrimitiveType::Cube, Cell::Shoes, {0.f, -0.41f, 0.04f},
              {0.13f, 0.1f, 0.26f}, skin);
        Paint(arms[side]->transform(), "Upper Arm", PrimitiveType::Capsule, Cell::Jacket, {0.f, -0.15f, 0.f},
              {0.12f, 0.18f, 0.12f}, skin);
        Paint(forearms[side]->transform(), "Fore Arm", PrimitiveType::Capsule, Cell::Jacket, {0.f, -0.13f, 0.f},
              {0.11f, 0.16f, 0.11f}, skin);
        Paint(forearms[side]->transform(), "Hand", PrimitiveType::Sphere, Cell::Skin, {0.f, -0.32f, 0.f},
              {0.1f, 0.11f, 0.1f}, skin);
    }

    // Hard knocks pay and thud on the big parts; the spine, head and limbs bulge.
    AudioSource* thud = rag->GetComponent<AudioSource>();
    // One source on the root serves all three. Build later looks up these same components to give
    // them the reward label and canvas.
    for (GameObject* part : {hips, spine, head}) part->AddComponent<RagdollCollider>([&](RagdollCollider& c) { c.aud = thud; });
    for (GameObject* part : {spine, head, arms[0], arms[1], legs[0], legs[1]}) part->AddComponent<RagdollBones>();
    // Switched off with its children, so nothing simulates or draws until the ragdoll is needed.
    rag->SetActive(false);
    return r;
}

}  // namespace PlayerContent
