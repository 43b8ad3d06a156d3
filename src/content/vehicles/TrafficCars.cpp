#include "content/vehicles/TrafficCars.h"

// Sections: the shapes, the body builder, fitting, templates.

#include <array>
#include <string>

#include "content/sound/SoundLibrary.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/Fleet.h"
#include "content/weapons/WeaponParts.h"
#include "director/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "population/FollowAI.h"
#include "vehicles/LightController.h"
#include "vehicles/VehicleParent.h"

namespace TrafficCars {
namespace {

using P = PrimitiveType;
using CarParts::Piece;

// ---- the shapes ---------------------------------------------------------------------------
// Every body is laid from the same few boxes: a lower body (sill between the arches,
// shoulders and fenders clearing the tyres), a glass house with a roof on pillars, and for
// the load carriers a cargo box or an open bed behind the cab. Metres, root space (the root
// sits at the suspension mounts, the road about 0.52 m below).

struct Shape {
    const char* name;
    float halfLength, width;         // of the lower body
    float shoulder;                  // top of the lower body above the root
    float houseFront, houseBack;     // z of the glass house's ends
    float houseHeight;               // glass and roof above the shoulder
    float rake;                      // windscreen lean, degrees
    enum Load { None, Box, Bed } load = None;
    float loadFront = 0.f;           // z where the box or bed starts (behind the cab)
    float loadHeight = 0.f;          // box top above the shoulder
    std::array<Color, 2> paints;
    float mass, frontAxle, rearAxle, power;
};

const Shape kShapes[] = {
    {"Hatchback", 1.95f, 1.7f, 0.36f, 0.75f, -1.8f, 0.52f, 40.f, Shape::None, 0.f, 0.f,
     {Color(0.2f, 0.42f, 0.62f), Color(0.86f, 0.84f, 0.78f)}, 1050.f, 1.25f, -1.25f, 0.18f},
    {"Estate", 2.3f, 1.78f, 0.38f, 0.8f, -2.15f, 0.5f, 36.f, Shape::None, 0.f, 0.f,
     {Color(0.33f, 0.35f, 0.3f), Color(0.55f, 0.12f, 0.14f)}, 1350.f, 1.45f, -1.4f, 0.2f},
    {"City Van", 2.35f, 1.86f, 0.4f, 1.45f, -2.3f, 1.05f, 28.f, Shape::None, 0.f, 0.f,
     {Color(0.93f, 0.93f, 0.9f), Color(0.72f, 0.6f, 0.18f)}, 1700.f, 1.55f, -1.45f, 0.2f},
    {"Pickup", 2.5f, 1.86f, 0.46f, 1.15f, -0.15f, 0.56f, 32.f, Shape::Bed, -0.2f, 0.34f,
     {Color(0.5f, 0.18f, 0.12f), Color(0.18f, 0.26f, 0.2f)}, 1800.f, 1.6f, -1.55f, 0.22f},
    {"Minibus", 2.6f, 1.9f, 0.42f, 2.05f, -2.55f, 1.1f, 18.f, Shape::None, 0.f, 0.f,
     {Color(0.2f, 0.5f, 0.55f), Color(0.85f, 0.55f, 0.2f)}, 2100.f, 1.75f, -1.6f, 0.22f},
    {"Box Van", 2.75f, 1.95f, 0.44f, 2.2f, 1.3f, 1.05f, 14.f, Shape::Box, 1.25f, 1.45f,
     {Color(0.95f, 0.95f, 0.93f), Color(0.3f, 0.38f, 0.6f)}, 2600.f, 1.85f, -1.7f, 0.24f},
    {"Compact", 1.75f, 1.64f, 0.35f, 0.6f, -1.45f, 0.54f, 42.f, Shape::None, 0.f, 0.f,
     {Color(0.6f, 0.75f, 0.4f), Color(0.78f, 0.4f, 0.55f)}, 950.f, 1.15f, -1.1f, 0.17f},
};
static_assert(std::size(kShapes) == static_cast<std::size_t>(Kind::Count));

const Shape kPoliceShapes[] = {
    {"Police Car", 2.25f, 1.78f, 0.38f, 0.75f, -1.4f, 0.5f, 38.f, Shape::None, 0.f, 0.f,
     {Color(0.06f, 0.07f, 0.09f), Color(0.06f, 0.07f, 0.09f)}, 1350.f, 1.4f, -1.4f, 0.27f},
    {"Police Van", 2.8f, 2.f, 0.5f, 2.2f, 1.3f, 0.9f, 14.f, Shape::Box, 1.25f, 1.5f,
     {Color(0.1f, 0.14f, 0.28f), Color(0.1f, 0.14f, 0.28f)}, 3200.f, 1.9f, -1.75f, 0.3f},
};

// The body builder is called through a plain function pointer; the shape and paint ride in
// these two while one car is built (building is single-threaded per context).
constexpr float kCruiseSpeed = 11.f;  // m/s

thread_local const Shape* tBuilding = nullptr;
thread_local Color tPaint;

// ---- the body builder ---------------------------------------------------------------------

void Body(Transform* root, const Saloon::Tuning& t) {
    const Shape& s = *tBuilding;
    auto paint = WeaponParts::Paint(tPaint);
    auto trim = WeaponParts::Paint(CarParts::kTrim);
    auto chrome = WeaponParts::Paint(CarParts::kChrome);
    auto glass = CarParts::Glass();
    const float w = s.width, L = s.halfLength, top = s.shoulder;
    const float arch = t.tireRadius + 0.12f;  // half the arch opening along z
    // Lower body: sill between the arches, full-height sections between and beyond them,
    // fenders over the arches high enough to clear the tyres.
    const float bottom = -0.16f;
    const float midFront = t.frontAxle - arch, midBack = t.rearAxle + arch;
    auto slab = [&](const char* name, float z0, float z1, float y0, float y1) {
        if (z1 <= z0) return;
        Piece(P::Cube, name, root, {0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {w, y1 - y0, z1 - z0}, {}, paint);
    };
    slab("Shoulder", midBack, midFront, bottom, top);
    slab("Nose", t.frontAxle + arch, L, bottom + 0.04f, top - 0.02f);
    slab("Tail", -L, t.rearAxle - arch, bottom + 0.04f, top);
    slab("Front Fender", midFront, t.frontAxle + arch, 0.22f, top);
    slab("Rear Fender", t.rearAxle - arch, midBack, 0.22f, top);
    Piece(P::Cube, "Front Bumper", root, {0, bottom + 0.06f, L + 0.05f}, {w + 0.04f, 0.16f, 0.12f}, {}, trim);
    Piece(P::Cube, "Rear Bumper", root, {0, bottom + 0.06f, -L - 0.05f}, {w + 0.04f, 0.16f, 0.12f}, {}, trim);
    Piece(P::Cube, "Grille", root, {0, top - 0.16f, L + 0.01f}, {w * 0.45f, 0.14f, 0.03f}, {}, trim, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Headlight", root, {side * w * 0.34f, top - 0.14f, L + 0.015f}, {w * 0.2f, 0.12f, 0.03f}, {},
              WeaponParts::Paint(CarParts::kHeadlight), false);
        Piece(P::Cube, "Tail Light", root, {side * w * 0.38f, top - 0.1f, -L - 0.015f}, {w * 0.16f, 0.14f, 0.03f}, {},
              WeaponParts::Paint(CarParts::kTailLight), false);
        Piece(P::Cube, "Rubbing Strip", root, {side * (w * 0.5f + 0.01f), 0.06f, (midFront + midBack) * 0.5f},
              {0.02f, 0.06f, midFront - midBack}, {}, trim, false);
        Piece(P::Cube, "Mirror", root, {side * (w * 0.5f + 0.07f), top + 0.14f, s.houseFront - 0.15f},
              {0.12f, 0.1f, 0.08f}, {}, trim);
    }
    // The bonnet ahead of the glass house, a touch above the shoulder.
    if (L - s.houseFront > 0.3f) {
        Piece(P::Cube, "Bonnet", root, {0, top + 0.02f, (L + s.houseFront) * 0.5f}, {w - 0.08f, 0.04f, L - s.houseFront},
              {-2.f, 0, 0}, paint);
    }
    // The glass house: glass all round, a roof on pillars, the windscreen raked back.
    const float h = s.houseHeight, len = s.houseFront - s.houseBack, mid = (s.houseFront + s.houseBack) * 0.5f;
    const float roofY = top + h;
    const float screenRun = std::min(len * 0.4f, h * std::tan(s.rake * 3.14159f / 180.f));
    Piece(P::Cube, "Side Windows", root, {0, top + h * 0.5f, mid - screenRun * 0.5f},
          {w - 0.16f, h, len - screenRun}, {}, glass, false);
    Piece(P::Cube, "Roof", root, {0, roofY, mid - screenRun * 0.5f}, {w - 0.12f, 0.06f, len - screenRun}, {}, paint);
    const float screenLen = std::sqrt(h * h + screenRun * screenRun);
    Piece(P::Cube, "Windscreen", root, {0, top + h * 0.5f, s.houseFront - screenRun * 0.5f},
          {w - 0.18f, 0.02f, screenLen}, {90.f - s.rake, 0, 0}, glass, false);
    for (float side : {-1.f, 1.f}) {
        const float x = side * (w * 0.5f - 0.09f);
        Piece(P::Cube, "A Pillar", root, {x, top + h * 0.5f, s.houseFront - screenRun * 0.5f}, {0.06f, 0.05f, screenLen},
              {90.f - s.rake, 0, 0}, paint);
        Piece(P::Cube, "B Pillar", root, {x, top + h * 0.5f, mid}, {0.06f, h, 0.08f}, {}, paint);
        Piece(P::Cube, "Rear Pillar", root, {x, top + h * 0.5f, s.houseBack + 0.05f}, {0.07f, h, 0.12f}, {}, paint);
    }
    Piece(P::Cube, "Dashboard", root, {0, top + 0.08f, s.houseFront - screenRun - 0.15f}, {w - 0.2f, 0.14f, 0.3f}, {},
          trim, false);
    for (float side : {-1.f, 1.f}) {
        Piece(P::Cube, "Seat", root, {side * 0.38f, top + 0.18f, s.houseFront - screenRun - 0.85f}, {0.48f, 0.5f, 0.12f},
              {-12.f, 0, 0}, trim, false);
    }
    // The load: a cargo box or an open bed behind the cab.
    if (s.load == Shape::Box) {
        const float boxLen = s.loadFront + L;
        // A delivery box is white; an armoured one wears the body's paint.
        const bool armoured = s.mass > 3000.f;
        Piece(P::Cube, "Cargo Box", root, {0, top + s.loadHeight * 0.5f, (s.loadFront - L) * 0.5f},
              {w + 0.1f, s.loadHeight, boxLen}, {},
              armoured ? paint : WeaponParts::Paint(Color(0.94f, 0.93f, 0.9f)));
        for (float side : {-1.f, 1.f}) {
            Piece(P::Cube, "Box Stripe", root, {side * (w * 0.5f + 0.055f), top + s.loadHeight * 0.45f, (s.loadFront - L) * 0.5f},
                  {0.02f, 0.3f, boxLen - 0.2f}, {}, armoured ? WeaponParts::Paint(Color(0.95f, 0.95f, 0.95f)) : paint,
                  false);
        }
        Piece(P::Cube, "Door Seam", root, {0, top + s.loadHeight * 0.5f, -L - 0.005f}, {0.02f, s.loadHeight - 0.1f, 0.02f}, {},
              trim, false);
        CarParts::BoxCollider(root, "Box Collider", {0, top + s.loadHeight * 0.5f, (s.loadFront - L) * 0.5f},
                              {w + 0.1f, s.loadHeight, boxLen});
    } else if (s.load == Shape::Bed) {
        const float bedLen = s.loadFront + L;
        Piece(P::Cube, "Bed Floor", root, {0, top - 0.12f, (s.loadFront - L) * 0.5f}, {w - 0.1f, 0.04f, bedLen}, {}, trim);
        for (float side : {-1.f, 1.f}) {
            Piece(P::Cube, "Bed Side", root, {side * (w * 0.5f - 0.04f), top + s.loadHeight * 0.5f, (s.loadFront - L) * 0.5f},
                  {0.08f, s.loadHeight, bedLen}, {}, paint);
        }
        Piece(P::Cube, "Tailgate", root, {0, top + s.loadHeight * 0.5f, -L + 0.04f}, {w, s.loadHeight, 0.08f}, {}, paint);
        Piece(P::Cube, "Cab Back", root, {0, top + s.loadHeight * 0.5f, s.loadFront - 0.04f}, {w, s.loadHeight, 0.08f}, {},
              paint);
    }
    CarParts::Exhaust(root, {w * 0.3f, bottom, -L - 0.08f}, Vector3::back);
    // One box for the body, one for the glass house.
    CarParts::BoxCollider(root, "Body Collider", {0, (bottom + top) * 0.5f, 0}, {w, top - bottom, 2.f * L});
    CarParts::BoxCollider(root, "Cabin Collider", {0, top + h * 0.5f, mid}, {w - 0.16f, h, len});
}

FleetLooks::Model ModelFor(const Shape& s) {
    FleetLooks::Model m;
    m.variant = Saloon::SaloonVariant();
    m.variant.name = s.name;
    m.variant.sound = s.mass > 1600.f ? Saloon::SoundKind::Truck : Saloon::SoundKind::Saloon;
    m.variant.body = &Body;
    Saloon::Tuning& t = m.variant.tuning;
    t.mass = s.mass;
    t.frontAxle = s.frontAxle;
    t.rearAxle = s.rearAxle;
    t.track = s.width * 0.5f - 0.08f;
    t.power = s.power;
    // Kept for everyday driving: softer, a touch less grip than the player's cars.
    t.grip = 0.95f;
    t.springForce = s.mass > 1600.f ? 9.f : 8.f;
    t.steeringWheel = {-0.38f, s.shoulder + 0.2f, s.houseFront - 0.5f};
    m.paint = s.paints[0];
    m.seat = {-0.38f, s.shoulder - 0.08f, s.houseFront - 0.95f};
    m.halfSize = {s.width * 0.5f, 0.8f, s.halfLength};
    m.exitDist = s.width * 0.5f + 1.1f;
    m.cameraDistance = s.halfLength > 2.4f ? 1.f : 0.f;
    m.cameraHeight = s.load == Shape::Box || s.houseHeight > 0.9f ? 0.6f : 0.f;
    return m;
}

}  // namespace

// ---- fitting --------------------------------------------------------------------------------

float RestHeight() { return Fleet::RestHeight(ModelFor(kShapes[0])); }

void FitGameLayer(GameObject* car) {
    Transform* root = car->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        const Collider* c = child->GetComponent<Collider>();
        if (c && !c->isTrigger() && child->tag() == "Untagged") child->SetTag("Car");
    }
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    // The crowd manager shows and hides self-driving cars by distance; no parked-car proxy.
    vp->Cull = false;
    vp->crashSnd = car->AddComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        s.spatialBlend = 1.f;
        s.minDistance = 6.f;
        s.maxDistance = 120.f;
    });
    vp->crashClips = SoundLibrary::Group("crash");
    // Traffic and police drive with their headlights on.
    if (LightController* lamps = car->GetComponent<LightController>()) lamps->headlightsOn = true;
    // A still marker: the crash sparks themselves are the effects manager's shared ones.
    GameObject* marker = GameObject::Create("Crash Sparks");
    marker->transform()->SetParent(root, false);
    vp->sparks = marker->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.loop = false;
        p.rateOverTime = 0.f;
        p.maxParticles = 1;
    });
}

GameObject* Build(Kind kind, int paint, Vector3 pos, float yaw) {
    const Shape& s = kShapes[static_cast<std::size_t>(kind)];
    const FleetLooks::Model m = ModelFor(s);
    tBuilding = &s;
    tPaint = s.paints[static_cast<std::size_t>(paint) % s.paints.size()];
    GameObject* car = Saloon::BuildVariant(m.variant, pos, yaw);
    tBuilding = nullptr;
    Fleet::FitForGame(car, m, kTrafficId, false);
    FitGameLayer(car);
    // Town pace: about 40 km/h on the straights.
    car->AddComponent<FollowAI>([](FollowAI& ai) { ai.targetVelocity = kCruiseSpeed; });
    return car;
}

GameObject* BuildPoliceBody(PoliceBody body, Vector3 pos, float yaw) {
    const Shape& s = kPoliceShapes[body == PoliceBody::Patrol ? 0 : 1];
    const FleetLooks::Model m = ModelFor(s);
    tBuilding = &s;
    tPaint = s.paints[0];
    GameObject* car = Saloon::BuildVariant(m.variant, pos, yaw);
    tBuilding = nullptr;
    Fleet::FitForGame(car, m, kTrafficId, false);
    FitGameLayer(car);
    return car;
}

// ---- templates ------------------------------------------------------------------------------

const std::vector<const Prefab*>& Templates() {
    static const std::vector<const Prefab*> templates = [] {
        std::vector<const Prefab*> t;
        for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
            for (int p = 0; p < 2; ++p) {
                const std::string name = std::string("Traffic/") + kShapes[k].name + (p ? " B" : " A");
                t.push_back(Prefab::Register(name, [k, p] { return Build(static_cast<Kind>(k), p, {}, 0.f); }));
            }
        }
        return t;
    }();
    return templates;
}

void Give(GameManager& gm) { gm.aiCars = Templates(); }

}  // namespace TrafficCars
