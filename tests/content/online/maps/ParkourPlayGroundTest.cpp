// The Parkour Playground as the match scene gets it: the registered template, the spawn
// manager's lists for map 2, the waiting area moved there and the podium's place; every
// place stands on something and in the clear, the bases lie at opposite ends, the portals
// come as a pair handed to the director, the breakables and props carry their tags, and the
// minimap picture sits where the HUD's formula looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/online/MatchWorld.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"
#include "interface/MobileInputGet.h"
#include "online/match/MPGameManager.h"
#include "online/match/SpawnManager.h"
#include "support/EngineFixture.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"

namespace {

constexpr int kMap = 2;
constexpr float kSpawnDistance = 8.f;  // the map's free-spawn distance
constexpr float kGroundReach = 2.f;    // a place's floor lies at most this far below it

std::vector<Transform*> Named(const std::string& name) {
    std::vector<Transform*> out;
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        if (t->gameObject()->name() == name) out.push_back(t);
    }
    return out;
}

class ParkourPlayGroundTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The director is there when the scene lays out its map: the portals go to it.
        director = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        built = MatchWorld::Build();
        ASSERT_GT(built.mapPrefabs.size(), static_cast<std::size_t>(kMap));
        map = Object::Instantiate(*built.mapPrefabs[kMap], Vector3::zero, Quaternion::identity);
        ASSERT_NE(map, nullptr);
        Transform* area = built.waitSpawnPoints.front()->root();
        area->SetPosition(area->position() + MPGameManager::WaitingAreaShift(kMap));
        Step();
    }

    const MapSpawnPoints& Points() const { return built.spawner->mapPoints[kMap]; }

    // The distance down to the first solid thing under `p` (from 10 cm above it), or -1.
    static float Floor(Vector3 p) {
        const auto hit =
            Physics::Raycast(p + Vector3(0.f, 0.1f, 0.f), Vector3::down, 10.f, Physics::kDefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore);
        return hit ? hit->distance - 0.1f : -1.f;
    }
    // A standing player's room: nothing solid where his body would be, nor over his head
    // (under a ramp or inside a hollow shape).
    static bool Clear(Vector3 p) {
        if (Physics::Raycast(p + Vector3(0.f, 0.1f, 0.f), Vector3::up, 2.1f, Physics::kAllLayers,
                             QueryTriggerInteraction::Ignore)) {
            return false;
        }
        for (float up : {0.55f, 1.0f, 1.45f}) {
            if (Physics::CheckSphere(p + Vector3(0.f, up, 0.f), 0.45f, Physics::kAllLayers,
                                     QueryTriggerInteraction::Ignore)) {
                return false;
            }
        }
        return true;
    }
    static void ExpectStandable(Transform* t, const std::string& what) {
        ASSERT_NE(t, nullptr) << what;
        const float down = Floor(t->position());
        EXPECT_GE(down, -0.01f) << what << " has nothing under it";
        EXPECT_LE(down, kGroundReach) << what << " floats";
        EXPECT_TRUE(Clear(t->position())) << what << " is inside something";
    }

    MPGameManager* director = nullptr;
    MatchWorld::Built built;
    GameObject* map = nullptr;
};

TEST_F(ParkourPlayGroundTest, everySpawnListHasPointsOnSolidGroundInTheClear) {
    const MapSpawnPoints& m = Points();
    ASSERT_FALSE(m.randomPoints.empty());
    ASSERT_FALSE(m.teamOnePoints.empty());
    ASSERT_FALSE(m.teamTwoPoints.empty());
    for (const auto* list : {&m.randomPoints, &m.teamOnePoints, &m.teamTwoPoints}) {
        for (const Ref<Transform>& p : *list) ExpectStandable(p.get(), p ? p->gameObject()->name() : "a lost point");
    }
    // The all-points list is the three in order, as the scene stores it.
    const auto& all = built.spawner->ppGroundPoints;
    ASSERT_EQ(all.size(), m.randomPoints.size() + m.teamOnePoints.size() + m.teamTwoPoints.size());
    EXPECT_EQ(all.front().get(), m.randomPoints.front().get());
    EXPECT_EQ(all.back().get(), m.teamTwoPoints.back().get());
}

TEST_F(ParkourPlayGroundTest, noTwoOpenPointsAreCloserThanTheSpawnDistance) {
    // Else one player would make two points busy at once.
    const auto& r = Points().randomPoints;
    for (std::size_t i = 0; i < r.size(); ++i) {
        for (std::size_t j = i + 1; j < r.size(); ++j) {
            EXPECT_GE(Vector3::Distance(r[i]->position(), r[j]->position()), kSpawnDistance)
                << r[i]->gameObject()->name() << " and " << r[j]->gameObject()->name();
        }
    }
}

TEST_F(ParkourPlayGroundTest, theBasesLieAtOppositeEndsOfTheYard) {
    const Vector3 c = ParkourPlayGround::kCentre;
    float nearest = 1e9f;
    for (const Ref<Transform>& a : Points().teamOnePoints) {
        EXPECT_LT(a->position().x, c.x - 30.f) << a->gameObject()->name();
        for (const Ref<Transform>& b : Points().teamTwoPoints) {
            nearest = std::min(nearest, Vector3::Distance(a->position(), b->position()));
        }
    }
    for (const Ref<Transform>& b : Points().teamTwoPoints) EXPECT_GT(b->position().x, c.x + 30.f);
    EXPECT_GT(nearest, 70.f);
}

TEST_F(ParkourPlayGroundTest, teamTwosBaseIsTeamOnesTurnedAboutTheYardsMiddle) {
    // Neither side is the better one: each team-two point is its team-one point turned half
    // round about the yard's middle, and faces the opposite way.
    const Vector3 c = ParkourPlayGround::kCentre;
    const auto& one = Points().teamOnePoints;
    const auto& two = Points().teamTwoPoints;
    ASSERT_EQ(one.size(), two.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        const Vector3 a = one[i]->position() - c, b = two[i]->position() - c;
        EXPECT_LT(Vector3::Distance(Vector3(-a.x, a.y, -a.z), b), 0.01f) << two[i]->gameObject()->name();
        EXPECT_LT(Vector3::Distance(one[i]->forward(), -two[i]->forward()), 0.01f) << two[i]->gameObject()->name();
    }
}

TEST_F(ParkourPlayGroundTest, thePortalsComeAsAPairOfTriggersHandedToTheDirector) {
    const std::vector<Transform*> portals = Named("Portal");
    ASSERT_EQ(portals.size(), 2u);
    for (Transform* p : portals) {
        const Collider* c = p->GetComponent<Collider>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger());
        EXPECT_GE(Floor(p->position()), -0.01f);
    }
    EXPECT_GT(Vector3::Distance(portals[0]->position(), portals[1]->position()), 50.f);
    ASSERT_TRUE(director->portal1 && director->portal2);
    EXPECT_NE(director->portal1.get(), director->portal2.get());
    for (Transform* p : {director->portal1.get(), director->portal2.get()}) {
        EXPECT_TRUE(std::find(portals.begin(), portals.end(), p) != portals.end());
    }
}

TEST_F(ParkourPlayGroundTest, thePodiumAndTheWaitingPlacesStandOnFloor) {
    const auto podium = MPGameManager::PodiumPlaceFor(kMap);
    ASSERT_TRUE(podium.moved);
    const float down = Floor(podium.position);
    EXPECT_GE(down, -0.01f);
    EXPECT_LE(down, kGroundReach);
    // Room for the steps and their backdrop (8 m across), clear of the ground under them.
    EXPECT_FALSE(Physics::CheckSphere(podium.position + Vector3(0.f, 4.5f, 0.f), 4.2f, Physics::kAllLayers,
                                      QueryTriggerInteraction::Ignore));
    for (const Ref<Transform>& w : built.waitSpawnPoints) ExpectStandable(w.get(), w->gameObject()->name());
}

TEST_F(ParkourPlayGroundTest, breakablesAndPropsCarryTheTagsTheBlastAndTheShotsLookFor) {
    int fences = 0, trees = 0, loose = 0, act = 0;
    for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
        GameObject* go = t->gameObject();
        if (go->tag() == "Fence") {
            ++fences;
            // The fence itself is the collider's parent, which a break switches off.
            ASSERT_NE(t->parent(), nullptr);
            EXPECT_EQ(t->parent()->gameObject()->name(), "Fence");
            EXPECT_NE(go->GetComponent<Collider>(), nullptr);
        } else if (go->tag() == "Tree") {
            ++trees;
            bool solidChild = false;
            for (int i = 0; i < t->childCount(); ++i) {
                const Collider* c = t->GetChild(i)->GetComponent<Collider>();
                solidChild = solidChild || (c && !c->isTrigger());
            }
            EXPECT_TRUE(solidChild);
        } else if (go->tag() == "Phzx") {
            ++loose;
            EXPECT_NE(go->GetComponent<Collider>(), nullptr);
        } else if (go->tag() == "Act") {
            ++act;
            EXPECT_NE(go->GetComponent<Collider>(), nullptr);
        }
    }
    EXPECT_GE(fences, 16);
    EXPECT_GE(trees, 10);
    EXPECT_GE(loose, 16);
    EXPECT_EQ(act, 1);
}

TEST_F(ParkourPlayGroundTest, theVehiclePlacesAreMarkedOnGround) {
    struct Want {
        const char* name;
        std::size_t count;
    };
    for (const Want& w : {Want{"Car Place", 2}, Want{"Helicopter Place", 1}, Want{"Plane Place", 1}}) {
        const std::vector<Transform*> places = Named(w.name);
        ASSERT_EQ(places.size(), w.count) << w.name;
        for (Transform* p : places) {
            const float down = Floor(p->position());
            EXPECT_GE(down, -0.01f) << w.name;
            EXPECT_LE(down, 0.5f) << w.name;
            // Room for the vehicle: a helicopter's rotor, a car's body. The map comes with
            // its cars parked on their places: only a parked vehicle's own parts may be there.
            for (const Ref<Collider>& c : Physics::OverlapSphere(p->position() + Vector3(0.f, 1.6f, 0.f), 1.4f,
                                                                 Physics::kAllLayers, QueryTriggerInteraction::Ignore)) {
                const Transform* root = c ? c->transform()->root() : nullptr;
                const bool vehicle = root && (root->GetComponent<MobileInputGet>() || root->GetComponent<HeliController>() ||
                                              root->GetComponent<EasyAirplaneControls>());
                EXPECT_TRUE(vehicle) << w.name << ": " << (c ? c->gameObject()->name() : "?");
            }
        }
    }
}

// ---- the airspace ----

TEST_F(EngineFixture, theYardsAirspacePutsAwayOnlyTheCloudsInsideIt) {
    GameObject* area = GameObject::Create("Waiting Area");
    // They hang with the cabin's interior, as the match scene has them.
    GameObject* interior = GameObject::Create("Airship Interior");
    interior->transform()->SetParent(area->transform(), false);
    GameObject* clouds = GameObject::Create("Clouds");
    clouds->transform()->SetParent(interior->transform(), false);
    auto cloud = [&](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(clouds->transform(), false);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({6.f, 2.f, 6.f});
        return go;
    };
    GameObject* inside = cloud("In The Yard", {10.f, 5.f, 10.f});
    GameObject* edge = cloud("Over The Wall", {21.f, 5.f, 0.f});  // reaches 2 m into the box
    GameObject* outside = cloud("Over The City", {60.f, 5.f, 0.f});
    GameObject* above = cloud("High Up", {0.f, 60.f, 0.f});
    GameObject::Create("Map")->AddComponent<MapAirspace>([](MapAirspace& a) {
        a.min = {-20.f, -5.f, -20.f};
        a.max = {20.f, 45.f, 20.f};
    });
    Step();
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_FALSE(edge->activeSelf());
    EXPECT_TRUE(outside->activeSelf());
    EXPECT_TRUE(above->activeSelf());
}

// ---- the minimap ----

struct PictureCase {
    const char* name;
    Vector3 local;  // where the player stands, map-local
    bool (*looks)(Color);
};
const PictureCase kPictures[] = {
    {"westBaseIsRed", {-49.f, 0.f, 0.f}, [](Color c) { return c.r > c.b + 0.2f; }},
    {"eastBaseIsBlue", {49.f, 0.f, 0.f}, [](Color c) { return c.b > c.r + 0.2f; }},
    {"theGrassStripIsGreen", {20.f, 0.f, 40.f}, [](Color c) { return c.g > c.r && c.g > c.b; }},
    {"theYardFloorIsPale", {-8.f, 0.f, -30.f}, [](Color c) { return c.r > 0.6f && c.g > 0.6f; }},
};

class ParkourPicture : public EngineFixture, public testing::WithParamInterface<PictureCase> {};

TEST_P(ParkourPicture, underTheMinimapsMiddleLiesWhatThePlayerStandsOn) {
    GameObject* picture = GameObject::Create("Parkour Playground Picture");
    RectTransform* rect = picture->AddComponent<RectTransform>();
    Image* image = picture->AddComponent<Image>();
    ParkourPlayGround::DressMinimap(picture);
    ASSERT_TRUE(image->sprite() && image->sprite()->texture());
    const Texture2D& tex = *image->sprite()->texture();
    // The HUD moves the map group by (x, z) × −1.285 (no offset on this map): the group's
    // point (x, z) × 1.285 comes under the window's middle.
    const Vector3 world = ParkourPlayGround::kCentre + GetParam().local;
    const Vector2 under = Vector2(world.x, world.z) * 1.285f;
    const Vector2 uv = Vector2((under.x - rect->anchoredPosition().x) / rect->sizeDelta().x + 0.5f,
                               (under.y - rect->anchoredPosition().y) / rect->sizeDelta().y + 0.5f);
    ASSERT_GT(uv.x, 0.f);
    ASSERT_LT(uv.x, 1.f);
    ASSERT_GT(uv.y, 0.f);
    ASSERT_LT(uv.y, 1.f);
    const Color c = tex.GetPixel(static_cast<int>(uv.x * tex.width()), static_cast<int>(uv.y * tex.height()));
    EXPECT_TRUE(GetParam().looks(c)) << c.r << " " << c.g << " " << c.b;
}
INSTANTIATE_TEST_SUITE_P(Table, ParkourPicture, testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
