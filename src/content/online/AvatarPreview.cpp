#include "content/online/AvatarPreview.h"

// Sections: the yard; a player shown as a remote copy; the two scenes.

#include <cmath>
#include <string>

#include "content/common/GradientSky.h"
#include "content/online/Costumes.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/weapons/WeaponParts.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "online/player/AvatarIk.h"
#include "online/player/DanceCam.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "platform/multiplayer/NetworkView.h"

namespace AvatarPreview {
namespace {

using P = PrimitiveType;

// Paving slabs with dark joints and a little wear.
std::shared_ptr<Texture2D> Paving() {
    constexpr int kSize = 128;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    t->name = "Paving";
    t->filterMode = FilterMode::Trilinear;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool joint = x % 64 < 2 || y % 64 < 2;
            const float n = Mathf::PerlinNoise(x * 0.2f, y * 0.2f) * 0.12f + Mathf::PerlinNoise(x * 0.04f, y * 0.05f) * 0.1f;
            const float v = joint ? 0.55f : 0.86f + n;
            t->SetPixel(x, y, Color(v, v * 0.99f, v * 0.96f));
        }
    }
    t->Apply();
    return t;
}

GameObject* Block(const char* name, Vector3 at, Vector3 size, Color c, Vector3 euler = Vector3::zero) {
    GameObject* go = WeaponParts::Part(P::Cube, name, nullptr, at, size, euler, WeaponParts::Paint(c));
    go->AddComponent<BoxCollider>();
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::On;
    return go;
}

// A paved yard between a wall and some crates, in the day's light.
void Yard() {
    ApplyPreviewDaylight(Vector3(0.5f, -0.7f, 0.55f), 0.55f);
    GameObject* ground = WeaponParts::Part(P::Cube, "Ground", nullptr, {0.f, -0.5f, 0.f}, {80.f, 1.f, 80.f}, Vector3::zero,
                                           nullptr);
    ground->AddComponent<BoxCollider>();
    auto paving = Material::Create("Mobile/Diffuse");
    paving->SetColor(Color(0.8f, 0.8f, 0.78f));
    paving->SetMainTexture(Paving());
    paving->SetMainTextureScale({40.f, 40.f});
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(paving);
    // The back wall: a rendered wall with a band and pillars.
    Block("Wall", {0.f, 1.6f, -6.f}, {24.f, 3.2f, 0.4f}, Color(0.86f, 0.78f, 0.66f));
    Block("Wall Band", {0.f, 3.25f, -5.95f}, {24.2f, 0.2f, 0.55f}, Color(0.55f, 0.36f, 0.28f));
    for (float x = -10.f; x <= 10.f; x += 5.f) Block("Pillar", {x, 1.65f, -5.75f}, {0.6f, 3.3f, 0.3f}, Color(0.7f, 0.6f, 0.5f));
    // Crates and a barrel.
    Block("Crate", {-4.2f, 0.5f, -3.6f}, {1.f, 1.f, 1.f}, Color(0.62f, 0.44f, 0.24f), {0.f, 12.f, 0.f});
    Block("Crate", {-4.3f, 1.35f, -3.7f}, {0.7f, 0.7f, 0.7f}, Color(0.56f, 0.4f, 0.22f), {0.f, -8.f, 0.f});
    Block("Crate", {4.5f, 0.45f, -4.f}, {0.9f, 0.9f, 0.9f}, Color(0.3f, 0.42f, 0.3f), {0.f, 30.f, 0.f});
    GameObject* barrel = WeaponParts::Part(P::Cylinder, "Barrel", nullptr, {3.2f, 0.5f, -4.6f}, {0.6f, 0.5f, 0.6f},
                                           Vector3::zero, WeaponParts::Paint(Color(0.2f, 0.35f, 0.7f)));
    barrel->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
}

// ---- a player shown as a remote copy ------------------------------------------------------

struct Shown {
    MPPlayerController* player = nullptr;
    AvatarIk* rig = nullptr;
    Animator* body = nullptr;
};

// The player template with its body and name tag on and the first-person parts off, as a
// remote copy keeps it, dressed in `c`. No network: the parts that need one are removed.
Shown Player(const std::string& nickname, Vector3 at, float yaw, const Costume& c) {
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName(nickname);
    root->transform()->SetPositionAndRotation(at, Quaternion::Euler(0.f, yaw, 0.f));
    Shown s;
    s.player = root->GetComponent<MPPlayerController>();
    s.rig = s.player->avik.get();
    if (Transform* arms = s.player->armRig.get()) arms->gameObject()->SetActive(false);
    // Without a network the player never took his parts: the look is found by its place.
    if (Look* look = root->GetComponentInChildren<Look>(true)) look->gameObject()->SetActive(false);
    s.player->avatar->gameObject()->SetActive(true);
    s.body = s.player->avatar->gameObject()->GetComponent<Animator>();
    if (Text* name = s.player->NameTagText.get()) {
        name->SetText(nickname);
        name->transform()->parent()->parent()->gameObject()->SetActive(true);
    }
    s.rig->SetMyCostume(c.hatId, c.eyewearId, c.facialHair, c.beardId, c.skinId, c.shirtId, c.pantId, c.shoesId);
    for (Component* gone : std::initializer_list<Component*>{root->GetComponent<NetworkTransformSync>(), s.player}) {
        if (gone) Object::DestroyImmediate(gone);
    }
    return s;
}

// A gun in the body's hand, the left hand on it and the head on a point ahead.
void Aim(Shown& s, int gunId, Vector3 lookAt) {
    Transform* gun = s.player->avatarGuns[static_cast<std::size_t>(gunId)].get();
    gun->gameObject()->SetActive(true);
    s.rig->myGun = gun;
    s.rig->gunDefaultRot = gun->localRotation();
    s.rig->leftHandPos = gun->childCount() > 0 ? gun->GetChild(0) : nullptr;
    s.rig->IsAiming = true;
    s.rig->lookAtPos = lookAt;
    s.rig->EnableIK();
    s.body->SetBool("HasRifle", true);
    s.body->SetBool("IsAiming", true);
}

Camera* ViewCamera(Vector3 at, Vector3 lookAt, float fov) {
    GameObject* cam = GameObject::Create("Preview Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(at);
    cam->transform()->LookAt(lookAt);
    return cam->AddComponent<Camera>([fov](Camera& c) {
        c.fieldOfView = fov;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 200.f;
    });
}

// ---- the two scenes ---------------------------------------------------------------------------

void BuildCostumes() {
    Yard();
    Costumes::SceneCatalogue();
    const Vector3 eye{0.15f, 1.7f, 2.7f};
    Shown ann = Player("Ann", {-1.3f, 0.f, 0.f}, 14.f, Costume{4, 1, 2, 0, 1, 3, 4, 1});
    Shown bob = Player("Bob", {0.1f, 0.f, -0.5f}, -4.f, Costume{5, 2, 4, 0, 3, 2, 1, 0});
    Shown cid = Player("Cid", {1.45f, 0.f, 0.1f}, -38.f, Costume{1, 3, 1, 0, 0, 10, 11, 7});
    Aim(cid, 1, {-2.5f, 1.4f, 5.f});
    ann.rig->lookAtPos = eye;
    bob.rig->lookAtPos = eye;
    ann.rig->EnableIK();
    bob.rig->EnableIK();
    ViewCamera(eye, {0.1f, 1.45f, -0.2f}, 55.f);
}

void BuildDance() {
    Yard();
    Costumes::SceneCatalogue();
    Shown me = Player("Ann", {0.f, 0.f, 0.5f}, 180.f, Costume{2, 4, 3, 0, 2, 5, 4, 6});
    Shown other = Player("Bob", {0.7f, 0.f, -2.6f}, 20.f, Costume{6, 1, 2, 0, 4, 8, 9, 3});
    for (Shown* s : {&me, &other}) {
        const Transform* t = s->player->transform();
        s->rig->lookAtPos = t->position() + t->forward() * 5.f + Vector3(0.f, 1.6f, 0.f);
        s->rig->EnableIK();
        s->body->SetInteger("DanceId", s == &me ? 1 : 2);
        s->body->SetTrigger("Dance");
        s->body->SetLayerWeight(1, 0.f);
    }
    if (GameObject* emoji = other.player->emoji.get()) emoji->SetActive(true);
    // The owner never sees his own name tag.
    if (Text* name = me.player->NameTagText.get()) name->transform()->parent()->parent()->gameObject()->SetActive(false);
    // The owner's view while he dances: the dance camera, behind and above him.
    GameObject* cam = me.player->danceCam.get();
    cam->AddComponent<DanceCam>();
    cam->SetTag("MainCamera");
    cam->SetActive(true);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kCostumeIndex, kCostumeName, &BuildCostumes);
    SceneManager::RegisterScene(kDanceIndex, kDanceName, &BuildDance);
}

}  // namespace AvatarPreview
