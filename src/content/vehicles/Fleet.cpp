/*
 * Turns a garage id into a car ready to drive. The table gives each id a model kind, a paint and
 * two tuning factors; Build scales a copy of the model's variant with them, has the body built,
 * recolours it and passes it to Fit, which adds the driver, door zone, input bridge, damage,
 * assists, lamps and ignition. FitForGame opens that last stage to cars built elsewhere. Templates
 * wraps Build in one prefab per filled slot, and Give hands those prefabs to the game manager. The
 * table and the template list are function statics, made on first use and then shared by later
 * calls.
 */
#include "content/vehicles/Fleet.h"

// Sections: the garage table, recolouring, fitting a built car for the game, templates.

#include <string>

#include "content/vehicles/CarAssists.h"
#include "content/vehicles/CarStunts.h"
#include "content/vehicles/CarDamage.h"
#include "content/vehicles/CarDriver.h"
#include "content/vehicles/CarIgnition.h"
#include "content/vehicles/CarLamps.h"
#include "content/vehicles/CarParts.h"
#include "content/vehicles/TyreMarks.h"
#include "content/weapons/WeaponParts.h"
#include "content/weapons/WeaponTemplates.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "interface/MobileInputGet.h"
#include "player/Rocket.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace Fleet {
namespace {

using K = FleetLooks::Kind;
// Marks "keep the model's colour" by its zero alpha, which Build tests; a real paint therefore
// needs an alpha above 0 to be applied.
constexpr Color kOwn{0, 0, 0, 0};

// Paints the variants wear.
constexpr Color kRed{0.78f, 0.08f, 0.08f}, kBlue{0.1f, 0.3f, 0.75f}, kSilver{0.72f, 0.73f, 0.76f};
constexpr Color kBlack{0.06f, 0.06f, 0.07f}, kWhite{0.92f, 0.92f, 0.9f}, kGreen{0.1f, 0.5f, 0.22f};
constexpr Color kOrange{0.95f, 0.45f, 0.05f}, kPurple{0.45f, 0.15f, 0.65f}, kPink{0.95f, 0.4f, 0.65f};
constexpr Color kYellow{0.97f, 0.8f, 0.1f}, kSky{0.5f, 0.72f, 0.92f};
constexpr Color kGold{0.85f, 0.65f, 0.2f}, kTaxiYellow{0.98f, 0.76f, 0.05f}, kMidnight{0.08f, 0.12f, 0.32f};

// Position in this list is the id, and the constants in Fleet.h index it directly, so an entry
// inserted or removed in the middle shifts every later id away from its constant. New cars go at
// the end, with kGarageSize raised to match.
std::vector<Entry> BuildGarage() {
    // The two optional numbers after the paint multiply engine power and tyre grip, and default to
    // 1. "Drift Car Pink" with 1.1 and 0.95 gets 10% more power and 5% less grip than its model. A
    // null name marks an empty slot that still takes up an id, which keeps the Motorbike at 65.
    std::vector<Entry> g = {
        {"Saloon", K::Saloon, kOwn},                  // 0
        {"Saloon Blue", K::Saloon, kBlue},            // 1
        {"Sports Car", K::SportsCar, kOwn},           // 2: the car cheat's
        {"Truck", K::Truck, kOwn},                    // 3
        {"Kart", K::Kart, kOwn},                      // 4
        {"Drift Car", K::DriftCar, kOwn},             // 5
        {"Supercar", K::Lambo, kOwn},                 // 6
        {"Ramp Truck", K::RampTruck, kOwn},           // 7
        {"Hypercar", K::Hypercar, kOwn},              // 8
        {"Race Kart", K::RaceKart, kRed},             // 9
        {"Quad", K::Quad, kOwn},                      // 10
        {"Muscle Car", K::MuscleCar, kOwn},           // 11
        {"Time Car", K::TimeCar, kOwn},               // 12
        {"Formula", K::Formula, kOwn},                // 13
        {"Chair", K::Chair, kOwn},                    // 14
        {"Monster Truck", K::MonsterTruck, kOwn},     // 15
        {"Sleigh", K::Sleigh, kOwn},                  // 16
        {"Dune Buggy", K::DuneBuggy, kOwn},           // 17
        {"Tuk-Tuk", K::TukTuk, kOwn},                 // 18
        {"Saloon Silver", K::Saloon, kSilver},        // 19
        {"Saloon Green", K::Saloon, kGreen},          // 20
        {"Sports Car Red", K::SportsCar, kRed},       // 21
        {"Sports Car Black", K::SportsCar, kBlack, 1.15f, 1.05f},  // 22: tuned
        {"Truck White", K::Truck, kWhite},            // 23
        {"Drift Car Orange", K::DriftCar, kOrange},   // 24
        {"Supercar Orange", K::Lambo, kOrange},       // 25
        {"Muscle Car Blue", K::MuscleCar, kBlue},     // 26
        {"Hypercar Red", K::Hypercar, kRed},          // 27
        {"Formula Blue", K::Formula, kBlue},          // 28
        {"Quad Green", K::Quad, kGreen},              // 29
        {"Tuk-Tuk Blue", K::TukTuk, kSky},            // 30
        {"Dune Buggy Red", K::DuneBuggy, kRed},       // 31
        {"Cyber Truck", K::CyberTruck, kOwn},         // 32: the phone's order
        {"Saloon White", K::Saloon, kWhite},          // 33
        {"Sports Car Blue Tuned", K::SportsCar, kBlue, 1.25f, 1.1f},  // 34
        {"Saloon Tuned", K::Saloon, kMidnight, 1.3f, 1.1f},           // 35
        {"Cart", K::Cart, kOwn},                      // 36: the cart
        {"Kart Blue", K::Kart, kBlue},                // 37
        {"Truck Green", K::Truck, kGreen},            // 38
        {"Ramp Truck Yellow", K::RampTruck, kYellow}, // 39
        {"Supercar White", K::Lambo, kWhite},         // 40
        {"Muscle Car Black", K::MuscleCar, kBlack, 1.2f, 1.f},  // 41
        {"Drift Car White", K::DriftCar, kWhite},     // 42
        {"Hypercar White", K::Hypercar, kWhite},      // 43
        {"Time Car Gold", K::TimeCar, kGold},         // 44
        {"Sleigh Green", K::Sleigh, kGreen},          // 45
        {"Monster Truck Green", K::MonsterTruck, kGreen},  // 46
        {"Saloon Black", K::Saloon, kBlack},          // 47
        {"Sports Car Green", K::SportsCar, kGreen},   // 48
        {"Kart Orange", K::Kart, kOrange},            // 49
        {"Quad Blue", K::Quad, kBlue},                // 50
        {"Dune Buggy Blue", K::DuneBuggy, kBlue},     // 51
        {"Cart Green", K::Cart, kGreen},              // 52
        {"Formula Green", K::Formula, kGreen},        // 53
        {"Tank", K::Tank, kOwn},                      // 54: the phone's order
        {"Truck Yellow", K::Truck, kYellow},          // 55
        {"Delivery Car", K::SportsCar, kMidnight, 1.1f, 1.05f},  // 56: the story's and the race's
        {"Saloon Sky", K::Saloon, kSky},              // 57
        {"Sports Car Purple", K::SportsCar, kPurple}, // 58
        {"Muscle Car Yellow", K::MuscleCar, kYellow}, // 59
        {"Supercar Purple", K::Lambo, kPurple},       // 60
        {"Drift Car Pink", K::DriftCar, kPink, 1.1f, 0.95f},  // 61
        {"Taxi", K::Saloon, kTaxiYellow},             // 62: the taxi job's
        {"Cyber Truck Black", K::CyberTruck, kBlack}, // 63
        {nullptr, K::Saloon, kOwn},                   // 64: the aeroplane's slot
        {"Motorbike", K::Motorbike, kOwn},            // 65: the phone's orders from here on
        {"Bicycle", K::Bicycle, kOwn},                // 66
        {"Segway", K::Segway, kOwn},                  // 67
        {"Skateboard", K::Skate, kOwn},               // 68
        {"Hover Time Car", K::HoverTimeCar, kOwn},    // 69
        {"Hover Sleigh", K::HoverSleigh, kOwn},       // 70
    };
    return g;
}

// ---- recolouring ------------------------------------------------------------------------

// Every piece painted in `from` takes `to` instead (pieces share one material per colour).
void Recolour(GameObject* car, Color from, Color to) {
    // Looking up the old colour yields the very material the pieces wear, so the match below is by
    // identity, not by comparing colours. `from` has to be exactly the colour the model was
    // painted with, or nothing changes; a trim piece sharing that colour changes along with the
    // body.
    const auto old = WeaponParts::Paint(from);
    const auto paint = WeaponParts::Paint(to);
    for (MeshRenderer* r : car->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->sharedMaterial() == old) r->SetSharedMaterial(paint);
    }
}

// The taxi's roof sign and chequered band.
void TaxiDress(Transform* root) {
    auto black = WeaponParts::Paint(Color(0.05f, 0.05f, 0.05f)), white = WeaponParts::Paint(Color(0.97f, 0.97f, 0.95f));
    CarParts::Piece(PrimitiveType::Cube, "Taxi Sign", root, {0, 0.92f, -0.3f}, {0.7f, 0.16f, 0.22f}, {}, white);
    // The band is 0.02 larger than the sign in width and depth, so it stands 0.01 proud on each
    // face instead of lying in the same plane.
    CarParts::Piece(PrimitiveType::Cube, "Taxi Sign Band", root, {0, 0.92f, -0.3f}, {0.72f, 0.05f, 0.24f}, {}, black, false);
    for (float side : {-1.f, 1.f}) {
        for (int i = 0; i < 10; ++i) {
            // Odd squares sit 0.05 higher than even ones, exactly one square's height, so the two
            // rows meet without overlapping. The 0.34 step is twice the 0.17 length, leaving gaps
            // as long as the squares, from z -1.6 to 1.46. The offsets are fixed numbers for the
            // saloon's body, not read from the model.
            CarParts::Piece(PrimitiveType::Cube, "Chequer", root, {side * 0.886f, 0.34f + (i % 2) * 0.05f, -1.6f + 0.34f * i},
                            {0.01f, 0.05f, 0.17f}, {}, black, false);
        }
    }
}

// Twin launch tubes under the black cyber truck's nose, the muzzle clear ahead of the bumper.
void RocketPods(Transform* root, VehicleParent* vp, const FleetLooks::Model& m) {
    auto steel = WeaponParts::Paint(CarParts::kSteel), dark = WeaponParts::Paint(CarParts::kTrim);
    // The tubes and the muzzle are placed from the front of the body, so they follow the model's
    // length.
    const float z = m.halfSize.z;
    for (float side : {-1.f, 1.f}) {
        // Turned 90 degrees about x, the cylinder lies along the car. It is 0.6 long, from z - 0.4
        // to z + 0.2, and the dark mouth disc caps the front end at z + 0.2.
        CarParts::Piece(PrimitiveType::Cylinder, "Rocket Tube", root, {side * 0.42f, 0.3f, z - 0.1f}, {0.16f, 0.3f, 0.16f},
                        {90.f, 0, 0}, steel);
        CarParts::Piece(PrimitiveType::Cylinder, "Tube Mouth", root, {side * 0.42f, 0.3f, z + 0.2f}, {0.12f, 0.01f, 0.12f},
                        {90.f, 0, 0}, dark, false);
    }
    GameObject* muzzle = GameObject::Create("Rocket Muzzle");
    muzzle->transform()->SetParent(root, false);
    // Clear of the door zone, which reaches 0.4 m past the body.
    muzzle->transform()->SetLocalPosition({0.f, 0.3f, z + 1.f});
    // Registered when the first armed truck is fitted; being static, the same prefab then serves
    // each later one.
    static const Prefab* shell = Prefab::Register("Car Rocket", [] {
        Rocket* r = WeaponTemplates::LauncherRocket(nullptr);
        return r ? r->gameObject() : nullptr;
    });
    vp->rocket = shell;
    vp->rocketSpawnPos = muzzle->transform();
}

// ---- fitting ------------------------------------------------------------------------------

Wheel* BackWheel(VehicleParent* vp) {
    Wheel* back = nullptr;
    for (const Ref<Wheel>& ref : vp->wheels) {
        Wheel* w = ref.get();
        // Every wheel in the list needs a parent, and the parents must share one frame for their z
        // values to compare. The strict comparison keeps the first wheel listed on a tie, so a
        // pair on one rear axle gives the earlier of the two. Null references are skipped, and a
        // car with no wheels gives null.
        if (w && (!back || w->transform()->parent()->localPosition().z < back->transform()->parent()->localPosition().z)) back = w;
    }
    return back;
}

// The zone the player's body walks into to be offered the car: round the whole car, from the
// road to above the roof, a step wider than the body.
void DoorZone(Transform* root, const FleetLooks::Model& m) {
    GameObject* zone = GameObject::Create("Car Door");
    zone->SetTag("CDoor");
    zone->SetLayer(VehicleLayers::kIgnoreWheelCast);
    zone->transform()->SetParent(root, false);
    // The root rests RestHeight above the road, so the road lies that far below it in local space.
    // Centring a 2.4 high box 1.2 above that level puts its bottom on the road.
    const float ground = -(RestHeight(m));
    zone->transform()->SetLocalPosition({0, ground + 1.2f, 0});
    zone->AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.SetIsTrigger(true);
        // Adds 0.8 on each side but only 0.4 at each end: a body with half sizes 0.9 by 2.2 gets a
        // zone 3.4 wide and 5.2 long. RocketPods relies on the 0.4 to keep its muzzle outside, so
        // widen both together.
        b.SetSize({m.halfSize.x * 2.f + 1.6f, 2.4f, m.halfSize.z * 2.f + 0.8f});
    });
}

// Expects a finished car with a VehicleParent on its root, and is meant to run once per car, since
// each run adds another driver, door zone and set of components.
void Fit(GameObject* car, const FleetLooks::Model& m, int id, bool ignitionFollowsInput) {
    Transform* root = car->transform();
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    vp->id = id;
    vp->exitDist = m.exitDist;
    vp->cameraDistanceChange = m.cameraDistance;
    vp->cameraHeightChange = m.cameraHeight;
    vp->crazyTaxi = id == kTaxi;
    if (id == kTaxi) TaxiDress(root);
    // Keyed to the garage id, not the model, so a cyber truck under another id carries no rockets.
    if (id == kArmedTruck) RocketPods(root, vp, m);

    GameObject* man = CarDriver::Seat(root, m.seat, m.straddle, id);
    GameObject* eye = GameObject::Create("First Person View");
    eye->transform()->SetParent(root, false);
    eye->transform()->SetLocalPosition(CarDriver::Mount(m.seat, m.straddle));
    // The body's solid colliders are the car's "Car" colliders (garages and the dealer know a
    // car by them).
    for (int i = 0; i < root->childCount(); ++i) {
        // Looks at direct children of the root only; a collider deeper down keeps its tag.
        // Children that already have a tag of their own are left alone, and so are triggers.
        GameObject* child = root->GetChild(i)->gameObject();
        const Collider* c = child->GetComponent<Collider>();
        if (c && !c->isTrigger() && child->tag() == "Untagged") child->SetTag("Car");
    }
    DoorZone(root, m);

    MobileInputGet* input = car->AddComponent<MobileInputGet>([&](MobileInputGet& in) {
        // Off until stunt mode asks for it: the stunt button flips it, so it must start off.
        in.useAccelerometer = false;
        in.man = man;
        in.firstPresonViewTarget = eye->transform();
        // Stays null for models that don't jump.
        in.backWheel = m.jumps ? BackWheel(vp) : nullptr;
        in.boostAnim = true;
    });
    input->SetEnabled(false);
    // Model-specific finishing runs once the input bridge exists, because it is handed both the
    // car and the bridge.
    if (m.finish) m.finish(car, input);
    CarDamage::Fit(car);  // before the lamps: they read the glass over them
    CarAssists::Fit(car, m.assist);
    CarStunts::Fit(car);
    TyreMarks::Fit(car);
    CarLamps::Fit(car);

    // Silent until driven: the engine's loop stays off with the ignition.
    Motor* engine = vp->engine.get();
    // Self-driving cars stop here, keeping the engine and its sound source as they were built.
    if (!ignitionFollowsInput) return;
    // Input and engine are set in the initialiser, so both are in place before Follow is called.
    // The engine may be null for a car without one.
    car->AddComponent<CarIgnition>([&](CarIgnition& c) {
        c.input = input;
        c.engine = engine;
    })->Follow();
    if (engine) {
        if (AudioSource* loop = engine->gameObject()->GetComponent<AudioSource>()) loop->SetEnabled(false);
    }
}

}  // namespace

// For a car the caller has built from `m` itself: no paint or tuning from the garage entry is
// applied, but the id still brings the taxi's dressing or the rocket tubes.
void FitForGame(GameObject* car, const FleetLooks::Model& m, int id, bool ignitionFollowsInput) {
    Fit(car, m, id, ignitionFollowsInput);
}

const std::vector<Entry>& Garage() {
    static const std::vector<Entry> g = BuildGarage();
    return g;
}

// Tyre radius plus 60% of the suspension's travel: a radius of 0.35 with a travel of 0.3 gives
// 0.53.
float RestHeight(const FleetLooks::Model& m) {
    return m.variant.tuning.tireRadius + 0.6f * m.variant.tuning.suspensionDistance;
}

GameObject* Build(int id, Vector3 pos, float yaw) {
    const auto& garage = Garage();
    // The range is tested before the slot is read, so a negative or too large id never indexes the
    // table. The aeroplane's id, 64, is in range but has no name and fails here as well.
    if (id < 0 || id >= static_cast<int>(garage.size()) || !garage[static_cast<size_t>(id)].name) {
        Debug::LogErrorF("Fleet: no car is built for garage id ", id);
        return nullptr;
    }
    const Entry& e = garage[static_cast<size_t>(id)];
    const FleetLooks::Model& m = FleetLooks::Get(e.kind);
    // A copy, so the scaling below stays with this car and does not build up in the model from one
    // build to the next.
    Saloon::Variant v = m.variant;
    v.name = e.name;
    v.tuning.power *= e.power;
    v.tuning.grip *= e.grip;
    // Models with their own builder use it; the rest go through the saloon's variant builder with
    // the same arguments.
    GameObject* car = m.build ? m.build(v, pos, yaw) : Saloon::BuildVariant(v, pos, yaw);
    // Done before Fit, so the driver, taxi sign and other pieces added there keep their colours
    // even where one matches the model's paint.
    if (e.paint.a > 0.f) Recolour(car, m.paint, e.paint);
    Fit(car, m, id, true);
    return car;
}

const std::vector<const Prefab*>& Templates() {
    static const std::vector<const Prefab*> templates = [] {
        std::vector<const Prefab*> t;
        const auto& garage = Garage();
        for (int id = 0; id < static_cast<int>(garage.size()); ++id) {
            const Entry& e = garage[static_cast<size_t>(id)];
            // The id is captured by value because the builder may run after the loop has moved on.
            // The empty slot pushes a null rather than being skipped, which keeps list positions
            // equal to garage ids.
            t.push_back(e.name ? Prefab::Register(std::string("Garage/") + e.name, [id] { return Build(id, {}, 0.f); })
                               : nullptr);
        }
        return t;
    }();
    return templates;
}

void Give(GameManager& gm) {
    const auto& t = Templates();
    // The list still holds null at the aeroplane's id.
    gm.garageCars = t;
    gm.O_driftCar = t[kDriftCar];
    gm.O_Lambo = t[kLambo];
    gm.O_Rampy = t[kRampy];
    gm.O_Buggati = t[kBuggati];
    // Takes id 9, the red Race Kart, not the plain Kart at id 4.
    gm.O_Kart = t[kKart];
    gm.O_Quad = t[kQuad];
    gm.O_MuscleCar = t[kMuscleCar];
    gm.O_Delorean = t[kDelorean];
    gm.O_Formula = t[kFormula];
    gm.O_Chair = t[kChair];
    gm.O_Thanos = t[kThanos];
    gm.O_Santa = t[kSanta];
    gm.O_Daig = t[kDaig];
    gm.O_TuKTuK = t[kTukTuk];
    gm.O_Sanchez = t[kSanchez];
    gm.O_Cycle = t[kCycle];
    gm.O_Segway = t[kSegway];
    gm.O_Skate = t[kSkate];
}

}  // namespace Fleet
