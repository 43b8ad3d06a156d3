/*
 * Casts one seeded series of 3000 rays twice through the same scene and compares the answers line
 * by line. Each row of kRows sets the layers, trigger handling, ray lengths and origins, and
 * whether the cast goes past the car's tree. The test builds the yard, steps it twice, throws the
 * rays with the shortcuts on, turns them off and throws again. Nothing steps between the two
 * passes, so both see the same scene. Throw writes each answer as text, so a mismatch prints the
 * collider and the raw bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GridMesh.h"
#include "PhysicsFixture.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

// Short nearest-hit rays (a wheel's) find their candidates by box instead of Bullet's ray walk.
// Each row throws a few hundred rays through a yard of meshes, boxes, bodies and triggers, and
// every ray must give exactly what Bullet's own ray test gives: the same collider, point,
// normal, distance and triangle, to the bit, or no hit for both.

namespace {

// A 6 x 6 grid of 1 m cells, its heights rising and falling.
std::shared_ptr<PhysicsMesh> Bumps() {
    // Odd corners are raised and even ones stay at 0: (1, 0) is at 0.3 m, (1, 1) at 0.
    // Neighbouring corners along a cell's side thus differ, and no cell is flat.
    return GridMesh(6, [](int x, int z) { return (x + z) % 2 ? 0.3f : 0.f; });
}

enum class Past { Nothing, TheCarsTree };

struct RayRow {
    const char* name;
    int mask = Physics::kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
    Past past = Past::Nothing;
    float shortest = 0.1f, longest = 4.f;  // metres
    bool fromInside = false;               // origins inside the boxes
};

// BuildYard puts the kerb on this layer, so the row with ~kLayer8 has one solid box its rays must
// not report.
constexpr int kLayer8 = 1 << 8;

// Fields a row leaves out keep the defaults of RayRow. The last row draws lengths from 4 to 4.5 m,
// just where the other rows stop.
const RayRow kRows[] = {
    {"nearestOfEverything"},
    {"triggersLeftOut", Physics::kAllLayers, QueryTriggerInteraction::Ignore},
    {"aLayerMaskedOut", ~kLayer8},
    {"pastTheCarsWholeTree", Physics::kAllLayers, QueryTriggerInteraction::Collide, Past::TheCarsTree},
    {"pastTheCarsTreeWithoutTriggers", Physics::kAllLayers, QueryTriggerInteraction::Ignore,
     Past::TheCarsTree},
    {"startingInsideColliders", Physics::kAllLayers, QueryTriggerInteraction::Collide, Past::Nothing,
     0.1f, 4.f, true},
    {"justOverTheShortLength", Physics::kAllLayers, QueryTriggerInteraction::Collide, Past::Nothing,
     4.f, 4.5f},
};

class ShortRayTest : public PhysicsFixture, public testing::WithParamInterface<RayRow> {
protected:
    // Sets car_, which Cast dereferences, so this must run before any ray is thrown. The two
    // meshes differ on purpose: the street is turned, tilted and has no body, while the lift
    // belongs to a kinematic body.
    void BuildYard() {
        GameObject* street = GameObject::Create("Street");
        street->transform()->SetPosition({-3, 0, -3});
        street->transform()->SetEulerAngles({0, 15, 2});
        street->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetSharedMesh(Bumps()); });
        GameObject* lift = GameObject::Create("Lift");
        lift->transform()->SetPosition({-1, 0.8f, 0});
        lift->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetSharedMesh(Bumps()); });
        lift->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
        Box("Kerb", {2, 0.1f, 0}, {1, 0.2f, 6}, false)->SetLayer(8);
        Box("Post", {-2, 1, 2}, {0.3f, 2, 0.3f}, false);
        car_ = Box("Car", {0, 0.9f, -1.5f}, {1.6f, 0.6f, 3});
        // Kinematic, so gravity does not pull the car down during the steps before the rays.
        BodyOf(car_)->SetIsKinematic(true);
        GameObject* roof = Box("Roof", {0, 1.4f, -1.5f}, {1.4f, 0.4f, 1.6f}, false);
        // The roof and the zone are placed in world space first and keep that pose when parented.
        // They give the car's tree a solid child and a trigger child besides its own box.
        roof->transform()->SetParent(car_->transform(), true);
        GameObject* zone = Box("Zone", {0.8f, 0.5f, -0.5f}, {0.6f, 0.6f, 0.6f}, false);
        zone->transform()->SetParent(car_->transform(), true);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Box("Crate", {1, 2, 1});
        Box("Trigger", {-1, 0.5f, -2}, {2, 1, 2}, false)->GetComponent<BoxCollider>()->SetIsTrigger(true);
    }

    std::optional<RaycastHit> Cast(const RayRow& row, Vector3 origin, Vector3 dir, float length) {
        const Rigidbody& body = *BodyOf(car_);
        switch (row.past) {
            case Past::Nothing:
                return Physics::Raycast(origin, dir, length, row.mask, row.triggers);
            case Past::TheCarsTree:
                return Physics::RaycastPastTree(body, *car_->transform(), origin, dir, length, row.mask,
                                                row.triggers);
        }
        // Reached only if `past` holds no named value, as both cases return.
        return std::nullopt;
    }

    std::vector<std::string> Throw(const RayRow& row) {
        // Seeding here, not in the test, makes ray i the same in both passes. The number of draws
        // depends on the row and i alone, never on what was hit.
        Random::InitState(31);
        std::vector<std::string> out;
        for (int i = 0; i < 3000; ++i) {
            Vector3 origin{Random::Range(-3.f, 3.f), Random::Range(-0.5f, 2.5f), Random::Range(-3.f, 3.f)};
            if (row.fromInside) {
                // The centres of the kerb, car, post, crate and trigger as BuildYard places them,
                // so they must change together. Ray 7 takes 7 % 5 = 2, the post. The offsets stay
                // within the thinnest sizes: 0.1 against the post's half width of 0.15, and 0.05
                // against the kerb's half height of 0.1.
                const Vector3 inside[] = {{2, 0.1f, 0}, {0, 0.9f, -1.5f}, {-2, 1, 2}, {1, 2, 1}, {-1, 0.5f, -2}};
                origin = inside[i % 5] + Vector3{Random::Range(-0.1f, 0.1f), Random::Range(-0.05f, 0.05f),
                                                 Random::Range(-0.1f, 0.1f)};
            }
            // Mostly down, as wheels and feet cast, some any way at all.
            Vector3 dir = i % 3 ? Vector3{Random::Range(-0.3f, 0.3f), -1.f, Random::Range(-0.3f, 0.3f)}
                                : Vector3{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
            const float length = Random::Range(row.shortest, row.longest);
            const auto hit = Cast(row, origin, dir, length);
            std::string line = hit ? hit->collider->gameObject()->name() : "-";
            if (hit) {
                // The bits are written, not the decimal value, because std::to_string keeps six
                // decimals and would hide a difference in the last bits.
                for (float f : {hit->point.x, hit->point.y, hit->point.z, hit->normal.x, hit->normal.y,
                                hit->normal.z, hit->distance})
                    line += " " + std::to_string(std::bit_cast<std::uint32_t>(f));
                line += " " + std::to_string(hit->triangleIndex);
            }
            out.push_back(line);
        }
        return out;
    }

    GameObject* car_ = nullptr;
};

TEST_P(ShortRayTest, findsWhatBulletsRayTestFinds) {
    BuildYard();
    StepFixed(2);
    const auto quick = Throw(GetParam());
    // Must come after the first Throw, or both passes would take the general path and the
    // comparison would prove nothing.
    PhysicsWorld::Get().SetShortcuts(false);
    const auto general = Throw(GetParam());
    ASSERT_EQ(quick.size(), general.size());
    int hits = 0;
    for (std::size_t i = 0; i < quick.size(); ++i) {
        EXPECT_EQ(quick[i], general[i]) << "ray " << i;
        // Counted from the general pass, whose "-" marks a miss.
        hits += general[i] != "-";
    }
    // Both answers are checked: rays that hit and rays that miss.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, static_cast<int>(general.size()));
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ShortRayTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
