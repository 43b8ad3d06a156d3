/*
 * Checks what physics queries report in small scenes laid out along an axis, where distances can
 * be worked out by hand: a unit box centred at z = 3 is met at 2.5. One table drives mask and
 * trigger rules through six kinds of query, another compares a cast that skips a whole transform
 * tree with the answer picked from a full hit list, and the remaining tests look at single
 * properties. Some tests change a collider and ask again with no step between, so a query must
 * pick up such changes itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace {

class QueryTest : public PhysicsFixture {
protected:
    // Along +x from the origin: a solid box at x = 5 on layer 8, a trigger box at x = 3.
    void Lane() {
        // The solid box is created first although the trigger is nearer, so creation order and
        // distance order disagree: casts that see both report Trigger first, overlaps report
        // Solid.
        solid = Box("Solid", {5, 0, 0}, Vector3::one, false);
        solid->SetLayer(8);
        trigger = Box("Trigger", {3, 0, 0}, Vector3::one, false);
        trigger->GetComponent<Collider>()->SetIsTrigger(true);
    }
    // Along +z: a kinematic car body at z = 3 with a second box at 5, a trigger riding on it
    // at 7 and a child body of its own at 9.
    GameObject* CarAlongZ() {
        GameObject* car = Box("Car", {0, 0, 3}, Vector3::one);
        // Kinematic, like the trailer, so a step leaves the row where it was built.
        BodyOf(car)->SetIsKinematic(true);
        // Passing true keeps the world position, so the nose stays at z = 5 instead of landing at
        // 3 + 5 = 8.
        Box("Nose", {0, 0, 5}, Vector3::one, false)->transform()->SetParent(car->transform(), true);
        GameObject* sensor = Box("Sensor", {0, 0, 7}, Vector3::one, false);
        sensor->GetComponent<Collider>()->SetIsTrigger(true);
        sensor->transform()->SetParent(car->transform(), true);
        GameObject* trailer = Box("Trailer", {0, 0, 9}, Vector3::one);
        BodyOf(trailer)->SetIsKinematic(true);
        trailer->transform()->SetParent(car->transform(), true);
        return car;
    }
    GameObject* solid = nullptr;
    GameObject* trigger = nullptr;
};

// Each query asked along the lane with a mask and a trigger rule: what it finds first.
enum class Query { Raycast, RaycastAll, Linecast, SphereCast, OverlapSphere, CheckSphere };

struct FilterCase {
    const char* name;
    Query query;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // name of the first collider found, "" for none
};

constexpr int kLayer8 = 1 << 8;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kCollide = QueryTriggerInteraction::Collide;

// The mask written kLayer8 ^ -1 flips all the bits of kLayer8 and so equals ~kLayer8.
const FilterCase kFilters[] = {
    {"raycastSkipsTriggersWhenTold", Query::Raycast, Physics::kAllLayers, kIgnore, "Solid"},
    {"raycastHitsTriggersWhenAsked", Query::Raycast, Physics::kAllLayers, kCollide, "Trigger"},
    {"raycastSkipsMaskedLayers", Query::Raycast, ~kLayer8, kIgnore, ""},
    {"raycastAllSkipsTriggersWhenTold", Query::RaycastAll, Physics::kAllLayers, kIgnore, "Solid"},
    {"raycastAllListsTriggersWhenAsked", Query::RaycastAll, Physics::kAllLayers, kCollide,
     "Trigger"},
    {"raycastAllSkipsMaskedLayers", Query::RaycastAll, kLayer8 ^ -1, kCollide, "Trigger"},
    {"linecastSkipsTriggersWhenTold", Query::Linecast, Physics::kAllLayers, kIgnore, "Solid"},
    {"linecastHitsTriggersWhenAsked", Query::Linecast, Physics::kAllLayers, kCollide, "Trigger"},
    {"linecastSkipsMaskedLayers", Query::Linecast, ~kLayer8, kIgnore, ""},
    {"sphereCastSkipsTriggersWhenTold", Query::SphereCast, Physics::kAllLayers, kIgnore, "Solid"},
    {"sphereCastHitsTriggersWhenAsked", Query::SphereCast, Physics::kAllLayers, kCollide,
     "Trigger"},
    {"sphereCastSkipsMaskedLayers", Query::SphereCast, ~kLayer8, kIgnore, ""},
    {"overlapSkipsTriggersWhenTold", Query::OverlapSphere, Physics::kAllLayers, kIgnore, "Solid"},
    {"overlapFindsTriggersWhenAsked", Query::OverlapSphere, Physics::kAllLayers, kCollide, "Solid"},
    {"overlapSkipsMaskedLayers", Query::OverlapSphere, ~kLayer8, kIgnore, ""},
    {"checkSphereSkipsTriggersWhenTold", Query::CheckSphere, ~kLayer8, kIgnore, ""},
    {"checkSphereCountsTriggersWhenAsked", Query::CheckSphere, ~kLayer8, kCollide, "yes"},
    {"checkSphereSeesTheMaskedInLayer", Query::CheckSphere, kLayer8, kIgnore, "yes"},
};

class QueryFilterTest : public QueryTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(QueryFilterTest, findsWhatTheMaskAndTriggerRuleAllow) {
    Lane();
    const FilterCase& c = GetParam();
    // Stays empty when nothing is hit, matching the rows that expect "".
    std::string found;
    auto name = [](const auto& hit) {
        return hit ? hit->collider->gameObject()->name() : std::string();
    };
    switch (c.query) {
        case Query::Raycast:
            found = name(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 20, c.mask, c.triggers));
            break;
        case Query::RaycastAll: {
            auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20, c.mask, c.triggers);
            if (!all.empty()) found = all.front().collider->gameObject()->name();
            break;
        }
        // Takes an end point, not a direction and length; x = 10 lies beyond the solid box's far
        // face at 5.5.
        case Query::Linecast:
            found = name(Physics::Linecast({0, 0, 0}, {10, 0, 0}, c.mask, c.triggers));
            break;
        case Query::SphereCast:
            found = name(Physics::SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, 20, c.mask, c.triggers));
            break;
        // From x = 3 to 5 the sphere reaches half a unit into each box: the trigger spans 2.5 to
        // 3.5, the solid 4.5 to 5.5.
        case Query::OverlapSphere: {
            // Covers both boxes; the list is in creation order, the solid box first.
            auto all = Physics::OverlapSphere({4, 0, 0}, 1.f, c.mask, c.triggers);
            if (!all.empty()) found = all.front()->gameObject()->name();
            // The one overlap row with this rule uses all layers, so both boxes count; a row that
            // also masked layer 8 would need another number here.
            if (c.triggers == kCollide) {
                EXPECT_EQ(all.size(), 2u);
            }
            break;
        }
        // Only a yes or no comes back. With layer 8 masked out, the trigger box alone can turn the
        // answer to "yes".
        case Query::CheckSphere:
            found = Physics::CheckSphere({4, 0, 0}, 1.f, c.mask, c.triggers) ? "yes" : "";
            break;
    }
    EXPECT_EQ(found, c.expect);
}

INSTANTIATE_TEST_SUITE_P(Table, QueryFilterTest, testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, aRayHitCarriesPointNormalDistanceColliderBodyAndTransform) {
    // The body goes on the parent and the collider on the child, so the checks below can tell
    // which object each field of the hit refers to.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, 10});
    GameObject* door = Box("Door", {0, 0, 10}, {2, 2, 2}, false);
    door->transform()->SetParent(car->transform());
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    // An unnormalised direction is fine.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 7}, 50);
    ASSERT_TRUE(hit);
    // The door's near face is at 10 - 1 = 9. The distance is in world units, not in multiples of
    // the direction, which would give 9 / 7, about 1.29.
    EXPECT_NEAR(hit->distance, 9.f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
    EXPECT_EQ(hit->collider->gameObject(), door);
    EXPECT_EQ(hit->rigidbody.get(), car->GetComponent<Rigidbody>());
    // The transform is that of the object with the body, not of the door that was struck.
    EXPECT_EQ(hit->transform.get(), car->transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));
}

TEST_F(QueryTest, raycastAllListsEveryColliderNearestFirst) {
    // Created in the order 3, 1, 2, so neither creation order nor its reverse gives the sorted
    // list by chance.
    for (int i : {3, 1, 2}) Box("Box" + std::to_string(i), {0, 0, i * 3.f}, Vector3::one, false);
    auto all = Physics::RaycastAll({0, 0, 0}, Vector3::forward, 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name(), "Box1");
    EXPECT_EQ(all[1].collider->gameObject()->name(), "Box2");
    EXPECT_EQ(all[2].collider->gameObject()->name(), "Box3");
}

// Along +z: a car body (two boxes on one rigidbody) with a trigger riding on it and a child
// body of its own, then a wall. Casting past the car leaves out its two boxes only, and what
// is left is RaycastAll's list in the same order with the same hits.
TEST_F(QueryTest, raycastAllPastABodyDropsOnlyThatBodysOwnColliders) {
    GameObject* car = CarAlongZ();
    Box("Wall", {0, 0, 11}, Vector3::one, false);
    StepFixed();

    const auto all = Physics::RaycastAll({0, 0, 0}, Vector3::forward, 100, Physics::kAllLayers,
                                         QueryTriggerInteraction::Collide);
    const auto past = Physics::RaycastAllPast(*BodyOf(car), {0, 0, 0}, Vector3::forward, 100,
                                              Physics::kAllLayers, QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& h : all) names.push_back(h.collider->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Car", "Nose", "Sensor", "Trailer", "Wall"}));
    std::vector<const RaycastHit*> kept;
    for (const RaycastHit& h : all) {
        // Leaves out Car and Nose. Sensor stays because it is a trigger, Trailer because it has
        // its own body, Wall because it has none.
        if (h.collider->attachedRigidbody() != BodyOf(car) || h.collider->isTrigger()) kept.push_back(&h);
    }
    ASSERT_EQ(past.size(), kept.size());
    for (std::size_t i = 0; i < past.size(); ++i) {
        EXPECT_EQ(past[i].collider.get(), kept[i]->collider.get());
        // Exact, not near: the shorter list must carry the same numbers as the full one.
        EXPECT_EQ(past[i].distance, kept[i]->distance);
        EXPECT_EQ(past[i].point, kept[i]->point);
        EXPECT_EQ(past[i].normal, kept[i]->normal);
    }
    EXPECT_EQ(past.size(), 3u);
}

// The nearest hit off a car's tree, asked of one nearest-hit cast, against the answer worked
// out from the full list: RaycastAllPast's first hit whose transform is outside the car. The
// car carries a second box, a trigger and a child body (all in its tree, so passed over); off
// the car stand a wall and its twin side by side (they meet the ray a hair apart), a room some
// rays start inside, a trailer of another car, and the ground.
struct PastTreeCase {
    const char* name;
    Vector3 origin, direction;
    float length;
    int mask;
    QueryTriggerInteraction triggers;
};

// tooShortToLeaveTheCar ends at z = 10, past the trailer's far face at 9.5 but before the walls at
// 10.5, so no hit is left. theOlderTwinLeftOutByItsLayer masks out the wall on layer 8 and leaves
// the twin. The ray down from the car meets the ground at distance 2, within its length of 5.
const PastTreeCase kPastTree[] = {
    {"alongTheCarToTheTwinWalls", {0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, kCollide},
    {"alongTheCarIgnoringTriggers", {0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, kIgnore},
    {"tooShortToLeaveTheCar", {0, 0, 0}, {0, 0, 1}, 10, Physics::kAllLayers, kCollide},
    {"theOlderTwinLeftOutByItsLayer", {0, 0, 0}, {0, 0, 1}, 100, ~kLayer8, kCollide},
    {"downFromTheCarOntoTheGround", {0, 0, 3}, {0, -1, 0}, 5, Physics::kAllLayers, kCollide},
    {"startingInsideTheRoom", {-6, 0, 0}, {0, 0, 1}, 40, Physics::kAllLayers, kCollide},
    {"startingInsideTheCarsSensor", {0, 0, 7}, {0, 0, 1}, 40, Physics::kAllLayers, kCollide},
    {"startingInsideTheCar", {0, 0, 3}, {0, 0, 1}, 40, Physics::kAllLayers, kCollide},
    {"acrossTheOtherCarsTrailer", {4, 0, 14}, {-1, 0, 0}, 20, Physics::kAllLayers, kCollide},
    {"intoTheSky", {0, 0, 0}, {0, 1, 0}, 50, Physics::kAllLayers, kCollide},
};

class RaycastPastTreeTest : public QueryTest, public testing::WithParamInterface<PastTreeCase> {};

TEST_P(RaycastPastTreeTest, findsTheFirstHitOfTheFullListOffTheTree) {
    const PastTreeCase& c = GetParam();
    // With its top at -2 the ground stays clear of the rays that run level at y = 0.
    Ground(-2.f);
    GameObject* car = CarAlongZ();
    // Wall spans x from -1 to 1 and Twin from -0.5 to 1.5, both with the near face at z = 10.5, so
    // a ray at x = 0 meets both and the choice between them has to match the list's.
    Box("Wall", {0, 0, 11}, {2, 1, 1}, false)->SetLayer(8);
    Box("Twin", {0.5f, 0, 11}, {2, 1, 1}, false);
    Box("Room", {-6, 0, 0}, {4, 4, 4}, false);
    GameObject* other = Box("Other Car", {0, 0, 20}, Vector3::one);
    BodyOf(other)->SetIsKinematic(true);
    GameObject* otherTrailer = Box("Other Trailer", {0, 0, 14}, Vector3::one);
    BodyOf(otherTrailer)->SetIsKinematic(true);
    otherTrailer->transform()->SetParent(other->transform(), true);
    StepFixed();

    const Rigidbody& skipped = *BodyOf(car);
    const Transform* tree = car->transform();
    const RaycastHit* want = nullptr;
    const auto all = Physics::RaycastAllPast(skipped, c.origin, c.direction, c.length, c.mask, c.triggers);
    for (const RaycastHit& h : all) {
        // Sensor and Trailer can still be in this list, as RaycastAllPast drops only the body's
        // own non-trigger colliders; this check passes over them.
        if (!h.transform->IsChildOf(tree)) {
            want = &h;
            break;
        }
    }
    const auto got = Physics::RaycastPastTree(skipped, *tree, c.origin, c.direction, c.length, c.mask, c.triggers);
    // Finding nothing on both sides is a pass; the return below then keeps the empty results from
    // being dereferenced.
    ASSERT_EQ(got.has_value(), want != nullptr);
    if (!want) return;
    EXPECT_EQ(got->collider.get(), want->collider.get()) << got->collider->gameObject()->name() << " for "
                                                        << want->collider->gameObject()->name();
    EXPECT_EQ(got->transform.get(), want->transform.get());
    EXPECT_EQ(got->rigidbody.get(), want->rigidbody.get());
    EXPECT_EQ(got->distance, want->distance);
    EXPECT_EQ(got->point, want->point);
    EXPECT_EQ(got->normal, want->normal);
}

INSTANTIATE_TEST_SUITE_P(Table, RaycastPastTreeTest, testing::ValuesIn(kPastTree),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, castsThatStartInsideAColliderDoNotReportIt) {
    Box("Room", {0, 0, 0}, {4, 4, 4}, false);
    Box("Far", {0, 0, 10}, Vector3::one, false);
    auto ray = Physics::Raycast({0, 0, 0}, Vector3::forward, 100);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider->gameObject()->name(), "Far");
    auto sweep = Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward, 100);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->collider->gameObject()->name(), "Far");
    // The sphere's centre stops one radius before the near face at 9.5: 9.5 - 0.5 = 9.
    EXPECT_NEAR(sweep->distance, 9.f, 1e-2f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::forward, 100).size(), 1u);
}

TEST_F(QueryTest, anOverlapOfRadiusZeroFindsTheCollidersContainingThePoint) {
    Box("Room", {0, 0, 0}, {4, 4, 4}, false);
    Ball("Ball", {1, 0, 0}, 0.5f, false);
    // The origin is inside the room, which spans -2 to 2, but outside the ball, which starts at x
    // = 0.5. The next point is the ball's centre and lies in both.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({1, 0, 0}, 0.f).size(), 2u);
    EXPECT_TRUE(Physics::OverlapSphere({9, 9, 9}, 0.f).empty());
}

TEST_F(QueryTest, theDefaultMaskSkipsTheIgnoreRaycastLayer) {
    GameObject* hidden = Box("Hidden", {0, 0, 3}, Vector3::one, false);
    hidden->SetLayer(Physics::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 10, Physics::kAllLayers));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 3}, 0.1f));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 1u);  // every layer by default
}

TEST_F(QueryTest, aLayerChangeIsSeenByTheNextQuery) {
    GameObject* box = Box("Box", {0, 0, 3}, Vector3::one, false);
    // A mask holds bits, not layer numbers: 1 selects layer 0, where the box is until SetLayer,
    // and layer 5 is asked for as 1 << 5 = 32.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 10, 1));
    box->SetLayer(5);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, 10, 1));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, 10, 1 << 5));
}

TEST_F(QueryTest, aMovedStaticColliderIsHitWhereItNowIs) {
    GameObject* box = Box("Box", {0, 0, 3}, Vector3::one, false);
    box->transform()->SetPosition({0, 0, 6});
    auto hit = Physics::Raycast({0, 0, 0}, Vector3::forward);
    ASSERT_TRUE(hit);
    // No step has run since the move, yet the face must be found at 6 - 0.5 = 5.5. The resize
    // below brings it to 6 - 1.5 = 4.5.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    box->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, Vector3::forward)->distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, aMeshHitReportsTheTriangleAndTheTextureCoordinate) {
    // A 2 x 2 quad in the plane z = 4, uv running 0..1 across it.
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{-1, -1, 4}, {1, -1, 4}, {1, 1, 4}, {-1, 1, 4}};
    // The triangles share the diagonal from (-1, -1) to (1, 1): index 0 is the half where x > y,
    // index 1 the half where x < y. This winding points the cross product of the edges along -z,
    // towards the rays' origin, in line with the normal expected below.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshCollider>([&](MeshCollider& m) { m.SetSharedMesh(mesh); });
    auto hit = Physics::Raycast({0.5f, -0.5f, 0}, Vector3::forward);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.f, 1e-3f);
    EXPECT_EQ(hit->triangleIndex, 0);
    // The hit at x = 0.5, y = -0.5 maps to u = (0.5 + 1) / 2 = 0.75 and v = (-0.5 + 1) / 2 = 0.25.
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-3f);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
    EXPECT_EQ(Physics::Raycast({-0.5f, 0.5f, 0}, Vector3::forward)->triangleIndex, 1);
}

TEST_F(QueryTest, aBadMeshIsLoggedAndCollidesWithNothing) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{0, 0, 4}, {1, 0, 4}};
    // Index 7 is out of range, as the only vertices are 0 and 1.
    mesh->triangles = {0, 1, 7};
    GameObject* go = GameObject::Create("Broken");
    go->AddComponent<MeshCollider>([&](MeshCollider& m) { m.SetSharedMesh(mesh); });
    EXPECT_FALSE(Physics::Raycast({0.2f, 0.1f, 0}, Vector3::forward));
    // One entry in total: the mesh is reported once, and the ray cast at it adds no second error.
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
