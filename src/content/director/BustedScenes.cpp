#include "content/director/BustedScenes.h"

// Sections: the police saloon; the arrest; the station; the in-car overlay; Build.

#include <memory>

#include "content/hud/HudKit.h"
#include "content/player/PlayerContent.h"
#include "content/population/Hostiles.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/Saloon.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/WorldAnchors.h"
#include "director/GameManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace BustedScenes {
namespace {

using P = PrimitiveType;

constexpr Color kPoliceBlack{0.06f, 0.07f, 0.09f, 1.f};
constexpr Color kPoliceWhite{0.93f, 0.94f, 0.95f, 1.f};
constexpr Color kLightRed{1.f, 0.12f, 0.1f, 1.f};
constexpr Color kLightBlue{0.12f, 0.35f, 1.f, 1.f};
constexpr float kFeet = -PlayerContent::kBodyAboveFeet + GameManager::kBustedSceneDrop;  // scene origin above the feet

GameObject* Child(Transform* parent, const char* name, Vector3 pos, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0.f, yaw, 0.f});
    return go;
}

// A camera of the scenery, with the ears the hidden body leaves behind.
Camera* SceneCamera(Transform* parent, Vector3 pos, Vector3 lookAt, float fov) {
    GameObject* cam = Child(parent, "Scene Camera", pos, 0.f);
    cam->transform()->SetLocalRotation(Quaternion::LookRotation(lookAt - pos));
    cam->AddComponent<Camera>([fov](Camera& c) {
        c.fieldOfView = fov;
        c.farClipPlane = 1200.f;
        c.clearFlags = CameraClearFlags::Skybox;
        c.depth = 2.f;
    });
    cam->AddComponent<AudioListener>();
    return cam->GetComponent<Camera>();
}

// Turns a posed figure so it faces `at` (both in the parent's space).
void Face(GameObject* who, Vector3 at) {
    Vector3 d = at - who->transform()->localPosition();
    d.y = 0.f;
    who->transform()->SetLocalRotation(Quaternion::LookRotation(d));
}

}  // namespace

// ---- the police saloon ------------------------------------------------------------------------

GameObject* PoliceSaloon(Transform* parent) {
    GameObject* car = GameObject::Create("Police Saloon");
    car->transform()->SetParent(parent, false);
    const Saloon::Variant& v = Saloon::SaloonVariant();
    const float mount = Saloon::SpawnHeight(v.tuning) - v.tuning.suspensionDistance * 0.5f;
    GameObject* shell = Child(car->transform(), "Body", {0.f, mount, 0.f}, 0.f);
    v.body(shell->transform(), v.tuning);
    // The saloon's red becomes the force's black, with white doors and roof.
    auto black = WeaponParts::Paint(kPoliceBlack);
    auto white = WeaponParts::Paint(kPoliceWhite);
    const Color red = Color(0.72f, 0.12f, 0.1f);
    for (MeshRenderer* r : shell->GetComponentsInChildren<MeshRenderer>(true)) {
        const std::shared_ptr<Material> m = r->sharedMaterial();
        if (!m || Vector3::Distance({m->color().r, m->color().g, m->color().b}, {red.r, red.g, red.b}) > 0.01f) continue;
        const std::string& name = r->gameObject()->name();
        r->SetSharedMaterial(name == "Shoulder" || name == "Roof" ? white : black);
    }
    Transform* body = shell->transform();
    // The light bar across the roof, red on the left and blue on the right.
    CarParts::Piece(P::Cube, "Light Bar", body, {0.f, 0.89f, -0.2f}, {1.1f, 0.08f, 0.26f}, {}, WeaponParts::Paint(CarParts::kTrim));
    CarParts::Piece(P::Cube, "Light Red", body, {-0.3f, 0.95f, -0.2f}, {0.42f, 0.08f, 0.22f}, {},
                    WeaponParts::Paint(kLightRed), false);
    CarParts::Piece(P::Cube, "Light Blue", body, {0.3f, 0.95f, -0.2f}, {0.42f, 0.08f, 0.22f}, {},
                    WeaponParts::Paint(kLightBlue), false);
    // A push bar on the nose and still wheels.
    CarParts::Piece(P::Cube, "Push Bar", body, {0.f, 0.02f, 2.32f}, {1.2f, 0.3f, 0.06f}, {}, black);
    const Saloon::Tuning& t = v.tuning;
    for (float side : {-1.f, 1.f}) {
        for (float z : {t.frontAxle, t.rearAxle}) {
            CarParts::Piece(P::Cylinder, "Tyre", car->transform(), {side * t.track, t.tireRadius, z},
                            {t.tireRadius * 2.f, t.tireWidth * 0.5f, t.tireRadius * 2.f}, {0.f, 0.f, 90.f},
                            WeaponParts::Paint(CarParts::kRubber));
            CarParts::Piece(P::Cylinder, "Hub", car->transform(), {side * (t.track + 0.06f), t.tireRadius, z},
                            {t.rimRadius * 2.f, 0.02f, t.rimRadius * 2.f}, {0.f, 0.f, 90.f}, CarParts::RimPaint(), false);
        }
    }
    return car;
}

namespace {

// ---- the arrest -------------------------------------------------------------------------------

// The hero stands cuffed in the middle, four officers aim at him from a close ring and their
// car waits behind, doors facing the camera; local +z is the way the player faced.
void ArrestScene(Transform* scene) {
    const Vector3 hero(0.f, kFeet, 0.f);
    GameObject* standIn = PlayerContent::Humanoid("Busted Hero", PlayerContent::MakeSkins().material);
    standIn->transform()->SetParent(scene, false);
    standIn->transform()->SetLocalPosition(hero);
    const Vector3 ring[] = {{-2.6f, kFeet, 2.4f}, {2.8f, kFeet, 2.f}, {-3.f, kFeet, -1.6f}, {3.2f, kFeet, -2.2f}};
    int k = 0;
    for (Vector3 at : ring) {
        GameObject* cop = Hostiles::PosedOfficer(k % 3 == 2 ? "Officer (Rest)" : "Officer", k % 3 != 2);
        ++k;
        cop->transform()->SetParent(scene, false);
        cop->transform()->SetLocalPosition(at);
        Face(cop, hero);
    }
    GameObject* car = PoliceSaloon(scene);
    car->transform()->SetLocalPosition({1.5f, kFeet, -7.f});
    car->transform()->SetLocalEulerAngles({0.f, 70.f, 0.f});
    SceneCamera(scene, {-5.5f, kFeet + 3.2f, 7.5f}, {0.3f, kFeet + 0.9f, -0.8f}, 50.f);
}

// ---- the station ------------------------------------------------------------------------------

// The station's front door on the car-park side: steps, a framed pair of glass doors under a
// canopy, the blue "POLICE" fascia and a lamp each side. The wall stands kWallZ behind the
// exit, facing the scene's +z.
constexpr float kWallZ = -2.f;
constexpr Color kStationBlue{0.15f, 0.35f, 0.85f, 1.f};

// Returns the sign's world-space canvas, which the scene's own camera must be told to draw.
Canvas* StationFront(Transform* scene, float ground) {
    Transform* front = Child(scene, "Station Front", {0.f, ground, kWallZ}, 0.f)->transform();
    auto stone = WeaponParts::Paint(Color(0.72f, 0.72f, 0.74f));
    auto frame = WeaponParts::Paint(Color(0.2f, 0.22f, 0.26f));
    auto glass = WeaponParts::Paint(Color(0.1f, 0.16f, 0.24f));
    auto blue = WeaponParts::Paint(kStationBlue);
    auto white = WeaponParts::Paint(kPoliceWhite);
    CarParts::Piece(P::Cube, "Steps", front, {0.f, 0.08f, 0.75f}, {4.2f, 0.16f, 1.5f}, {}, stone);
    CarParts::Piece(P::Cube, "Door Frame", front, {0.f, 1.35f, 0.05f}, {2.7f, 2.7f, 0.1f}, {}, frame);
    for (float x : {-0.62f, 0.62f}) {
        CarParts::Piece(P::Cube, "Door Glass", front, {x, 1.3f, 0.11f}, {1.1f, 2.3f, 0.03f}, {}, glass, false);
        CarParts::Piece(P::Cube, "Door Handle", front, {x * 0.2f, 1.2f, 0.14f}, {0.05f, 0.5f, 0.04f}, {}, white, false);
    }
    CarParts::Piece(P::Cube, "Canopy", front, {0.f, 2.85f, 0.7f}, {4.6f, 0.2f, 1.4f}, {}, white);
    // The fascia sits on the wall above the canopy; its letters are a world-space label.
    CarParts::Piece(P::Cube, "Sign Plate", front, {0.f, 3.65f, 0.06f}, {4.8f, 1.f, 0.12f}, {}, blue, false);
    // Turned to face out of the wall: a canvas reads from behind its forward axis.
    GameObject* sign = Child(front, "Sign", {0.f, 3.65f, 0.13f}, 180.f);
    sign->AddComponent<Canvas>([](Canvas& c) { c.renderMode = Canvas::RenderMode::WorldSpace; });
    sign->GetComponent<Canvas>()->rectTransform()->SetSizeDelta({460.f, 90.f});
    sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    HudKit::Label(sign, "Letters", "POLICE", 72, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {460.f, 90.f},
                  true, Color::white);
    for (float x : {-1.75f, 1.75f}) {
        CarParts::Piece(P::Cube, "Lamp", front, {x, 2.1f, 0.12f}, {0.28f, 0.4f, 0.2f}, {}, blue, false);
    }
    return sign->GetComponent<Canvas>();
}

// Outside the small-town station: the hero walks free at the door, a car parked at the kerb.
// The scene stands at the exit, a body's centre above the pavement.
void StationScene(Transform* scene, const Transform* exit) {
    if (exit) {
        scene->SetPositionAndRotation(exit->position(), exit->rotation());
    }
    constexpr float kGround = -PlayerContent::kBodyAboveFeet;
    Canvas* sign = StationFront(scene, kGround);
    GameObject* standIn = PlayerContent::Humanoid("Released Hero", PlayerContent::MakeSkins().material);
    standIn->transform()->SetParent(scene, false);
    standIn->transform()->SetLocalPosition({0.f, kGround, 0.f});
    GameObject* guard = Hostiles::PosedOfficer("Desk Officer", false);
    guard->transform()->SetParent(scene, false);
    guard->transform()->SetLocalPosition({-1.4f, kGround, -1.f});
    Face(guard, {0.f, kGround, 0.f});
    GameObject* car = PoliceSaloon(scene);
    car->transform()->SetLocalPosition({-5.5f, kGround, 3.5f});
    car->transform()->SetLocalEulerAngles({0.f, 100.f, 0.f});
    // From the car park: the door, its sign, the hero and the parked car in one frame.
    Camera* view = SceneCamera(scene, {3.f, kGround + 2.f, 11.f}, {-1.2f, kGround + 1.9f, -1.f}, 55.f);
    if (sign) sign->worldCamera = view;
}

// ---- the in-car overlay -----------------------------------------------------------------------

GameObject* InCarOverlay() {
    using namespace HudKit;
    using DC = DefaultControls;
    GameObject* canvas = DC::CreateCanvas(kInCarCanvasName, {1280.f, 720.f});
    canvas->GetComponent<Canvas>()->sortingOrder = 20;
    canvas->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* dim = DC::CreateImage(canvas, "Dim", Color(0.02f, 0.03f, 0.1f, 0.35f));
    dim->SetRaycastTarget(false);
    DC::Fill(dim->gameObject());
    // The siren's colours along the top and bottom edges.
    Picture(canvas, "Red Glow", SpriteFactory::Get().SoftGlow(256), Color(1.f, 0.1f, 0.1f, 0.55f), kTopLeft, kCentre,
            {}, {900.f, 260.f});
    Picture(canvas, "Blue Glow", SpriteFactory::Get().SoftGlow(256), Color(0.1f, 0.3f, 1.f, 0.55f), kTopRight,
            kCentre, {}, {900.f, 260.f});
    Picture(canvas, "Band", SpriteFactory::Get().SoftGlow(256), Color(0.f, 0.f, 0.f, 0.7f), kCentre, kCentre, {},
            {1280.f, 170.f});
    Text* title = Label(canvas, "Title", kInCarTitle, 84, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, 10.f},
                        {1000.f, 110.f}, true, Color(0.45f, 0.7f, 1.f, 1.f));
    title->gameObject()->AddComponent<Outline>([](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, 0.8f);
        o.effectDistance = {3.f, 3.f};
    });
    Label(canvas, "Line", "Step out of the vehicle!", 24, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, -58.f},
          {800.f, 32.f}, true, kSoftWhite);
    canvas->SetActive(false);
    return canvas;
}

}  // namespace

// ---- Build ------------------------------------------------------------------------------------

void Build(GameManager& gm) {
    Transform* exit = WorldAnchors::Find("Player Busted Pos");
    Transform* arrest = WorldAnchors::Find("Busted Scene 1");
    Transform* station = WorldAnchors::Find("Busted Scene 2");
    if (arrest) ArrestScene(arrest);
    if (station) StationScene(station, exit);
    gm.playerBustedPos = exit;
    if (arrest) gm.bustedScene1 = arrest->gameObject();
    if (station) gm.bustedScene2 = station->gameObject();
    gm.InCarBCanvas = InCarOverlay();
}

}  // namespace BustedScenes
