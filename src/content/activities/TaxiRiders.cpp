/*
 * Builds the people and places of the taxi job: a fixed table of sidewalk spots turned into
 * transforms, and randomly dressed humanoids to wait there. A rider is put together in order: a
 * person is drawn at random, hidden accessory groups are hung on its attachment points, the
 * waiting graph goes on its animator, and last the caller's function receives the finished sets.
 * No accessory is chosen here; the groups are handed over switched off. The accessories'
 * materials, the animation graph and the prefab are function statics, made at first use and shared
 * from then on.
 */
#include "content/activities/TaxiRiders.h"

// Sections: the waiting places; accessories; people; the waiting graph; the rider template.

#include <array>
#include <iterator>

#include "content/characters/Humanoid.h"
#include "content/weapons/WeaponParts.h"
#include "content/world/WorldLayout.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace TaxiRiders {
namespace {

using namespace WorldLayout;

// ---- the waiting places ------------------------------------------------------------------------
// On the middle of a sidewalk (6 to 10 m from a street's centre line), mid-block, where no
// lamp, tree or bench stands; yaw faces the road. The city's streets run every 100 m from
// (-400, -575), the town's every 70 m from (906, -245).

constexpr float kWalk = 7.6f;  // from the centre line: a stride in from the kerb
constexpr float kFeet = kKerb;

// These turn a street's index into its centre line. With the origin and pitch given above,
// CityX(4) is -400 + 4 * 100 = 0 and CityZ(3) is -575 + 300 = -275.
constexpr float CityX(int i) { return kCityX0 + kCityPitch * i; }
constexpr float CityZ(int j) { return kCityZ0 + kCityPitch * j; }
constexpr float TownX(int i) { return kTownX0 + kTownPitch * i; }
constexpr float TownZ(int j) { return kTownZ0 + kTownPitch * j; }

// Beside a north-south street `x`, `side` +1 east or -1 west of it, at `z`.
constexpr Spot ByAvenue(const char* name, float x, int side, float z) {
    // The yaw turns the rider back across the sidewalk to the road: east of the street it looks
    // west (270), west of it east (90). "Park Gate" is east of x = 0 at z = -275 + 42, so it
    // stands at (7.6, -233) with yaw 270.
    return {name, {x + side * kWalk, kFeet, z}, side > 0 ? 270.f : 90.f};
}
// Beside an east-west street `z`, `side` +1 north or -1 south of it, at `x`.
constexpr Spot ByStreet(const char* name, float z, int side, float x) {
    // Same rule turned a quarter: a rider north of the street looks south (180), one south of it
    // looks north (0).
    return {name, {x, kFeet, z + side * kWalk}, side > 0 ? 180.f : 0.f};
}

// The last argument is a crossing plus an offset along the block: 35 to 60 m in the city, 22 to 40
// m in the town. Keep it well inside the pitch (100 m and 70 m), or the spot lands on the next
// crossing. The row order becomes the child order of the built points, and the job copies its
// spawn points in that order.
const Spot kSpots[] = {
    // The centre, round the two main avenues and the park.
    ByAvenue("Park Gate", CityX(4), 1, CityZ(3) + 42),
    ByAvenue("Avenue North", CityX(4), -1, CityZ(5) + 38),
    ByStreet("Park South", CityZ(4), -1, CityX(4) + 55),
    ByStreet("Fountain Row", CityZ(5), 1, CityX(4) + 45),
    ByAvenue("Plaza Walk", CityX(3), 1, CityZ(4) + 55),
    ByStreet("Market Street", CityZ(3), 1, CityX(3) + 60),
    ByAvenue("Bank Corner", CityX(5), -1, CityZ(3) + 45),
    ByStreet("Theatre Row", CityZ(4), 1, CityX(5) + 40),
    ByAvenue("Hotel Steps", CityX(5), 1, CityZ(5) + 60),
    ByStreet("Office Mile", CityZ(6), -1, CityX(4) + 35),
    // The west district.
    ByAvenue("West Gate", CityX(1), 1, CityZ(2) + 45),
    ByAvenue("Mill Lane", CityX(2), -1, CityZ(4) + 50),
    ByStreet("Brick Row", CityZ(5), -1, CityX(1) + 55),
    ByAvenue("Chapel Walk", CityX(2), 1, CityZ(6) + 40),
    ByStreet("Orchard Street", CityZ(7), 1, CityX(2) + 50),
    ByStreet("Garden Row", CityZ(3), -1, CityX(1) + 40),
    ByAvenue("West End", CityX(1), -1, CityZ(6) + 55),
    // The east district.
    ByAvenue("East Gate", CityX(7), -1, CityZ(2) + 50),
    ByAvenue("Foundry Lane", CityX(6), 1, CityZ(4) + 45),
    ByStreet("Dock Road", CityZ(3), 1, CityX(6) + 55),
    ByAvenue("Gallery Walk", CityX(7), 1, CityZ(5) + 40),
    ByStreet("Stadium Way", CityZ(6), 1, CityX(7) + 45),
    ByStreet("Tram Street", CityZ(5), -1, CityX(6) + 40),
    ByAvenue("Cinema Corner", CityX(6), -1, CityZ(7) + 45),
    // The northern blocks.
    ByStreet("North Terrace", CityZ(7), -1, CityX(4) + 60),
    ByStreet("Hill Street", CityZ(8), -1, CityX(3) + 45),
    ByStreet("Ridge Road", CityZ(8), -1, CityX(6) + 50),
    // The harbour front.
    ByStreet("Harbour Office", CityZ(1), -1, CityX(4) + 45),
    ByStreet("Fish Market", CityZ(1), 1, CityX(2) + 55),
    ByStreet("Quay Street", CityZ(1), 1, CityX(6) + 40),
    ByAvenue("Ferry Lane", CityX(3), -1, CityZ(1) + 50),
    // The small town.
    ByAvenue("Town Hall", TownX(1), 1, TownZ(1) + 40),
    ByStreet("Main Street", TownZ(1), 1, TownX(1) + 30),
    ByAvenue("Chemist", TownX(2), -1, TownZ(2) + 22),
    ByStreet("School Lane", TownZ(2), -1, TownX(2) + 40),
    ByAvenue("Town Green", TownX(2), 1, TownZ(0) + 24),
    ByStreet("Station Road", TownZ(3), -1, TownX(0) + 22),
};

// ---- accessories -------------------------------------------------------------------------------

struct Palette {
    // The order of these fields matters: Looks() fills them by position, so a colour added in the
    // middle must be added at the same place there.
    std::shared_ptr<Material> black, white, red, blue, brown, gold, green, straw, hair, grey;
};

// Painted once, at the first call, so dressing another person makes no new accessory paints.
const Palette& Looks() {
    static const Palette p{WeaponParts::Paint({0.05f, 0.05f, 0.06f}), WeaponParts::Paint({0.95f, 0.95f, 0.93f}),
                           WeaponParts::Paint({0.82f, 0.16f, 0.12f}), WeaponParts::Paint({0.14f, 0.3f, 0.72f}),
                           WeaponParts::Paint({0.42f, 0.27f, 0.14f}), WeaponParts::Paint({0.95f, 0.78f, 0.2f}),
                           WeaponParts::Paint({0.2f, 0.55f, 0.25f}),  WeaponParts::Paint({0.9f, 0.8f, 0.5f}),
                           WeaponParts::Paint({0.14f, 0.09f, 0.06f}), WeaponParts::Paint({0.6f, 0.6f, 0.62f})};
    return p;
}

GameObject* Piece(Transform* at, PrimitiveType type, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m,
                  Vector3 euler = {}) {
    GameObject* go = WeaponParts::Part(type, "Piece", at, pos, scale, euler, m);
    // Such small parts cast no shadow of their own; the body under them still can.
    go->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    return go;
}

// A hidden group at an attachment point of the person.
GameObject* Group(GameObject* person, const char* point, const char* name) {
    GameObject* g = GameObject::Create(name);
    // Passing false keeps the group's local pose, so it sits exactly on the attachment point and
    // the pieces' offsets are measured from there.
    g->transform()->SetParent(Humanoid::Find(person, point), false);
    g->SetActive(false);
    return g;
}

// Each entry is one whole choice, and the first is an empty group that stands for a bare head.
// With one empty entry in five, an even draw would leave a fifth of the people without a hat.
std::vector<GameObject*> Headwear(GameObject* who) {
    const Palette& p = Looks();
    using P = PrimitiveType;
    GameObject* none = Group(who, Humanoid::kHeadwear, "No Hat");
    GameObject* cap = Group(who, Humanoid::kHeadwear, "Cap");
    Piece(cap->transform(), P::Sphere, {0, -0.04f, 0}, {0.175f, 0.11f, 0.205f}, p.blue);
    // The peak: a thin plate pushed forward along +z, so that it sticks out from the front of the
    // dome.
    Piece(cap->transform(), P::Cube, {0, -0.055f, 0.115f}, {0.15f, 0.012f, 0.09f}, p.blue, {-8, 0, 0});
    GameObject* beanie = Group(who, Humanoid::kHeadwear, "Beanie");
    Piece(beanie->transform(), P::Sphere, {0, -0.03f, 0}, {0.18f, 0.14f, 0.21f}, p.red);
    Piece(beanie->transform(), P::Sphere, {0, 0.045f, 0}, {0.05f, 0.05f, 0.05f}, p.white);
    GameObject* bowler = Group(who, Humanoid::kHeadwear, "Bowler");
    Piece(bowler->transform(), P::Cylinder, {0, -0.05f, 0}, {0.26f, 0.006f, 0.28f}, p.black);
    Piece(bowler->transform(), P::Sphere, {0, -0.02f, 0}, {0.17f, 0.12f, 0.19f}, p.black);
    GameObject* straw = Group(who, Humanoid::kHeadwear, "Straw Hat");
    Piece(straw->transform(), P::Cylinder, {0, -0.05f, 0}, {0.34f, 0.005f, 0.34f}, p.straw);
    Piece(straw->transform(), P::Cylinder, {0, -0.01f, 0}, {0.18f, 0.04f, 0.2f}, p.straw);
    // The band is a little wider than the crown (0.185 against 0.18, 0.205 against 0.2), so it
    // shows round the outside instead of being buried in it.
    Piece(straw->transform(), P::Cylinder, {0, -0.035f, 0}, {0.185f, 0.012f, 0.205f}, p.red);
    return {none, cap, beanie, bowler, straw};
}

std::vector<GameObject*> Eyewear(GameObject* who) {
    const Palette& p = Looks();
    using P = PrimitiveType;
    GameObject* none = Group(who, Humanoid::kEyewear, "No Glasses");
    // A second empty entry is there for its weight: two of the four choices are bare, so an even
    // draw gives glasses to half the people. Moustaches and beards use the same trick.
    GameObject* none2 = Group(who, Humanoid::kEyewear, "No Glasses");
    GameObject* shades = Group(who, Humanoid::kEyewear, "Sunglasses");
    // Two lenses mirrored about the nose. Each is 0.042 wide and centred 0.031 out, which leaves a
    // gap of 0.02 between them; the bar below runs across both and past their outer edges.
    for (float x : {-0.031f, 0.031f}) Piece(shades->transform(), P::Cube, {x, 0, 0.01f}, {0.042f, 0.026f, 0.008f}, p.black);
    Piece(shades->transform(), P::Cube, {0, 0.006f, 0.01f}, {0.13f, 0.006f, 0.006f}, p.black);
    GameObject* glasses = Group(who, Humanoid::kEyewear, "Glasses");
    for (float x : {-0.031f, 0.031f}) {
        // A cylinder stands along y, so this flat disc is turned 90 degrees about x to face
        // forward.
        Piece(glasses->transform(), P::Cylinder, {x, 0, 0.012f}, {0.036f, 0.002f, 0.036f}, p.gold, {90, 0, 0});
    }
    Piece(glasses->transform(), P::Cube, {0, 0.004f, 0.012f}, {0.03f, 0.004f, 0.004f}, p.gold);
    return {none, none2, shades, glasses};
}

std::vector<GameObject*> Moustaches(GameObject* who) {
    const Palette& p = Looks();
    using P = PrimitiveType;
    GameObject* none = Group(who, Humanoid::kMoustache, "Clean Lip");
    GameObject* none2 = Group(who, Humanoid::kMoustache, "Clean Lip");
    GameObject* thin = Group(who, Humanoid::kMoustache, "Thin Moustache");
    Piece(thin->transform(), P::Cube, {0, 0, 0.005f}, {0.05f, 0.01f, 0.012f}, p.hair);
    GameObject* handlebar = Group(who, Humanoid::kMoustache, "Handlebar");
    Piece(handlebar->transform(), P::Cube, {0, 0, 0.006f}, {0.06f, 0.014f, 0.014f}, p.hair);
    for (float x : {-1.f, 1.f}) {
        // The sign of x mirrors both the offset and the roll, so each tip rises toward its outer
        // end. An unsigned 35 would lift one side and drop the other.
        Piece(handlebar->transform(), P::Cube, {x * 0.036f, 0.008f, 0.004f}, {0.018f, 0.01f, 0.01f}, p.hair, {0, 0, x * 35.f});
    }
    return {none, none2, thin, handlebar};
}

std::vector<GameObject*> Beards(GameObject* who) {
    const Palette& p = Looks();
    using P = PrimitiveType;
    GameObject* none = Group(who, Humanoid::kBeard, "Shaven");
    GameObject* none2 = Group(who, Humanoid::kBeard, "Shaven");
    GameObject* goatee = Group(who, Humanoid::kBeard, "Goatee");
    Piece(goatee->transform(), P::Cube, {0, 0, 0.004f}, {0.03f, 0.04f, 0.02f}, p.hair);
    GameObject* full = Group(who, Humanoid::kBeard, "Full Beard");
    Piece(full->transform(), P::Sphere, {0, 0.01f, -0.01f}, {0.13f, 0.08f, 0.1f}, p.hair);
    return {none, none2, goatee, full};
}

// ---- people ------------------------------------------------------------------------------------

constexpr Humanoid::Build kBuilds[] = {Humanoid::Build::Man, Humanoid::Build::Man, Humanoid::Build::Woman,
                                       Humanoid::Build::Woman, Humanoid::Build::Heavy};
constexpr Color kSkins[] = {{0.95f, 0.78f, 0.65f}, {0.85f, 0.65f, 0.5f}, {0.7f, 0.5f, 0.36f}, {0.5f, 0.34f, 0.24f},
                            {0.36f, 0.24f, 0.17f}};

// Any hue, but saturation starts at 0.3 and brightness at 0.4, so a shirt is never plain grey or
// near black.
Color Cloth() { return Color::HSVToRGB(Random::Range(0.f, 1.f), Random::Range(0.3f, 0.8f), Random::Range(0.4f, 0.95f)); }

}  // namespace

// The span looks straight into the static table, so it stays valid for the whole run and copies
// nothing.
std::span<const Spot> Spots() { return kSpots; }

Transform* BuildPoints() {
    GameObject* root = GameObject::Create(kPointsName);
    for (const Spot& s : kSpots) {
        GameObject* p = GameObject::Create(s.name);
        p->transform()->SetParent(root->transform(), false);
        // Set in world space after parenting. The root is left where it was created, and the table
        // holds world positions.
        p->transform()->SetPositionAndRotation(s.position, Quaternion::Euler(0, s.yaw, 0));
    }
    return root->transform();
}

Accessories Dress(GameObject* person) {
    // The four lists have the same type and are matched to the fields by position, so a swapped
    // pair would still compile and put, say, beards among the moustaches.
    return {Headwear(person), Eyewear(person), Moustaches(person), Beards(person)};
}

GameObject* Person(const std::string& name, Transform* parent, float height) {
    // An even draw over a table with repeats: man and woman come up two times in five each, heavy
    // once. The index is good only because the integer Range leaves out its upper bound, here and
    // for the skin.
    const Humanoid::Build build = kBuilds[Random::Range(0, static_cast<int>(std::size(kBuilds)))];
    Humanoid::Proportions p = Humanoid::Proportions::For(build);
    // A coin toss between full sleeves (1) and short ones (0.35).
    p.sleeves = Random::Range(0, 2) ? 1.f : 0.35f;
    p.hair = Color::HSVToRGB(0.07f, 0.6f, Random::Range(0.08f, 0.5f));
    // Zero, the default, keeps the height that comes with the drawn build.
    if (height > 0.f) p.height = height;
    Humanoid::Clothes c;
    c.skin = kSkins[Random::Range(0, static_cast<int>(std::size(kSkins)))];
    c.shirt = Cloth();
    // Trousers get a colour of their own, darkened: a brightness drawn from 0.4 to 0.95 ends up
    // between 0.22 and about 0.52. The next line sets alpha back to 1 so the darkening can't leave
    // the cloth see-through.
    c.trousers = Cloth() * 0.55f;
    c.trousers.a = 1.f;
    c.shoes = Color(0.12f, 0.1f, 0.09f);
    GameObject* who = Humanoid::Create(name, p, c);
    who->transform()->SetParent(parent, false);
    return who;
}

// ---- the waiting graph -------------------------------------------------------------------------

std::shared_ptr<AnimatorController> WaitingGraph() {
    // One graph serves all the riders, so a change made to it through one of them would reach the
    // others.
    static const auto graph = [] {
        auto c = std::make_shared<AnimatorController>("Taxi Rider");
        auto& base = c->AddLayer("Base Layer").IKPass();
        base.AddState("Idle", Humanoid::Clip("Idle"));
        base.AddState("Phone", Humanoid::Clip("Phone"));
        base.DefaultState("Idle");
        // States are addressed by the order they were added (0 is Idle, 1 is Phone). Inserting one
        // ahead of them would silently move these transitions; the hail layer below counts the
        // same way.
        base.states[0].AddTransition("Phone").ExitTime(3.f).Duration(0.4f);
        base.states[1].AddTransition("Idle").ExitTime(2.f).Duration(0.4f);
        // The hailing arm over the standing body, raised every few seconds.
        auto& hail = c->AddLayer("Hail", 1.f).Mask(Humanoid::UpperBodyMask());
        // This state has no clip, so while the layer rests here the base layer's arms show
        // through. The mask keeps the wave off the legs in the other state.
        hail.AddState("Down");
        hail.AddState("Hail", Humanoid::Clip("Wave"));
        hail.states[0].AddTransition("Hail").ExitTime(1.6f).Duration(0.3f);
        hail.states[1].AddTransition("Down").ExitTime(1.5f).Duration(0.3f);
        return c;
    }();
    return graph;
}

// ---- the rider template ------------------------------------------------------------------------

GameObject* BuildRider(Fit fit) {
    GameObject* root = GameObject::Create(kTemplateName);
    GameObject* model = GameObject::Create(kModelName);
    // The model is attached before the ring and the sign so that it is the root's first child, the
    // place where the rider's three-level layout expects it.
    model->transform()->SetParent(root->transform(), false);
    GameObject* person = Person(kPersonName, model->transform());
    const Accessories looks = Dress(person);
    // No animator is put on the levels above a waiting rider, so its own one must carry the graph.
    if (Animator* a = person->GetComponent<Animator>()) a->SetRuntimeAnimatorController(WaitingGraph());
    // A taxi-yellow ring round the feet: where to pull up.
    Piece(root->transform(), PrimitiveType::Cylinder, {0, 0.02f, 0}, {1.5f, 0.01f, 1.5f},
          WeaponParts::Glow({0.95f, 0.72f, 0.08f, 0.7f}));
    // Over the head, a taxi-yellow pointer: a fare waiting, seen from down the street.
    GameObject* sign = GameObject::Create("Hail Sign");
    // Hung on the root and not on the model, so the sign, like the ring, stays put when the model
    // turns toward the taxi.
    sign->transform()->SetParent(root->transform(), false);
    sign->transform()->SetLocalPosition({0, 2.45f, 0});
    // The negative height turns the cone upside down, with its wide end up against the disc.
    Piece(sign->transform(), PrimitiveType::Cone, {0, 0, 0}, {0.34f, -0.34f, 0.34f}, WeaponParts::Paint({0.98f, 0.76f, 0.05f}));
    Piece(sign->transform(), PrimitiveType::Cylinder, {0, 0.32f, 0}, {0.34f, 0.03f, 0.34f}, WeaponParts::Paint({0.98f, 0.76f, 0.05f}));
    // The dark disc is narrower than the yellow one but slightly thicker (0.035 against 0.03), so
    // its faces stand just clear of it and a yellow rim is left around.
    Piece(sign->transform(), PrimitiveType::Cylinder, {0, 0.32f, 0}, {0.22f, 0.035f, 0.22f}, WeaponParts::Paint({0.08f, 0.08f, 0.08f}));
    // Comes last because it needs the finished body and accessory sets. The final true marks this
    // person as one waiting for pickup.
    if (fit) fit(person, looks, true);
    return root;
}

const Prefab* Template(Fit fit) {
    static Fit fitter = nullptr;
    // Assigned on every call and before the registration, while the prefab is registered only
    // once. The builder captures nothing and reads this static when it runs, so a later call with
    // another function changes the riders built after it.
    fitter = fit;
    static const Prefab* tpl = Prefab::Register(kTemplateName, [] { return BuildRider(fitter); });
    return tpl;
}

}  // namespace TaxiRiders
