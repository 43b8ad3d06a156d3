/*
 * Builds a tree of named, posed empty objects under one root, to be looked up by path. Build first
 * turns the anchor table into nested groups through Path and Child, then adds the numbered
 * pedestrian targets and the traffic routes, and last makes a few children that start switched
 * off. The route builders append waypoints to a chain in driving order and then close it into a
 * ring. Find depends on Build having made the root, since it searches for that root by name.
 */
#include "content/world/WorldAnchors.h"

// Sections: the anchor table; pedestrian targets; traffic routes; Build.

#include <cmath>
#include <string>

#include "content/world/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "vehicles/VehicleWaypoint.h"

namespace WorldAnchors {
namespace {

using namespace WorldLayout;

// With the kerb at 0.15 m this is 1.15 m, so a body whose centre is 1 m above its feet touches the
// sidewalk.
constexpr float kStand = kKerb + 1.f;  // a body's centre standing on a sidewalk
constexpr Vector3 kFirstHero{8, kStand, -160};     // on the park's corner by the two avenues
constexpr Vector3 kSecondHero{1021, kStand, -167}; // on the small town's main street

// ---- the anchor table ----------------------------------------------------------------------------

struct Anchor {
    const char* path;  // group/name below the root
    Vector3 position;
    float yaw;
};

// One row per named point; groups are made on first use.
const Anchor kAnchors[] = {
    {"Player Busted Pos", {948, kStand, -210}, 90},
    {"Sleep Spots/Sleep Spot 0", kSleepSpots[0], 90},
    {"Sleep Spots/Sleep Spot 1", kSleepSpots[1], 90},
    {"Military Base Point", kMilitaryBasePoint, 0},
    {"Police Areas/Police Area 0", {-50, 0, -225}, 0},
    {"Police Areas/Police Area 0/Spawn 0", {-92, kStand, -262}, 0},
    {"Police Areas/Police Area 0/Spawn 1", {-8, kStand, -262}, 0},
    {"Police Areas/Police Area 0/Spawn 2", {-92, kStand, -188}, 0},
    {"Police Areas/Police Area 0/Spawn 3", {-8, kStand, -188}, 0},
    {"Police Areas/Police Area 1", {-250, 0, -620}, 0},
    {"Police Areas/Police Area 1/Spawn 0", {-292, kStand, -566}, 0},
    {"Police Areas/Police Area 1/Spawn 1", {-208, kStand, -566}, 0},
    {"Police Areas/Police Area 1/Spawn 2", {-250, 0.5f, -640}, 0},
    {"Police Areas/Police Area 1/Spawn 3", {-150, 0.5f, -620}, 0},
    {"Police Areas/Police Area 2", {941, 0, -210}, 0},
    {"Police Areas/Police Area 2/Spawn 0", {914, kStand, -237}, 0},
    {"Police Areas/Police Area 2/Spawn 1", {968, kStand, -237}, 0},
    {"Police Areas/Police Area 2/Spawn 2", {914, kStand, -183}, 0},
    {"Police Areas/Police Area 2/Spawn 3", {968, kStand, -183}, 0},
    {"Popo Car Idle Target", {956, kKerb + 0.5f, -210}, 0},
    {"Taxi Spawn Point", {4.85f, 0.5f, -124}, 0},  // the avenue's east kerb, past the parked saloon
    {"Kiril Car Location", {60, 0.5f, -640}, 90},
    {"Car Targets/Car Target 0", {-195.5f, 0.5f, -360}, 0},
    {"Car Targets/Car Target 1", {-195.5f, 0.5f, 10}, 0},
    {"Car Targets/Car Target 2", {-185, 0.5f, 29.5f}, 90},
    {"Car Targets/Car Target 3", {185, 0.5f, 29.5f}, 90},
    {"Car Targets/Car Target 4", {204.5f, 0.5f, 10}, 180},
    {"Car Targets/Car Target 5", {204.5f, 0.5f, -360}, 180},
    {"Car Targets/Car Target 6", {185, 0.5f, -379.5f}, 270},
    {"Car Targets/Car Target 7", {-185, 0.5f, -379.5f}, 270},
    {"Gang Points/Gang Point 0", {-300, 0.5f, -650}, 0},
    {"Gang Points/Gang Point 1", {250, 0.5f, -640}, 0},
    {"Gang Points/Gang Point 2", {72, kStand, -150}, 0},  // the park's south-east lawn
    {"Zombie Points/Zombie Point 0", {50, kStand, -95}, 0},
    {"Zombie Points/Zombie Point 1", {-100, 0.5f, -660}, 0},
    {"Zombie Points/Zombie Point 2", {1075, 0.5f, 20}, 0},  // east of the pitch, off its grass
    {"Zombie Points/Zombie Point 3", {-300, kStand, -100}, 0},
    {"Zombie Points/Zombie Point 4", {300, kStand, 100}, 0},
    {"Zombie Points/Zombie Point 5", {80, 0.5f, -2470}, 0},
    {"Mini Games/Basketball", {81, kStand, -88}, 0},
    {"Mini Games/Bowling", {340, kStand, -290}, 0},
    {"Mini Games/Football", {1011, 0.5f, 35}, 0},
    {"Mini Games/Golf", {-120, 0.5f, 420}, 0},
    {"Race/Race Start", {430, 0.5f, -178}, 90},
    {"Shops/Gun Shop", {-150, kStand, -231}, 270},
    {"Shops/Car Dealer", {350, kStand, -369}, 180},
    // The garages' doors on the gun shop plaza's south side (floor level, facing the street).
    {"Garages/Garage 0", {-189, kKerb, -265.5f}, 180},
    {"Garages/Garage 1", {-183.5f, kKerb, -265.5f}, 180},
    {"Garages/Garage 2", {-178, kKerb, -265.5f}, 180},
    {"Properties/Property 0", kFinalMissionStandPoint, kFinalMissionStandYaw},
    {"Properties/Property 1", {-241.25f, kStand, -532}, 0},
    {"Properties/Property 2", {1061, kStand, -220}, 0},
    {"Properties/Property 3", {140, kStand, -420}, 0},
    {"Mission Givers/Mission Giver 0", {-5, kStand, -651}, 180},
    {"Collectibles/Cassette 0", {-45, kStand, -130}, 0},
    {"Collectibles/Cassette 1", {-360, kStand, 180}, 0},
    {"Collectibles/Cassette 2", {370, kStand, 200}, 0},
    {"Collectibles/Cassette 3", {-330, 0.5f, -760}, 0},
    {"Collectibles/Cassette 4", {1161, 0.5f, 0}, 0},
    {"Collectibles/Cassette 5", {100, kBridgeDeck + 1.2f, -1480}, 0},
    {"Collectibles/Cassette 6", {20, 0.5f, -2600}, 0},
    {"Collectibles/Cassette 7", {720, 0.5f, -200}, 0},
    {"Collectibles/Cassette 8", {150, kStand, -480}, 0},
    {"Collectibles/Cassette 9", {-60, kStand, 180}, 0},
};

// Finds a child by name or makes it, so rows that share a group land under one object. A new child
// keeps its default local pose, so a group without a row of its own simply sits at its parent.
Transform* Child(Transform* parent, std::string_view name) {
    if (Transform* t = parent->Find(name)) return t;
    GameObject* go = GameObject::Create(std::string(name));
    go->transform()->SetParent(parent, false);
    return go->transform();
}

// Walks "a/b/c" below `root`, making what is missing; the last part is the anchor itself.
Transform* Path(Transform* root, std::string_view path) {
    Transform* at = root;
    // For "Shops/Gun Shop" the first pass takes "Shops" and cuts six characters; the second finds
    // no slash, takes the whole rest and stops. An empty path gives back the root itself.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        at = Child(at, path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

// ---- traffic routes -------------------------------------------------------------------------------

// One route point facing along `dir`, named after its route and place in it.
VehicleWaypoint* RoutePoint(Transform* route, std::vector<VehicleWaypoint*>& chain, Vector3 p, Vector3 dir, float speed) {
    // The name takes the chain's size before the push, so a route's points count from 0 in driving
    // order.
    GameObject* go = GameObject::Create(route->name() + " " + std::to_string(chain.size()));
    go->transform()->SetParent(route, false);
    go->transform()->SetPositionAndRotation(p, Quaternion::LookRotation(dir));
    chain.push_back(go->AddComponent<VehicleWaypoint>([&](VehicleWaypoint& w) { w.speed = speed; }));
    return chain.back();
}

// Each point leads to the next and the last back to the first.
void Close(const std::vector<VehicleWaypoint*>& chain) {
    // The modulo wraps the last index: with 36 points, point 35 leads to (35 + 1) % 36 = 0. An
    // empty chain is left alone.
    for (std::size_t k = 0; k < chain.size(); ++k) chain[k]->nextPoint = chain[(k + 1) % chain.size()];
}

// A closed route round the rectangle x0..x1, z0..z1 of street centre lines, driving on the
// right (clockwise seen from above), a point at least every `spacing` metres.
void Loop(Transform* routes, const std::string& name, float x0, float z0, float x1, float z1, float speed,
          float spacing = 50.f) {
    // corner is how far each leg stops short of its crossings. A side must therefore be longer
    // than 18 m, or len turns negative and the points run backwards.
    const float lane = 3.f, corner = 9.f;
    // Corners clockwise: north-west, north-east, south-east, south-west; each leg's lane is
    // offset to the right of its direction.
    const Vector3 c[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}};
    Transform* root = Child(routes, name);
    std::vector<VehicleWaypoint*> chain;
    for (int leg = 0; leg < 4; ++leg) {
        const Vector3 a = c[leg], b = c[(leg + 1) % 4];
        const Vector3 dir = (b - a).normalized();
        // Up cross the direction gives the right-hand side: heading east (+x) yields -z, so the
        // lane lies 3 m south of the centre line, inside the loop.
        const Vector3 right = Vector3::Cross(Vector3::up, dir) * lane;
        const float len = Vector3::Distance(a, b) - 2 * corner;
        // Rounding up keeps the gaps within the spacing. Downtown Loop has 400 m sides, so len is
        // 382, n is ceil(7.64) = 8, and each leg gets 9 points 47.75 m apart.
        const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
        for (int k = 0; k <= n; ++k) {
            // Both ends of a leg get a point and the corner itself gets none: at Downtown Loop's
            // north-east corner the chain goes from (191, 22) straight to (197, 16), cutting
            // across the turn.
            RoutePoint(root, chain, a + dir * (corner + len * k / n) + right + Vector3(0, 0.5f, 0), dir, speed);
        }
    }
    Close(chain);
}

// An out-and-back route along a line (both lanes), turning at the ends; heights from `y`.
void OutAndBack(Transform* routes, const std::string& name, Vector3 a, Vector3 b, float speed, float spacing,
                float (*y)(Vector3)) {
    const float lane = 3.f;
    const Vector3 dir = (b - a).normalized();
    const Vector3 right = Vector3::Cross(Vector3::up, dir) * lane;
    const float len = Vector3::Distance(a, b);
    const int n = std::max(1, static_cast<int>(std::ceil(len / spacing)));
    Transform* root = Child(routes, name);
    std::vector<VehicleWaypoint*> chain;
    auto add = [&](Vector3 p, Vector3 facing) {
        // The height is taken at the point itself, after the lane offset. On the bridge at z =
        // -770 the ramp is half way up, giving 4.5 + 0.5 = 5 m.
        p.y = y(p) + 0.5f;
        RoutePoint(root, chain, p, facing, speed);
    };
    for (int k = 0; k <= n; ++k) add(a + dir * (len * k / n) + right, dir);
    // Counting k down and negating both offset and facing puts the return on the other lane. The
    // last point out and the first one back share k = n, so the turn is a 6 m step across the
    // road.
    for (int k = n; k >= 0; --k) add(a + dir * (len * k / n) - right, -dir);
    Close(chain);
}

float Flat(Vector3) { return 0.f; }

float BridgeRoad(Vector3 p) { return BridgeDeckHeight(p.z); }

void TrafficRoutes(Transform* root) {
    Transform* routes = Child(root, kTrafficRoutes);
    auto sx = [](int i) { return kCityX0 + kCityPitch * i; };
    auto sz = [](int j) { return kCityZ0 + kCityPitch * j; };
    Loop(routes, "Downtown Loop", sx(2), sz(2), sx(6), sz(6), 1.f);
    Loop(routes, "Inner Loop", sx(3), sz(3), sx(5), sz(5), 0.9f);
    // Shares the street at x = -200 with Downtown Loop, which drives it north at x = -197 while
    // this one drives it south at x = -203, so the two keep to opposite lanes.
    Loop(routes, "West Loop", sx(0), sz(1), sx(2), sz(7), 1.f);
    Loop(routes, "East Loop", sx(6), sz(1), sx(8), sz(7), 1.f);
    Loop(routes, "Harbour Loop", sx(0), sz(0), sx(8), sz(1), 1.1f);
    Loop(routes, "Ring Road", sx(0), sz(0), sx(8), sz(8), 1.2f, 70.f);
    Loop(routes, "Town Loop", kTownX0, kTownZ0, kTownX0 + kTownPitch * (kTownStreets - 1),
         kTownZ0 + kTownPitch * (kTownStreets - 1), 0.8f, 35.f);
    OutAndBack(routes, "Highway", {sx(8), 0, kHighwayZ}, {kTownX0, 0, kHighwayZ}, 1.5f, 60.f, &Flat);
    // Starts at the harbour street, z = -575, and ends 10 m outside the base's north wall, at z =
    // -2427.5. Both lie off the bridge, where BridgeDeckHeight gives 0.
    OutAndBack(routes, "Bridge", {kBridgeX, 0, sz(0)}, {kBridgeX, 0, kMilitaryBasePoint.z + kBaseHalf + 10}, 1.5f,
               60.f, &BridgeRoad);
}

}  // namespace

Vector3 FirstStandingPoint() { return kFirstHero; }
Vector3 SecondStandingPoint() { return kSecondHero; }

// The order of the result matters: Build numbers the targets by it, city blocks first, then town
// blocks, park and square, so a point inserted early renames the later ones.
std::vector<Vector3> ManTargetPositions() {
    std::vector<Vector3> out;
    // Half the road plus half the sidewalk is 8 m, the middle of the pavement. The town blocks use
    // the same figure, which fits only while the town's roads are as wide as the city's.
    const float e = kRoadWidth * 0.5f + kSidewalk * 0.5f;
    auto corners = [&](float x0, float z0, float x1, float z1) {
        for (Vector3 p : {Vector3(x0 + e, kStand, z0 + e), Vector3(x1 - e, kStand, z0 + e),
                          Vector3(x0 + e, kStand, z1 - e), Vector3(x1 - e, kStand, z1 - e)}) {
            out.push_back(p);
        }
    };
    for (int i = 0; i + 1 < kCityStreets; ++i) {
        for (int j = 0; j + 1 < kCityStreets; ++j) {
            corners(kCityX0 + kCityPitch * i, kCityZ0 + kCityPitch * j, kCityX0 + kCityPitch * (i + 1),
                    kCityZ0 + kCityPitch * (j + 1));
        }
    }
    for (int i = 0; i + 1 < kTownStreets; ++i) {
        for (int j = 0; j + 1 < kTownStreets; ++j) {
            corners(kTownX0 + kTownPitch * i, kTownZ0 + kTownPitch * j, kTownX0 + kTownPitch * (i + 1),
                    kTownZ0 + kTownPitch * (j + 1));
        }
    }
    // The squares: the central park's paths round the fountain, and the town square.
    const Vector3 park(kCityX0 + kCityPitch * 4.5f, kStand, kCityZ0 + kCityPitch * 4.5f);
    for (Vector3 o : {Vector3(0, 0, 12), Vector3(12, 0, 0), Vector3(0, 0, -12), Vector3(-12, 0, 0), Vector3(0, 0, 30),
                      Vector3(30, 0, 0), Vector3(0, 0, -30), Vector3(-30, 0, 0)}) {
        out.push_back(park + o);
    }
    const Vector3 square(kTownX0 + kTownPitch * 1.5f, kStand, kTownZ0 + kTownPitch * 1.5f);
    for (float dx : {-15.f, 0.f, 15.f}) out.push_back(square + Vector3(dx, 0, 0));
    return out;
}

GameObject* Build() {
    GameObject* root = GameObject::Create(kRootName);
    for (const Anchor& a : kAnchors) {
        Transform* t = Path(root->transform(), a.path);
        // This sets the world pose, so a parent's row must come before its children's: moving
        // Police Area 0 after its spawn points were placed would drag them along.
        t->SetPositionAndRotation(a.position, Quaternion::Euler(0, a.yaw, 0));
    }
    Transform* targets = Child(root->transform(), kManTargets);
    int k = 0;
    for (Vector3 p : ManTargetPositions()) {
        GameObject* go = GameObject::Create("Man Target " + std::to_string(k++));
        go->transform()->SetParent(targets, false);
        go->transform()->SetPosition(p);
    }
    TrafficRoutes(root->transform());
    // Scenery the director and the missions switch on when they need it.
    for (const char* name : {"Ferris Wheel Cam", "Sleep Scene", "Busted Scene 1", "Busted Scene 2"}) {
        Child(root->transform(), name)->gameObject()->SetActive(false);
    }
    return root;
}

Transform* Find(std::string_view path) {
    // The root is looked up anew at each call and no pointer is kept, so a call made while no root
    // exists gives null.
    GameObject* root = GameObject::Find(kRootName);
    return root ? root->transform()->Find(path) : nullptr;
}

}  // namespace WorldAnchors
