/*
 * Assembles a showroom as one hierarchy under a single hall transform and hands its key objects to
 * a CarDealer component. Build runs the steps in order: the hall's shell and fittings, the
 * salesman, the car's stage point, the trigger zone, the camera, then the dealer and its offer
 * panel. Positions are in the hall's local frame, where +z is the open front, and Build alone
 * places that frame in the world. The salesman, the camera and the panel start inactive, and the
 * dealer receives pointers to them. The panel's buttons call back into the dealer, so the dealer
 * has to exist first.
 */
#include "content/world/CarDealerStage.h"

// Sections: the hall; the salesman; the offer panel; Build.

#include <string>
#include <utility>
#include <vector>

#include "content/hud/HudKit.h"
#include "content/player/PlayerContent.h"
#include "content/sound/SoundLibrary.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/VenueKit.h"
#include "content/world/WorldLayout.h"
#include "director/CarDealer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"

namespace CarDealerStage {
namespace {

using namespace VenueKit;
using DC = DefaultControls;

// The hall's floor centre; its open front faces south onto the street.
constexpr Vector3 kHallCentre{350.f, WorldLayout::kKerb, -351.f};
// Half extents give a hall 28 wide and 20 deep with a door opening of 9. Around kHallCentre that
// covers x 336 to 364 and z -361 to -341, inside the lot CityDistricts reserves (x 330 to 370, z
// -366 to -336). Growing or moving the hall means checking that rectangle too, or district
// buildings can overlap it.
constexpr float kHalfW = 14.f, kHalfD = 10.f, kHeight = 5.5f, kDoorHalf = 4.5f;
constexpr Color kWhiteWall{0.92f, 0.93f, 0.95f, 1.f};
constexpr Color kGlass{0.35f, 0.55f, 0.7f, 0.35f};
constexpr Color kBlue{0.1f, 0.35f, 0.8f, 1.f};

// ---- the hall -----------------------------------------------------------------------------------

// A polished stone floor: light and slightly darker tiles with a sheen.
std::shared_ptr<Material> Polished(Color c) {
    // Materials are cached for the life of the program and matched on exact r, g and b; alpha is
    // ignored. The 140 floor tiles therefore share two materials, and a change to a returned
    // material shows on every tile of that colour.
    static std::vector<std::pair<Color, std::shared_ptr<Material>>> made;
    for (const auto& [colour, m] : made) {
        if (colour.r == c.r && colour.g == c.g && colour.b == c.b) return m;
    }
    auto m = Material::Create("Mobile/Bumped Specular");
    m->SetColor(c);
    m->SetFloat("_Shininess", 0.7f);
    made.emplace_back(c, m);
    return m;
}

// See-through glass for the shop front.
std::shared_ptr<Material> Glass() {
    // Built on the first call and shared by both panes of the front.
    static const std::shared_ptr<Material> glass = [] {
        auto m = Material::Create("Legacy Shaders/Transparent/Diffuse");
        m->SetColor(kGlass);
        return m;
    }();
    return glass;
}

// Lays 14 by 10 tiles, the first centred at x = -14 + 2 * 0.5 = -13 and the last at 13. The counts
// are truncated to whole numbers, so a hall size that is not a multiple of kTile would leave a
// bare strip at the far edge. Each tile is 0.03 short of its cell, which lets the darker slab show
// through as joints.
void Tiles(Transform* hall) {
    constexpr float kTile = 2.f;
    for (int i = 0; i < static_cast<int>(2 * kHalfW / kTile); ++i) {
        for (int j = 0; j < static_cast<int>(2 * kHalfD / kTile); ++j) {
            const float x = -kHalfW + kTile * (static_cast<float>(i) + 0.5f);
            const float z = -kHalfD + kTile * (static_cast<float>(j) + 0.5f);
            const Color c = (i + j) % 2 ? Color(0.78f, 0.79f, 0.82f) : Color(0.9f, 0.9f, 0.92f);
            Trim(hall, "Tile", {x, 0.085f, z}, {kTile - 0.03f, 0.01f, kTile - 0.03f}, Polished(c));
        }
    }
}

// A framed poster on a side wall, facing into the hall.
void Poster(Transform* hall, float x, float z, float yaw, const char* title, const char* line, Color colour) {
    // The yaw turns the group's +z into the hall: 90 on the -x wall, -90 on the +x wall. The
    // layers below step forward along that axis, from the frame at -0.02 to the lettering at 0.03,
    // so no two faces share a plane and flicker.
    Transform* p = Group(hall, "Poster", {x, 2.6f, z}, yaw);
    Trim(p, "Frame", {0.f, 0.f, -0.02f}, {2.6f, 1.8f, 0.03f}, Paint(Color(0.12f, 0.12f, 0.14f)));
    Trim(p, "Print", {0.f, 0.f, 0.f}, {2.4f, 1.6f, 0.02f}, Paint(colour));
    Trim(p, "Band", {0.f, -0.45f, 0.015f}, {2.4f, 0.45f, 0.01f}, Paint(Color(0.05f, 0.06f, 0.1f)));
    Sign(p, "Title", title, {0.f, 0.25f, 0.03f}, 2.3f, 0.6f, 30, Color::white);
    Sign(p, "Line", line, {0.f, -0.45f, 0.03f}, 2.3f, 0.4f, 16, Color(1.f, 0.85f, 0.3f));
}

void Hall(Transform* hall) {
    // The slab's top is at 0.04 + 0.08 / 2 = 0.08. The tiles and the salesman's feet are set from
    // that height, so they have to move with it.
    Solid(hall, "Floor", {0.f, 0.04f, 0.f}, {2 * kHalfW, 0.08f, 2 * kHalfD}, Paint(Color(0.46f, 0.47f, 0.5f)));
    Tiles(hall);
    // A grey dado along the walls and light ceiling panels.
    Trim(hall, "Back Dado", {0.f, 0.6f, -kHalfD + 0.17f}, {2 * kHalfW - 0.4f, 1.2f, 0.03f}, Paint(Color(0.3f, 0.32f, 0.36f)));
    // Walls are 0.3 thick and centred on the hall's edge, so their inner face is 0.15 in. A 0.03
    // panel centred 0.17 in has its back at 0.155, just clear of the wall.
    for (float x : {-kHalfW + 0.17f, kHalfW - 0.17f}) {
        Trim(hall, "Side Dado", {x, 0.6f, 0.f}, {0.03f, 1.2f, 2 * kHalfD - 0.4f}, Paint(Color(0.3f, 0.32f, 0.36f)));
    }
    Trim(hall, "Ceiling", {0.f, kHeight - 0.02f, 0.f}, {2 * kHalfW - 0.4f, 0.04f, 2 * kHalfD - 0.4f}, Paint(Color(0.85f, 0.86f, 0.88f)));
    Poster(hall, -kHalfW + 0.2f, -3.f, 90.f, "NEW ARRIVALS", "SPORTS - SUV - CLASSIC", Color(0.75f, 0.15f, 0.12f));
    Poster(hall, -kHalfW + 0.2f, 4.f, 90.f, "TOP CASH", "FOR YOUR CAR TODAY", kBlue);
    Poster(hall, kHalfW - 0.2f, -3.f, -90.f, "0% FINANCE", "ASK OUR TEAM", Color(0.1f, 0.55f, 0.35f));
    Poster(hall, kHalfW - 0.2f, 4.f, -90.f, "WEEKEND DEALS", "OPEN 7 DAYS", Color(0.85f, 0.5f, 0.1f));
    Solid(hall, "Back Wall", {0.f, kHeight / 2, -kHalfD}, {2 * kHalfW, kHeight, 0.3f}, Paint(kWhiteWall));
    for (float x : {-kHalfW, kHalfW}) {
        Solid(hall, "Side Wall", {x, kHeight / 2, 0.f}, {0.3f, kHeight, 2 * kHalfD}, Paint(kWhiteWall));
    }
    Solid(hall, "Roof", {0.f, kHeight + 0.15f, 0.f}, {2 * kHalfW + 0.6f, 0.3f, 2 * kHalfD + 0.6f}, Paint(Color(0.3f, 0.32f, 0.35f)));
    // The glass front either side of the drive-in door, and the fascia over it.
    const float pane = kHalfW - kDoorHalf;
    // Mirrors each front piece about the door. A pane is 14 - 4.5 = 9.5 wide and centred at 9.25,
    // so it runs from the door's edge to the side wall.
    for (float s : {-1.f, 1.f}) {
        Solid(hall, "Glass Front", {s * (kDoorHalf + pane / 2), kHeight / 2, kHalfD}, {pane, kHeight, 0.1f}, Glass());
        // With a 9.5 pane, m takes 1, 3.4, 5.8 and 8.2, giving four bars a side at x = 5.7 to
        // 12.9. They are deeper than the glass, so they stand out on both faces.
        for (float m = 1.f; m < pane; m += 2.4f) {
            Trim(hall, "Mullion", {s * (kDoorHalf + m + 0.2f), kHeight / 2, kHalfD}, {0.08f, kHeight, 0.14f},
                 Paint(Color(0.2f, 0.2f, 0.22f)));
        }
        Solid(hall, "Pillar", {s * kDoorHalf, kHeight / 2, kHalfD}, {0.3f, kHeight, 0.3f}, Paint(Color(0.2f, 0.2f, 0.22f)));
    }
    // Hangs from 5.5 down to 4.3, which is the headroom left for a car in the doorway.
    Solid(hall, "Fascia", {0.f, kHeight - 0.6f, kHalfD}, {2 * kDoorHalf, 1.2f, 0.3f}, Paint(kBlue));
    Transform* front = Group(hall, "Front", {0.f, kHeight - 0.6f, kHalfD + 0.17f}, 0.f);
    Sign(front, "Name", "MOTOR CITY CARS", {}, 8.5f, 1.f, 68, Color::white);
    Transform* back = Group(hall, "Slogan", {0.f, 4.1f, -kHalfD + 0.17f}, 0.f);
    Sign(back, "Letters", "WE BUY ANY CAR", {}, 10.f, 1.f, 72, kBlue);
    // The stage: a raised turntable disc with a light ring.
    GameObject* disc = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Turntable");
    disc->transform()->SetParent(hall, false);
    disc->transform()->SetLocalPosition({0.f, 0.1f, -3.f});
    disc->transform()->SetLocalScale({7.f, 0.06f, 7.f});
    disc->GetComponent<MeshRenderer>()->SetSharedMaterial(Paint(Color(0.2f, 0.21f, 0.24f)));
    GameObject* ring = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Light Ring");
    ring->transform()->SetParent(hall, false);
    // The ring is 0.4 wider than the disc and its top lies a little lower, so only a glowing rim
    // shows around the turntable.
    ring->transform()->SetLocalPosition({0.f, 0.09f, -3.f});
    ring->transform()->SetLocalScale({7.4f, 0.05f, 7.4f});
    ring->GetComponent<MeshRenderer>()->SetSharedMaterial(WeaponParts::Glow(Color(0.3f, 0.6f, 1.f, 0.8f)));
    for (float x : {-6.f, 6.f}) {
        GameObject* lamp = GameObject::Create("Hall Light");
        lamp->transform()->SetParent(hall, false);
        lamp->transform()->SetLocalPosition({x, kHeight - 0.5f, -1.f});
        lamp->AddComponent<Light>([](Light& l) {
            l.type = LightType::Point;
            l.color = Color(1.f, 0.97f, 0.9f);
            l.intensity = 1.1f;
            l.range = 14.f;
        });
    }
    // Spot lights on a rail over the turntable, aimed at its centre.
    Trim(hall, "Spot Rail", {0.f, kHeight - 0.35f, -3.f}, {8.f, 0.12f, 0.12f}, Paint(Color(0.15f, 0.15f, 0.17f)));
    for (float x : {-3.f, 0.f, 3.f}) {
        const Vector3 at(x, kHeight - 0.55f, -3.f);
        Trim(hall, "Spot Can", at, {0.3f, 0.35f, 0.3f}, Paint(Color(0.1f, 0.1f, 0.12f)));
        Trim(hall, "Spot Lens", at + Vector3(0.f, -0.19f, 0.f), {0.24f, 0.02f, 0.24f}, WeaponParts::Glow(Color(1.f, 0.95f, 0.85f, 1.f)));
        GameObject* spot = GameObject::Create("Turntable Spot");
        spot->transform()->SetParent(hall, false);
        spot->transform()->SetLocalPosition(at + Vector3(0.f, -0.3f, 0.f));
        // LookAt takes a world point, while the turntable's centre is known in the hall's frame,
        // hence TransformPoint. The light sits below the can and lens, so neither is between it
        // and the car.
        spot->transform()->LookAt(hall->TransformPoint({0.f, 0.1f, -3.f}));
        spot->AddComponent<Light>([](Light& l) {
            l.type = LightType::Spot;
            l.color = Color(1.f, 0.96f, 0.88f);
            l.intensity = 2.2f;
            l.range = 9.f;
            l.spotAngle = 50.f;
        });
    }
    // A desk for the salesman.
    Solid(hall, "Desk", {-9.f, 0.5f, -5.f}, {2.4f, 1.f, 1.f}, Paint(Color(0.9f, 0.9f, 0.9f)));
}

// ---- the salesman -------------------------------------------------------------------------------

GameObject* Salesman(Transform* hall) {
    GameObject* man = PlayerContent::Humanoid("Salesman", PlayerContent::MakeSkins().material);
    man->transform()->SetParent(hall, false);
    man->transform()->SetLocalPosition({-4.2f, 0.08f, -0.5f});
    // Turns him to the turntable: from (-4.2, -0.5) to its centre at (0, -3) the direction is
    // about (0.86, -0.51), which is a yaw of 120.
    man->transform()->SetLocalEulerAngles({0.f, 120.f, 0.f});
    // His own voice: the pitch, not the line, tells him from the sound bank's.
    man->AddComponent<AudioSource>([](AudioSource& s) {
        s.clip = SoundLibrary::Get("salesman");
        s.playOnAwake = false;
        s.spatialBlend = 0.6f;
        s.pitch = 0.92f;
    });
    man->SetActive(false);
    return man;
}

// ---- the offer panel ----------------------------------------------------------------------------

struct Panel {
    // Both pointers are null when there is no HUD to hang the panel on.
    GameObject* root;
    Text* offer;
};

// Builds the panel on the HUD's own object and wires both buttons to the dealer. Without a HUD it
// returns nulls, and the rest of the showroom is still built.
Panel OfferPanel(UIManager* hud, CarDealer* dealer) {
    GameObject* canvas = hud ? hud->gameObject() : nullptr;
    if (!canvas) return {nullptr, nullptr};
    Image* panel = DC::CreatePanel(canvas, "Car Offer", Color(0.03f, 0.05f, 0.1f, 0.82f), 18.f);
    DC::Place(panel->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 40.f}, {560.f, 190.f});
    HudKit::Label(panel->gameObject(), "Title", "THE DEALER'S OFFER", 20, TextAnchor::MiddleCenter, {0.5f, 1.f},
                  {0.5f, 1.f}, {0.f, -14.f}, {520.f, 30.f}, true, Color(0.7f, 0.8f, 1.f));
    Text* offer = HudKit::Label(panel->gameObject(), "Offer", "SELL FOR: 0 $", 40, TextAnchor::MiddleCenter,
                                {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -50.f}, {520.f, 56.f}, true, HudKit::kGold);
    struct Choice {
        const char* name, *label;
        float x;
        Color colour;
        bool accept;
    };
    // Buttons 220 wide at -130 and 130 leave a gap of 40 between them and 40 to each side of the
    // 560 panel.
    const Choice choices[] = {{"Sell", "SELL", -130.f, Color(0.18f, 0.65f, 0.3f, 1.f), true},
                              {"Keep", "NO THANKS", 130.f, Color(0.7f, 0.2f, 0.18f, 1.f), false}};
    for (const Choice& c : choices) {
        Button* b = DC::CreateButton(panel->gameObject(), c.name, c.label, c.colour, 14.f);
        DC::Place(b->gameObject(), {0.5f, 0.f}, {0.5f, 0.f}, {c.x, 20.f}, {220.f, 62.f});
        const bool accept = c.accept;
        // The handler outlives this function, so it holds its own copy of the flag and a Ref to
        // the dealer rather than anything from the local array. The Ref is tested at each click,
        // and a null one makes the click do nothing.
        b->onClick.AddListener([d = Ref<CarDealer>(dealer), accept] {
            if (CarDealer* x = d.get()) x->CompleteDeal(accept);
        });
    }
    panel->gameObject()->SetActive(false);
    return {panel->gameObject(), offer};
}

}  // namespace

// ---- Build ---------------------------------------------------------------------------------------

CarDealer* Build(UIManager* hud) {
    // The half turn points local +z south and mirrors x as well: the desk at local x -9 stands at
    // world x 359.
    Transform* hall = Group(nullptr, "Car Dealer", kHallCentre, 180.f);
    Hall(hall);
    GameObject* salesman = Salesman(hall);
    GameObject* stage = GameObject::Create("Car Stage");
    stage->transform()->SetParent(hall, false);
    // An empty marker above the turntable's centre; the dealer gets its transform as carStage. Its
    // x and z have to follow the disc, the ring and the spot lights if the turntable moves.
    stage->transform()->SetLocalPosition({0.f, 0.75f, -3.f});
    stage->transform()->SetLocalEulerAngles({0.f, 145.f, 0.f});
    // The zone a driven car enters by the door.
    GameObject* zone = GameObject::Create("Dealer Zone");
    zone->transform()->SetParent(hall, false);
    zone->transform()->SetLocalPosition({0.f, 1.2f, kHalfD - 2.5f});
    zone->AddComponent<BoxCollider>([](BoxCollider& b) {
        // The box is 8 wide, 0.5 short of the opening on each side, and spans z 6 to 9, so a car
        // has to come at least 1 past the front line to touch it. As a trigger it does not block
        // the car.
        b.SetSize({2 * kDoorHalf - 1.f, 2.4f, 3.f});
        b.SetIsTrigger(true);
    });
    // The hall's camera: from the door's side, the stage with the car and the salesman.
    GameObject* view = GameObject::Create("Showroom Camera");
    view->transform()->SetParent(hall, false);
    view->transform()->SetLocalPosition({7.5f, 2.6f, 6.5f});
    view->transform()->LookAt(hall->TransformPoint({-1.5f, -0.2f, -2.5f}));
    view->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 55.f;
        c.farClipPlane = 400.f;
        // Cameras with a higher depth draw later, so this view covers those with a lower one while
        // it is active.
        c.depth = 5.f;
    });
    // Sits on the camera's object, so it goes on and off with the view.
    view->AddComponent<AudioListener>();
    // The main view while it is on (the on-foot camera is off with the player's body): the
    // hall's world-space signs and posters are drawn for the main camera.
    view->SetTag("MainCamera");
    view->SetActive(false);
    // Added to the zone's object so that it shares it with the trigger collider. The callback
    // captures locals of Build by reference, so it must run before Build returns.
    CarDealer* dealer = zone->AddComponent<CarDealer>([&](CarDealer& d) {
        d.carStage = stage->transform();
        d.salesman = salesman;
        d.showroomView = view;
    });
    const Panel panel = OfferPanel(hud, dealer);
    // Filled in after the component exists, because the panel's buttons needed the dealer first.
    // Both fields are null when hud is null, so code using them has to allow for that.
    dealer->sellUi = panel.root;
    dealer->offerText = panel.offer;
    return dealer;
}

}  // namespace CarDealerStage
