// The online menu's showroom at night: a dark glossy floor, a back wall with neon strips and
// a sign, the player's character on a lit turntable, the prize chest, a fan of light rays
// behind the character, and the menu camera with its viewpoints. The camera only glides
// between viewpoints (it never turns), so every viewpoint looks down the stage the same way.

#include <algorithm>
#include <cmath>
#include <string>

#include "content/online/Costumes.h"
#include "content/online/LobbyParts.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/weapons/WeaponParts.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Transform.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetworkTransformSync.h"
#include "player/FirstPersonController.h"
#include "player/Grabber.h"
#include "player/Look.h"

namespace LobbyScene {
namespace {

using P = PrimitiveType;
using WeaponParts::Paint;
using WeaponParts::Part;

// The camera looks down -z, so the stage's right in the picture is towards -x.
constexpr Vector3 kVrelSpot{-1.45f, 0.f, 0.f};    // the turntable's centre
constexpr Vector3 kChestSpot{-2.45f, 0.f, 1.3f};  // the chest, front right of the stage
constexpr float kCameraPitch = 7.f;               // every viewpoint looks a little down

std::shared_ptr<Material> Emissive(Color c, float strength) {
    auto m = Material::Create("Standard");
    m->SetColor(Color(c.r * 0.3f, c.g * 0.3f, c.b * 0.3f));
    m->SetColor("_EmissionColor", Color(c.r * strength, c.g * strength, c.b * strength));
    return m;
}

std::shared_ptr<Material> Glossy(Color c, float gloss) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// A soft streak for the rays: brightest near its root (the bottom), gone at its tip.
std::shared_ptr<Texture2D> RayTexture() {
    constexpr int kW = 32, kH = 128;
    auto t = std::make_shared<Texture2D>(kW, kH);
    t->name = "Lobby Ray";
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kH; ++y) {
        const float along = static_cast<float>(y) / (kH - 1);
        for (int x = 0; x < kW; ++x) {
            const float across = std::abs((static_cast<float>(x) + 0.5f) / kW * 2.f - 1.f);
            const float edge = std::max(0.f, 1.f - across * across);
            // Faded in from the root too, so the twelve roots do not pile up into a blot.
            const float rise = std::min(1.f, along * 4.f);
            const float a = edge * rise * (1.f - along) * (1.f - along);
            t->SetPixel(x, y, Color(1.f, 1.f, 1.f, a));
        }
    }
    t->Apply();
    return t;
}

// A soft disc of light for the floor under the turntable and the chest.
std::shared_ptr<Texture2D> PoolTexture() {
    constexpr int kS = 64;
    auto t = std::make_shared<Texture2D>(kS, kS);
    t->name = "Lobby Light Pool";
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kS; ++y) {
        for (int x = 0; x < kS; ++x) {
            const float dx = (x + 0.5f) / kS * 2.f - 1.f, dy = (y + 0.5f) / kS * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::max(0.f, 1.f - r);
            t->SetPixel(x, y, Color(1.f, 1.f, 1.f, a * a));
        }
    }
    t->Apply();
    return t;
}

std::shared_ptr<Material> Additive(Color c, const std::shared_ptr<Texture2D>& tex) {
    auto m = Material::Create("Particles/Additive");
    m->SetColor(c);
    m->SetMainTexture(tex);
    return m;
}

GameObject* Solid(const char* name, Transform* parent, Vector3 at, Vector3 size, const std::shared_ptr<Material>& m,
                  P type = P::Cube) {
    GameObject* go = Part(type, name, parent, at, size, Vector3::zero, m);
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) r->shadowCastingMode = ShadowCastingMode::On;
    return go;
}

Light* AddLight(const char* name, LightType type, Vector3 at, Vector3 lookAt, Color c, float intensity, float range,
                float angle = 40.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->LookAt(lookAt);
    return go->AddComponent<Light>([&](Light& l) {
        l.type = type;
        l.color = c;
        l.intensity = intensity;
        l.range = range;
        l.spotAngle = angle;
    });
}

// ---- the room ----------------------------------------------------------------------------------

void Room() {
    RenderSettings& rs = RenderSettings::current();
    rs.ambientMode = AmbientMode::Trilight;
    rs.ambientSkyColor = Color(0.16f, 0.17f, 0.32f);
    rs.ambientEquatorColor = Color(0.12f, 0.1f, 0.2f);
    rs.ambientGroundColor = Color(0.05f, 0.04f, 0.07f);
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = Color(0.03f, 0.03f, 0.07f);
    rs.fogStartDistance = 9.f;
    rs.fogEndDistance = 26.f;

    GameObject* room = GameObject::Create("Showroom");
    Transform* r = room->transform();
    GameObject* floor = Part(P::Cube, "Floor", r, {0.f, -0.05f, -2.f}, {30.f, 0.1f, 18.f}, Vector3::zero,
                             Glossy(Color(0.07f, 0.07f, 0.1f), 0.85f));
    floor->AddComponent<BoxCollider>();
    // Floor seams in faint cyan run towards the wall.
    auto seam = Emissive(kCyan, 0.35f);
    for (float x = -6.f; x <= 8.f; x += 2.f) Part(P::Cube, "Floor Seam", r, {x, 0.003f, -2.f}, {0.02f, 0.005f, 16.f}, Vector3::zero, seam);

    auto wall = Glossy(Color(0.1f, 0.09f, 0.15f), 0.3f);
    Solid("Back Wall", r, {0.f, 3.f, -6.f}, {30.f, 6.f, 0.3f}, wall);
    Solid("Left Wall", r, {8.5f, 3.f, -1.f}, {0.3f, 6.f, 12.f}, wall);
    Solid("Right Wall", r, {-7.5f, 3.f, -1.f}, {0.3f, 6.f, 12.f}, wall);
    // Wall panels between pillars, each lit from below by a strip.
    auto panel = Glossy(Color(0.14f, 0.12f, 0.2f), 0.5f);
    auto pillar = Glossy(Color(0.05f, 0.05f, 0.08f), 0.6f);
    const Color strips[] = {kMagenta, kCyan};
    int i = 0;
    for (float x = 6.f; x >= -7.f; x -= 2.6f, ++i) {
        Solid("Wall Panel", r, {x - 1.3f, 2.2f, -5.8f}, {2.3f, 3.6f, 0.08f}, panel);
        Solid("Pillar", r, {x, 2.5f, -5.75f}, {0.28f, 5.f, 0.3f}, pillar);
        Part(P::Cube, "Neon Upright", r, {x, 2.5f, -5.58f}, {0.05f, 4.6f, 0.05f}, Vector3::zero,
             Emissive(strips[i % 2], 2.2f));
    }
    Part(P::Cube, "Neon Skirting", r, {0.f, 0.12f, -5.6f}, {30.f, 0.05f, 0.05f}, Vector3::zero, Emissive(kMagenta, 2.f));
    Part(P::Cube, "Neon Cornice", r, {0.f, 4.35f, -5.6f}, {30.f, 0.06f, 0.06f}, Vector3::zero, Emissive(kCyan, 2.f));
    // The sign over the stage: a bar of gold with two neon frames.
    Transform* sign = GameObject::Create("Sign")->transform();
    sign->SetParent(r, false);
    sign->SetLocalPosition({kVrelSpot.x, 3.55f, -5.5f});
    Part(P::Cube, "Sign Board", sign, Vector3::zero, {3.6f, 0.7f, 0.06f}, Vector3::zero, Glossy(Color(0.05f, 0.04f, 0.08f), 0.6f));
    Part(P::Cube, "Sign Top", sign, {0.f, 0.37f, 0.04f}, {3.7f, 0.04f, 0.04f}, Vector3::zero, Emissive(kGold, 2.5f));
    Part(P::Cube, "Sign Bottom", sign, {0.f, -0.37f, 0.04f}, {3.7f, 0.04f, 0.04f}, Vector3::zero, Emissive(kGold, 2.5f));
    for (float x = -1.3f; x <= 1.31f; x += 0.26f) {
        const float h = 0.18f + 0.16f * std::abs(std::sin(x * 3.1f));
        Part(P::Cube, "Sign Bar", sign, {x, 0.f, 0.05f}, {0.12f, h, 0.03f}, Vector3::zero, Emissive(kMagenta, 2.f));
    }

    // Props: crates with neon edges left and right, a speaker stack.
    auto crate = Glossy(Color(0.16f, 0.13f, 0.2f), 0.4f);
    Solid("Crate", r, {3.2f, 0.45f, -3.6f}, {0.9f, 0.9f, 0.9f}, crate);
    Solid("Crate", r, {2.3f, 0.35f, -3.9f}, {0.7f, 0.7f, 0.7f}, crate);
    Part(P::Cube, "Crate Neon", r, {3.2f, 0.92f, -3.6f}, {0.92f, 0.03f, 0.92f}, Vector3::zero, Emissive(kCyan, 1.6f));
    Solid("Speaker", r, {-6.4f, 0.8f, -4.2f}, {0.9f, 1.6f, 0.8f}, Glossy(Color(0.04f, 0.04f, 0.05f), 0.5f));
    Solid("Speaker Top", r, {-6.4f, 1.95f, -4.2f}, {0.7f, 0.7f, 0.7f}, Glossy(Color(0.04f, 0.04f, 0.05f), 0.5f));
    for (float y : {0.45f, 1.15f, 1.95f}) {
        GameObject* cone = Part(P::Cylinder, "Speaker Cone", r, {-6.4f, y, -3.79f}, {0.45f, 0.02f, 0.45f}, {90.f, 0.f, 0.f},
                                Glossy(Color(0.12f, 0.12f, 0.14f), 0.7f));
        (void)cone;
    }

    // Lights: a cool moon through the roof for shapes and shadows, a warm key on the
    // character, coloured rims behind and a light on the chest.
    Light* moon = AddLight("Moon", LightType::Directional, {0.f, 8.f, 4.f}, {1.f, 0.f, -1.f}, Color(0.45f, 0.5f, 0.9f), 0.35f, 0.f);
    moon->shadows = LightShadows::Hard;
    moon->shadowStrength = 0.7f;
    rs.sun = moon;
    AddLight("Key Light", LightType::Spot, {kVrelSpot.x - 0.6f, 4.2f, 3.2f}, kVrelSpot + Vector3(0.f, 1.f, 0.f),
             Color(1.f, 0.9f, 0.78f), 2.6f, 12.f, 38.f);
    AddLight("Rim Magenta", LightType::Point, {kVrelSpot.x - 1.6f, 2.4f, -1.4f}, kVrelSpot, kMagenta, 2.2f, 5.f);
    AddLight("Rim Cyan", LightType::Point, {kVrelSpot.x + 1.7f, 2.f, -1.2f}, kVrelSpot, kCyan, 2.f, 5.f);
    AddLight("Chest Light", LightType::Spot, {kChestSpot.x, 3.2f, kChestSpot.z + 1.2f}, kChestSpot, Color(1.f, 0.8f, 0.45f),
             2.4f, 7.f, 34.f);
}

// ---- the turntable and the character ----------------------------------------------------------

// The match body in the player's costume, as a remote copy shows it: the first-person parts,
// network and mover are taken off. Its first child keeps the shooter with every gun rig
// (switched off) for the loadout's weapon data.
GameObject* Character(Transform* parent) {
    Costumes::SceneCatalogue();
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName("Lobby Vrel");
    root->transform()->SetParent(parent, false);
    MPPlayerController* player = root->GetComponent<MPPlayerController>();
    AvatarIk* rig = player ? player->avik.get() : nullptr;
    Transform* avatar = player ? player->avatar.get() : nullptr;
    if (Transform* firstPerson = root->transform()->GetChild(0)) {
        firstPerson->gameObject()->SetActive(false);
        // The lobby's rig copy is data only: no camera, ears or look of its own.
        if (Look* look = firstPerson->gameObject()->GetComponentInChildren<Look>(true)) {
            GameObject* lookObject = look->gameObject();
            for (Component* gone : std::initializer_list<Component*>{lookObject->GetComponent<Camera>(),
                                                                     lookObject->GetComponent<AudioListener>(),
                                                                     lookObject->GetComponent<Grabber>(), look}) {
                if (gone) Object::DestroyImmediate(gone);
            }
        }
    }
    if (avatar) avatar->gameObject()->SetActive(true);
    if (rig) {
        const ProgressManager* pm = ProgressManager::Instance();
        const Costume c = pm && pm->myCostume ? *pm->myCostume : Costume{};
        rig->SetMyCostume(c.hatId, c.eyewearId, c.facialHair, c.beardId, c.skinId, c.shirtId, c.pantId, c.shoesId);
        rig->lookAtPos = Vector3(0.2f, 1.5f, 6.f);  // towards the camera
    }
    for (Component* gone : std::initializer_list<Component*>{root->GetComponent<NetworkTransformSync>(),
                                                             root->GetComponent<FirstPersonController>(),
                                                             root->GetComponent<CharacterController>(),
                                                             root->GetComponent<Animator>(), player}) {
        if (gone) Object::DestroyImmediate(gone);
    }
    return root;
}

struct Turntable {
    Transform* vrel;
    GameObject* rig;
};

Turntable BuildTurntable() {
    GameObject* base = GameObject::Create("Turntable");
    Transform* b = base->transform();
    b->SetPosition(kVrelSpot);
    Solid("Plinth", b, {0.f, 0.09f, 0.f}, {2.3f, 0.09f, 2.3f}, Glossy(Color(0.08f, 0.08f, 0.11f), 0.8f), P::Cylinder);
    Part(P::Cylinder, "Plinth Glow", b, {0.f, 0.1f, 0.f}, {2.36f, 0.06f, 2.36f}, Vector3::zero, Emissive(kCyan, 1.8f));
    Part(P::Cylinder, "Plinth Top", b, {0.f, 0.2f, 0.f}, {2.1f, 0.02f, 2.1f}, Vector3::zero, Glossy(Color(0.16f, 0.16f, 0.22f), 0.9f));
    Part(P::Quad, "Light Pool", b, {0.f, 0.215f, 0.f}, {3.2f, 3.2f, 1.f}, {90.f, 0.f, 0.f},
         Additive(Color(0.55f, 0.5f, 0.4f, 0.5f), PoolTexture()));
    // The grip the turntable's ray finds: the character's whole height, not turning.
    GameObject* grip = GameObject::Create("Turntable Grip");
    grip->transform()->SetParent(b, false);
    grip->SetLayer(kVrelLayer);
    grip->AddComponent<BoxCollider>([](BoxCollider& c) {
        c.SetSize({1.4f, 2.1f, 1.4f});
        c.SetCenter({0.f, 1.15f, 0.f});
    });
    GameObject* vrel = GameObject::Create("Vrel");
    vrel->transform()->SetParent(b, false);
    vrel->transform()->SetLocalPosition({0.f, 0.21f, 0.f});
    GameObject* character = Character(vrel->transform());
    return {vrel->transform(), character};
}

// ---- the chest and the rays ---------------------------------------------------------------------

GameObject* Chest() {
    GameObject* chest = GameObject::Create(kChestName);
    Transform* c = chest->transform();
    c->SetPosition(kChestSpot);
    c->SetLocalScale({0.72f, 0.72f, 0.72f});
    c->SetEulerAngles({0.f, 22.f, 0.f});
    chest->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({1.1f, 0.95f, 0.75f});
        b.SetCenter({0.f, 0.47f, 0.f});
    });
    auto wood = Glossy(Color(0.42f, 0.2f, 0.5f), 0.4f);
    auto gold = Glossy(Color(1.f, 0.74f, 0.2f), 0.85f);
    Solid("Chest Body", c, {0.f, 0.28f, 0.f}, {1.f, 0.5f, 0.66f}, wood);
    Solid("Chest Lid", c, {0.f, 0.66f, 0.f}, {1.f, 0.3f, 0.66f}, wood, P::Cube);
    GameObject* dome = Part(P::Cylinder, "Chest Dome", c, {0.f, 0.8f, 0.f}, {0.66f, 0.5f, 0.66f}, {0.f, 0.f, 90.f}, wood);
    dome->transform()->SetLocalScale({0.3f, 0.5f, 0.66f});
    for (float x : {-0.42f, 0.f, 0.42f}) {
        Part(P::Cube, "Chest Band", c, {x, 0.5f, 0.f}, {0.08f, 0.9f, 0.68f}, Vector3::zero, gold);
    }
    Part(P::Cube, "Chest Rim", c, {0.f, 0.52f, 0.f}, {1.04f, 0.06f, 0.7f}, Vector3::zero, gold);
    Part(P::Cube, "Chest Lock", c, {0.f, 0.5f, 0.35f}, {0.16f, 0.2f, 0.04f}, Vector3::zero, Emissive(kGold, 1.5f));
    // A warm glow seeping from under the lid, and a light pool on the floor.
    Part(P::Cube, "Chest Seam", c, {0.f, 0.54f, 0.331f}, {0.9f, 0.02f, 0.01f}, Vector3::zero, Emissive(Color(1.f, 0.85f, 0.4f), 3.f));
    Part(P::Quad, "Chest Pool", c, {0.f, 0.01f, 0.f}, {2.2f, 2.2f, 1.f}, {90.f, 0.f, 0.f},
         Additive(Color(0.6f, 0.42f, 0.12f, 0.5f), PoolTexture()));
    return chest;
}

// A fan of twelve soft streaks behind the character; the menu turns it about its forward
// axis (towards the camera), so it spins in the picture.
Transform* Rays() {
    GameObject* rays = GameObject::Create("Rays");
    Transform* r = rays->transform();
    r->SetPosition({kVrelSpot.x, 1.5f, -3.4f});
    auto tex = RayTexture();
    const Color tints[] = {Color(0.9f, 0.45f, 1.f, 1.f), Color(0.35f, 0.8f, 1.f, 0.9f)};
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        GameObject* arm = GameObject::Create("Ray");
        arm->transform()->SetParent(r, false);
        arm->transform()->SetLocalEulerAngles({0.f, 0.f, 360.f / kRays * static_cast<float>(i)});
        Part(P::Quad, "Ray Streak", arm->transform(), {0.f, 3.6f, 0.f}, {1.5f, 7.2f, 1.f}, Vector3::zero,
             Additive(tints[i % 2], tex));
    }
    return r;
}

// ---- the camera ---------------------------------------------------------------------------------

struct View {
    const char* name;
    Vector3 at;
};
// 0 the lobby (the character right of the panels), 1 close on the character for the
// customisation, 2 the loadout (the character beside the weapon list), 3 the private
// options (a step back), 4 close on the face, 5 the chest (low, so it stands between the
// chest view's title and its prize row; the customisation view keeps the head below the
// ping and region boxes).
constexpr View kViews[kViewpoints] = {
    {"View Main", {0.35f, 1.5f, 6.4f}},    {"View Customise", {-0.3f, 1.45f, 3.8f}},
    {"View Loadout", {1.9f, 1.45f, 6.8f}},  {"View Private", {0.2f, 1.7f, 7.6f}},
    {"View Face", {-0.7f, 1.85f, 2.2f}},   {"View Chest", {-2.45f, 0.5f, 3.9f}},
};

}  // namespace

Stage BuildStage() {
    Room();
    Stage s;
    const Turntable t = BuildTurntable();
    s.vrel = t.vrel;
    s.rig = t.rig;
    s.chest = Chest();
    s.rays = Rays();

    GameObject* views = GameObject::Create("Viewpoints");
    for (const View& v : kViews) {
        GameObject* p = GameObject::Create(v.name);
        p->transform()->SetParent(views->transform(), false);
        p->transform()->SetPosition(v.at);
        s.viewpoints.push_back(p->transform());
    }
    GameObject* rig = GameObject::Create("Menu Camera");
    rig->transform()->SetPosition(kViews[0].at);
    rig->transform()->SetEulerAngles({kCameraPitch, 180.f, 0.f});
    GameObject* sway = GameObject::Create("Camera Sway");
    sway->transform()->SetParent(rig->transform(), false);
    sway->SetTag("MainCamera");
    sway->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 42.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 60.f;
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(0.02f, 0.02f, 0.05f);
    });
    sway->AddComponent<AudioListener>();
    s.camera = rig->transform();
    return s;
}

}  // namespace LobbyScene
