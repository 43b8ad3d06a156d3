/*
 * Builds a scene that shows seven figures side by side, each with its own build, clothes and
 * animation, for comparing them at a glance. BuildStage sets up the sky, sun, lawn and camera, and
 * can be called on its own with another viewpoint. Build then goes through a table of members: it
 * derives the proportions, adjusts a few of them, creates and poses the figure through Place, and
 * finally hangs extras on its attachment points.
 */
#include "content/characters/CharacterLineup.h"

#include <string_view>

#include "content/characters/HeadLook.h"
#include "content/characters/Humanoid.h"
#include "content/common/GradientSky.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace CharacterLineup {
namespace {

using BuildKind = Humanoid::Build;
using Humanoid::Clothes;
using Humanoid::Proportions;

// Makes a new material on each call, so recolouring one piece can't affect another.
std::shared_ptr<Material> Paint(Color c) {
    auto m = Material::Create("Mobile/Diffuse");
    m->SetColor(c);
    return m;
}

// Position, scale and rotation are relative to the attachment point, so the piece moves along with
// the animated body. The point is used without a check, so the figure must have it.
GameObject* Piece(Transform* at, PrimitiveType type, Vector3 pos, Vector3 scale, Color c, Vector3 euler = {}) {
    GameObject* go = Primitives::CreatePrimitive(type);
    go->transform()->SetParent(at, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->transform()->SetLocalEulerAngles(euler);
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Paint(c));
    return go;
}

// A cap on the headwear point: crown and peak.
void Cap(GameObject* who, Color c) {
    Transform* at = Humanoid::Find(who, Humanoid::kHeadwear);
    Piece(at, PrimitiveType::Sphere, {0, -0.04f, 0}, {0.175f, 0.11f, 0.205f}, c);
    // Sits forward of the crown and tips by 8 degrees to form the peak.
    Piece(at, PrimitiveType::Cube, {0, -0.055f, 0.115f}, {0.15f, 0.012f, 0.09f}, c, {-8, 0, 0});
}

void Sunglasses(GameObject* who) {
    Transform* at = Humanoid::Find(who, Humanoid::kEyewear);
    const Color black(0.05f, 0.05f, 0.06f);
    // Two lenses, one on each side of the middle. On a unit cube their inner edges are 0.01 from
    // the centre, and the bar below bridges the gap and runs past both outer edges.
    for (float x : {-0.031f, 0.031f}) Piece(at, PrimitiveType::Cube, {x, 0, 0.0f}, {0.042f, 0.026f, 0.008f}, black);
    Piece(at, PrimitiveType::Cube, {0, 0.006f, 0.0f}, {0.13f, 0.006f, 0.006f}, black);
}

void Moustache(GameObject* who, Color c) {
    Transform* at = Humanoid::Find(who, Humanoid::kMoustache);
    Piece(at, PrimitiveType::Cube, {0, 0, 0}, {0.05f, 0.011f, 0.012f}, c, {0, 0, 0});
}

void PhoneInHand(GameObject* who) {
    Transform* at = Humanoid::Find(who, Humanoid::kHeldItemRight);
    Piece(at, PrimitiveType::Cube, {-0.01f, 0.02f, 0}, {0.012f, 0.11f, 0.055f}, Color(0.08f, 0.08f, 0.1f));
}

// One row of the table. The rows are filled by position, so the order of these fields is part of
// their meaning.
struct Member {
    const char* name;
    // Not read by Place: Build turns it into proportions first, so that it can change them before
    // the figure is made.
    BuildKind build;
    Clothes clothes;
    const char* state;
    float offset;  // normalised start time, so no two move in step
    float yaw;     // degrees; 180 faces the camera
};

// Creates a figure on the ground line at the given x, turns it and starts its animation. The
// proportions must be final by now, since they go straight into the creation.
GameObject* Place(const Member& m, Proportions p, float x) {
    GameObject* who = Humanoid::Create(m.name, p, m.clothes);
    who->transform()->SetPosition({x, 0, 0});
    who->transform()->SetEulerAngles({0, m.yaw, 0});
    // Compares the text, not the pointer, and needs an exact match, so "ZombieWalk" does not get
    // the speed.
    Animator* a = who->GetComponent<Animator>();
    // The graph walks while "Speed" says so; a walker standing still would drift to idle.
    if (std::string_view(m.state) == "Walk") a->SetFloat("Speed", 1.3f);
    // Starts the state part of the way in: 0.46 begins 46 percent through the clip.
    a->Play(m.state, 0, m.offset);
    return who;
}

}  // namespace

// Sets up everything except the figures. The camera position and its target are in world
// coordinates.
void BuildStage(Vector3 camera, Vector3 lookAt) {
    ApplyGradientSky({.ambientSky = Color(0.5f, 0.57f, 0.68f),
                      .ambientEquator = Color(0.42f, 0.43f, 0.44f),
                      .ambientGround = Color(0.26f, 0.24f, 0.2f),
                      .top = Color(0.33f, 0.55f, 0.86f),
                      .horizon = Color(0.78f, 0.85f, 0.92f),
                      .below = Color(0.6f, 0.65f, 0.66f)});

    // Shines downwards and towards positive z. Build's camera stands at negative z, so the sides
    // of the figures that it sees are the lit ones.
    AddSun({.direction = Vector3(0.45f, -0.7f, 0.55f)});

    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Plane, "Lawn");
    ground->transform()->SetLocalScale({4, 1, 4});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(Paint(Color(0.36f, 0.55f, 0.27f)));

    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(camera);
    cam->transform()->LookAt(lookAt);
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 40.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
}

void Build() {
    // From a height of 1.3 down to a target at 0.95, so the view tilts slightly, by about 3
    // degrees.
    BuildStage({0.f, 1.3f, -6.3f}, {0.f, 0.95f, 0.f});

    // The loop below picks out single members by their position in this table. Moving or inserting
    // a row means changing those numbers too, or the cap and glasses land on someone else.
    const Member members[] = {
        {"Waving Man", BuildKind::Man, {{0.92f, 0.72f, 0.58f}, {0.85f, 0.3f, 0.22f}, {0.2f, 0.25f, 0.4f}, {0.9f, 0.9f, 0.88f}},
         "Wave", 0.f, 190.f},
        {"Walking Woman", BuildKind::Woman, {{0.78f, 0.56f, 0.42f}, {0.95f, 0.8f, 0.3f}, {0.3f, 0.3f, 0.34f}, {0.5f, 0.2f, 0.15f}},
         "Walk", 0.46f, 125.f},
        {"Dancing Child", BuildKind::Child, {{0.98f, 0.82f, 0.7f}, {0.3f, 0.7f, 0.45f}, {0.25f, 0.35f, 0.6f}, {0.85f, 0.2f, 0.2f}},
         "Dance8", 0.1f, 180.f},
        {"Heavy Man", BuildKind::Heavy, {{0.55f, 0.38f, 0.27f}, {0.92f, 0.92f, 0.9f}, {0.35f, 0.28f, 0.2f}, {0.2f, 0.15f, 0.1f}},
         "Idle", 0.2f, 145.f},
        {"Zombie", BuildKind::Zombie, {{0.55f, 0.66f, 0.5f}, {0.45f, 0.4f, 0.35f}, {0.3f, 0.32f, 0.38f}, {0.25f, 0.22f, 0.2f}},
         "ZombieWalk", 0.5f, 230.f},
        {"Talking Woman", BuildKind::Woman, {{0.96f, 0.8f, 0.68f}, {0.55f, 0.25f, 0.6f}, {0.15f, 0.15f, 0.18f}, {0.1f, 0.1f, 0.1f}},
         "Dance4", 0.15f, 170.f},
        {"Phoning Man", BuildKind::Man, {{0.7f, 0.5f, 0.36f}, {0.2f, 0.22f, 0.26f}, {0.2f, 0.22f, 0.26f}, {0.08f, 0.06f, 0.05f}},
         "Phone", 0.4f, 165.f},
    };
    const int n = static_cast<int>(std::size(members));
    for (int i = 0; i < n; ++i) {
        const Member& m = members[i];
        Proportions p = Proportions::For(m.build);
        // Changes to the proportions have to be made before Place; the extras further down need
        // the finished figure and so come after it.
        if (i == 5) {
            p.skirt = true;
            p.hair = Color(0.1f, 0.08f, 0.06f);
        }
        if (i == 6) p.sleeves = 1.f;
        if (i == 0) p.hair = Color(0.25f, 0.15f, 0.08f);
        // Spaces the row 1.1 apart and centres it on 0: with seven members the first stands at x =
        // 3.3, the fourth at 0 and the last at -3.3. Adding a member keeps the row centred.
        GameObject* who = Place(m, p, (static_cast<float>(n - 1) * 0.5f - i) * 1.1f);
        if (i == 3) who->AddComponent<HeadLook>();
        if (i == 0) Cap(who, Color(0.15f, 0.3f, 0.7f));
        if (i == 3) Moustache(who, Color(0.12f, 0.08f, 0.05f));
        if (i == 6) {
            Sunglasses(who);
            PhoneInHand(who);
        }
    }
}

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &CharacterLineup::Build); }

}  // namespace CharacterLineup
