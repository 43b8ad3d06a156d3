// The online maps as the match scene holds them, one row per map: the template builds, its
// spawn lists are full, every point stands on ground with room to stand in, the team bases
// lie at opposite ends, portals pair up and reach the director, the podium's and the
// waiting area's places stand on ground or floor, and the minimap picture follows the
// HUD's formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/online/MatchWorld.h"
#include "content/online/OnlineMaps.h"
#include "content/online/maps/MapKit.h"
#include "content/online/maps/MapPictures.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "director/Interactable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "online/match/MPGameManager.h"
#include "online/match/SpawnManager.h"
#include "support/EngineFixture.h"

namespace {

struct MapCase {
    const char* name;
    int id;
    int portals;          // 0 or a pair
    float basesApart;     // the nearest two points of opposite bases, at least, metres
    bool spreadPoints;    // no two points of a list within the spawn distance
};
const MapCase kMaps[] = {
    {"NoobTown", 0, 0, 100.f, true},
    {"JackStreet", 1, 2, 120.f, true},
    {"ParkourPlayGround", 2, 2, 60.f, true},
};

constexpr float kGroundReach = 2.f;  // a point's ground lies within this below it

std::string Where(Vector3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Every transform below `t` (itself included) named `name`.
void Named(Transform* t, const std::string& name, std::vector<Transform*>& out) {
    if (t->gameObject()->name() == name) out.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) Named(t->GetChild(i), name, out);
}

class MapLayout : public EngineFixture, public testing::WithParamInterface<MapCase> {
protected:
    void SetUp() override {
        world = MatchWorld::Build();
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();  // no map of its own
        map = Object::Instantiate(*world.mapPrefabs[static_cast<std::size_t>(Id())], Vector3::zero,
                                  Quaternion::identity);
        // The director's creation moves the waiting area over the room's map.
        Transform* area = world.waitSpawnPoints.front()->root();
        area->SetPosition(area->position() + MPGameManager::WaitingAreaShift(Id()));
        Step();
    }
    int Id() const { return GetParam().id; }
    const MapSpawnPoints& Points() const { return world.spawner->mapPoints[static_cast<std::size_t>(Id())]; }
    std::vector<Transform*> AllPoints() const {
        std::vector<Transform*> all;
        for (const auto* list : {&Points().randomPoints, &Points().teamOnePoints, &Points().teamTwoPoints}) {
            for (const Ref<Transform>& p : *list) all.push_back(p.get());
        }
        return all;
    }
    float SpawnDistance() const {
        return OnlineMaps::Settings()[static_cast<std::size_t>(Id())].spawnPointDistance;
    }
    // How far below `p` the first solid thing under it lies (a ray from 0.3 m above).
    static std::optional<float> Drop(Vector3 p) {
        auto hit = Physics::Raycast(p + Vector3(0.f, 0.3f, 0.f), Vector3::down, 10.f, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore);
        if (!hit) return std::nullopt;
        return hit->distance - 0.3f;
    }

    MatchWorld::Built world;
    MPGameManager* gm = nullptr;
    GameObject* map = nullptr;
};

TEST_P(MapLayout, theTemplateBuildsTheMapWithItsBreakablesPropsAndVehiclePlaces) {
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Transform* root = map->transform();
    std::vector<Transform*> fences, places;
    Named(root, "Fence Collider", fences);
    ASSERT_FALSE(fences.empty());
    for (Transform* f : fences) {
        // The blast breaks the parent of a collider tagged "Fence".
        EXPECT_EQ(f->gameObject()->tag(), "Fence");
        ASSERT_NE(f->parent(), nullptr);
        EXPECT_NE(f->gameObject()->GetComponent<Collider>(), nullptr);
    }
    int trees = 0, loose = 0, act = 0;
    std::vector<Transform*> stack = {root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
        GameObject* go = t->gameObject();
        if (go->tag() == "Tree") {
            ++trees;
            EXPECT_NE(go->GetComponentInChildren<Collider>(), nullptr);
        }
        if (go->tag() == "Act") {
            ++act;
            // A shot or a use reaches the Interactable on the collider's own object.
            const Interactable* prop = go->GetComponent<Interactable>();
            ASSERT_NE(prop, nullptr) << go->name();
            EXPECT_FALSE(prop->voices.empty()) << go->name();
            EXPECT_NE(go->GetComponent<Collider>(), nullptr) << go->name();
        }
    }
    for (Rigidbody* body : Object::FindObjectsOfType<Rigidbody>()) {
        GameObject* go = body->gameObject();
        if (go->tag() != "Phzx") continue;
        // Only parentless bodies are pushed by a blast.
        ++loose;
        EXPECT_EQ(go->transform()->parent(), nullptr);
        EXPECT_NE(go->GetComponent<Collider>(), nullptr);
    }
    EXPECT_GT(trees, 5);
    EXPECT_GT(loose, 3);
    EXPECT_GE(act, 1);
    for (MapKit::VehicleKind k : {MapKit::VehicleKind::Car, MapKit::VehicleKind::Helicopter, MapKit::VehicleKind::Plane}) {
        places.clear();
        Named(root, MapKit::VehiclePlaceName(k), places);
        ASSERT_FALSE(places.empty()) << MapKit::VehiclePlaceName(k);
        for (Transform* p : places) {
            auto drop = Drop(p->position());
            ASSERT_TRUE(drop) << p->gameObject()->name();
            EXPECT_LT(std::fabs(*drop), 0.3f) << p->gameObject()->name() << " at " << Where(p->position());
        }
    }
}

TEST_P(MapLayout, everySpawnListIsFullAndTheMapsAllPointsListHoldsThemInOrder) {
    ASSERT_FALSE(Points().randomPoints.empty());
    ASSERT_FALSE(Points().teamOnePoints.empty());
    ASSERT_FALSE(Points().teamTwoPoints.empty());
    const std::vector<Ref<Transform>>* lists[] = {&world.spawner->noobTownPoints, &world.spawner->jackStreetPoints,
                                                  &world.spawner->ppGroundPoints};
    const std::vector<Ref<Transform>>& all = *lists[Id()];
    const std::vector<Transform*> expected = AllPoints();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].get(), expected[i]) << i;
}

TEST_P(MapLayout, everyPointStandsOnGroundWithRoomToStandIn) {
    for (Transform* p : AllPoints()) {
        const Vector3 at = p->position();
        auto drop = Drop(at);
        ASSERT_TRUE(drop) << p->gameObject()->name() << " at " << Where(at) << " has no ground";
        EXPECT_LE(*drop, kGroundReach) << p->gameObject()->name() << " at " << Where(at);
        EXPECT_GE(*drop, -0.25f) << p->gameObject()->name() << " at " << Where(at) << " is under the ground";
        // A standing player: no wall, roof, fence, tree or prop in his body's space.
        for (float h : {0.6f, 1.1f, 1.6f}) {
            EXPECT_FALSE(Physics::CheckSphere(at + Vector3(0.f, h, 0.f), 0.45f, Physics::kAllLayers,
                                              QueryTriggerInteraction::Ignore))
                << p->gameObject()->name() << " at " << Where(at) << " is blocked " << h << " m up";
        }
        // And no portal that would take him off as he appears.
        for (const Ref<Collider>& c : Physics::OverlapSphere(at + Vector3(0.f, 1.f, 0.f), 0.5f, Physics::kAllLayers,
                                                             QueryTriggerInteraction::Collide)) {
            EXPECT_NE(c->gameObject()->name(), "Portal") << p->gameObject()->name();
        }
    }
}

TEST_P(MapLayout, everyPointFacesIntoTheOpenNotIntoAWall) {
    // A player appears looking the way his point faces: at eye height nothing stands
    // right in front of him.
    constexpr float kEye = 1.6f, kView = 2.5f;
    for (Transform* p : AllPoints()) {
        Vector3 ahead = p->forward();
        ahead.y = 0.f;
        ASSERT_GT(ahead.magnitude(), 0.9f) << p->gameObject()->name() << " is tipped";
        auto hit = Physics::Raycast(p->position() + Vector3(0.f, kEye, 0.f), ahead.normalized(), kView,
                                    Physics::kAllLayers, QueryTriggerInteraction::Ignore);
        EXPECT_FALSE(hit) << p->gameObject()->name() << " at " << Where(p->position()) << " stares at "
                          << hit->collider->gameObject()->name() << " " << hit->distance << " m ahead";
    }
}

TEST_P(MapLayout, pointsOfOneListKeepTheSpawnDistanceSoEachCanBeFreeAtOnce) {
    if (!GetParam().spreadPoints) GTEST_SKIP() << "this map's points stand closer";
    // With the points of a list spread wider than the spawn distance, a player standing on
    // one never makes another busy: team-mates all start in their base.
    for (const auto* list : {&Points().randomPoints, &Points().teamOnePoints, &Points().teamTwoPoints}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            for (std::size_t j = i + 1; j < list->size(); ++j) {
                const float d = Vector3::Distance((*list)[i]->position(), (*list)[j]->position());
                EXPECT_GT(d, SpawnDistance()) << (*list)[i]->gameObject()->name() << " and "
                                              << (*list)[j]->gameObject()->name();
            }
        }
    }
}

TEST_P(MapLayout, theTwoBasesLieAtOppositeEnds) {
    float nearest = 1e9f;
    for (const Ref<Transform>& a : Points().teamOnePoints) {
        for (const Ref<Transform>& b : Points().teamTwoPoints) {
            nearest = std::min(nearest, Vector3::Distance(a->position(), b->position()));
        }
    }
    EXPECT_GT(nearest, GetParam().basesApart);
    // Team one west, team two east.
    for (const Ref<Transform>& a : Points().teamOnePoints) EXPECT_LT(a->position().x, MatchWorld::MapCentre(Id()).x);
    for (const Ref<Transform>& b : Points().teamTwoPoints) EXPECT_GT(b->position().x, MatchWorld::MapCentre(Id()).x);
}

TEST_P(MapLayout, portalsComeInPairsOnLevelGroundAndReachTheDirector) {
    std::vector<Transform*> portals;
    Named(map->transform(), "Portal", portals);
    ASSERT_EQ(static_cast<int>(portals.size()), GetParam().portals);
    if (portals.empty()) return;
    for (Transform* p : portals) {
        const Collider* c = p->gameObject()->GetComponent<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger());
        auto drop = Drop(p->position());
        ASSERT_TRUE(drop);
        EXPECT_LT(std::fabs(*drop), 0.3f);
    }
    // A jump keeps the player's height, so both ends stand at the same height.
    EXPECT_NEAR(portals[0]->position().y, portals[1]->position().y, 0.05f);
    EXPECT_GT(Vector3::Distance(portals[0]->position(), portals[1]->position()), 60.f);
    EXPECT_EQ(gm->portal1.get(), portals[0]);
    EXPECT_EQ(gm->portal2.get(), portals[1]);
    // Arriving on a portal's x and z leaves the player standing in the open.
    for (Transform* p : portals) {
        const Vector3 at = p->position();
        EXPECT_FALSE(Physics::CheckSphere(at + Vector3(0.f, 1.1f, 0.f), 0.45f, Physics::kAllLayers,
                                          QueryTriggerInteraction::Ignore));
    }
}

TEST_P(MapLayout, thePodiumStandsOnOpenGroundAndTheWaitingPointsOnTheCabinFloor) {
    const MPGameManager::PodiumPlace place = MPGameManager::PodiumPlaceFor(Id());
    Vector3 podium = world.podium->transform()->position();
    Quaternion turn = world.podium->transform()->rotation();
    if (place.moved) podium = place.position, turn = Quaternion::Euler(place.euler);
    world.podium->SetActive(false);  // its own blocks are not the ground
    // Over its whole footprint (8 m by 4 m with the backdrop) the first thing below 6 m up
    // is the ground at its foot: no roof, stall, tree or wall where it goes up.
    for (float x = -4.f; x <= 4.f; x += 1.f) {
        for (float z = -2.f; z <= 1.5f; z += 0.5f) {
            const Vector3 p = podium + turn * Vector3(x, 0.f, z);
            auto hit = Physics::Raycast(p + Vector3(0.f, 6.f, 0.f), Vector3::down, 10.f, Physics::kAllLayers,
                                        QueryTriggerInteraction::Ignore);
            ASSERT_TRUE(hit) << "no ground under the podium at " << Where(p);
            EXPECT_NEAR(hit->point.y, podium.y, 0.3f) << "at " << Where(p) << " hit " << hit->collider->gameObject()->name();
        }
    }
    for (const Ref<Transform>& w : world.waitSpawnPoints) {
        auto drop = Drop(w->position());
        ASSERT_TRUE(drop) << w->gameObject()->name();
        EXPECT_LT(std::fabs(*drop), 0.3f) << w->gameObject()->name();
    }
    // The cabin hangs clear of the map: nothing of the map reaches up into it. It hangs over
    // this map, though, for the view from its windows.
    const Vector3 cabin = world.waitSpawnPoints.front()->root()->position();
    const Vector3 middle = MatchWorld::MapCentre(Id());
    EXPECT_LT(Vector2::Distance({cabin.x, cabin.z}, {middle.x, middle.z}), 120.f) << "cabin at " << Where(cabin);
    for (const Ref<Collider>& c :
         Physics::OverlapSphere(cabin, 12.f, Physics::kAllLayers, QueryTriggerInteraction::Collide)) {
        EXPECT_FALSE(c->transform()->IsChildOf(map->transform())) << c->gameObject()->name();
    }
}

TEST_P(MapLayout, theMinimapPictureIsDrawnAtTheHudsScale) {
    if (Id() == 2) {
        // The HUD takes no offset off this map's x: the picture sits on the map group where
        // (x, z) × 1.285 puts the yard's middle, at 1.285 units a metre.
        GameObject* go = GameObject::Create("ppGroundMap");
        RectTransform* rect = go->AddComponent<RectTransform>();
        Image* image = go->AddComponent<Image>();
        ParkourPlayGround::DressMinimap(go);
        ASSERT_TRUE(image->sprite() && image->sprite()->texture());
        const Vector3 middle = MatchWorld::MapCentre(Id());
        EXPECT_NEAR(rect->anchoredPosition().x, middle.x * 1.285f, 0.01f);
        EXPECT_NEAR(rect->anchoredPosition().y, middle.z * 1.285f, 0.01f);
        EXPECT_NEAR(rect->sizeDelta().x, ParkourPlayGround::kPictureMetres * 1.285f, 0.01f);
        EXPECT_NEAR(rect->sizeDelta().y, ParkourPlayGround::kPictureMetres * 1.285f, 0.01f);
        return;
    }
    std::shared_ptr<Sprite> picture = MapPictures::For(Id());
    ASSERT_TRUE(picture);
    const Texture2D* t = picture->texture().get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), MapPictures::kPixels);
    // 1.285 units a metre over the HUD's 600-unit map: the picture covers 467 m.
    EXPECT_NEAR(MapKit::PictureMetres(), 600.f / 1.285f, 0.01f);
    EXPECT_EQ(MapPictures::For(Id()), picture) << "made once per context";
}

INSTANTIATE_TEST_SUITE_P(Table, MapLayout, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the picture's drawing ---------------------------------------------------------------

class MapPicture : public EngineFixture {};

TEST_F(MapPicture, aFootprintLandsWhereTheMinimapsFormulaPutsItsMetres) {
    // A 20 m square 100 m east and 50 m north of the middle, and a turned strip west.
    MapKit::MapBuilder m("Sketch", {1000.f, -8.39f, 0.f}, true);
    m.AddFootprint({100.f, 1.f, 50.f}, 20.f, 20.f, 0.f, Color::red);
    m.AddFootprint({-100.f, 0.5f, 0.f}, 4.f, 60.f, 90.f, Color::blue);
    EXPECT_EQ(m.root(), nullptr) << "a picture-only builder makes no objects";
    const int n = 467;  // one pixel a metre
    auto t = MapKit::DrawPicture(m, n, Color::green);
    auto px = [&](float x, float z) {
        // The HUD puts world metres at 1.285 units from the picture's middle.
        const float half = MapKit::PictureMetres() * 0.5f;
        const float perPixel = MapKit::PictureMetres() / static_cast<float>(n);
        return t->GetPixel(static_cast<int>((x + half) / perPixel), static_cast<int>((z + half) / perPixel));
    };
    EXPECT_EQ(px(100.f, 50.f), Color::red);
    EXPECT_EQ(px(108.f, 58.f), Color::red);
    EXPECT_EQ(px(100.f, 62.f), Color::green);
    EXPECT_EQ(px(87.f, 50.f), Color::green);
    // Turned a quarter, the 60 m strip runs west to east.
    EXPECT_EQ(px(-125.f, 0.f), Color::blue);
    EXPECT_EQ(px(-100.f, 20.f), Color::green);
    // North is up: the square's pixel row lies above the middle row.
    EXPECT_EQ(t->GetPixel(n / 2, n / 2), Color::green);
}

TEST_F(MapPicture, aTurnedFootprintTurnsTheWayTheGeometryDoes) {
    // Yaw turns the footprint's length (+z) towards east (+x), as a yawed box's faces turn.
    MapKit::MapBuilder m("Sketch", Vector3::zero, true);
    m.AddFootprint({0.f, 0.5f, 0.f}, 3.f, 60.f, 30.f, Color::red);
    auto t = MapKit::DrawPicture(m, 467, Color::green);
    const Vector3 along = Quaternion::Euler(0.f, 30.f, 0.f) * Vector3(0.f, 0.f, 25.f);
    const int mid = 467 / 2;
    auto px = [&](float x, float z) { return t->GetPixel(mid + static_cast<int>(x), mid + static_cast<int>(z)); };
    EXPECT_EQ(px(along.x, along.z), Color::red);
    EXPECT_EQ(px(-along.x, along.z), Color::green) << "turned the wrong way";
}

TEST_F(MapPicture, higherFootprintsCoverLowerOnesWhateverTheOrderTheyWereLaidIn) {
    MapKit::MapBuilder m("Sketch", Vector3::zero, true);
    m.AddFootprint({0.f, 9.f, 0.f}, 10.f, 10.f, 0.f, Color::red);    // a roof, laid first
    m.AddFootprint({0.f, 0.1f, 0.f}, 40.f, 40.f, 0.f, Color::blue);  // the pavement round it
    auto t = MapKit::DrawPicture(m, 467, Color::green);
    const int mid = 467 / 2;
    EXPECT_EQ(t->GetPixel(mid, mid), Color::red);
    EXPECT_EQ(t->GetPixel(mid + 12, mid), Color::blue);
}

}  // namespace
