/*
 * Builds one scene of static boxes, a trigger, a compound body, a ball and a kinematic slider,
 * then checks batched sphere overlaps against a simpler reference. The first suite compares each
 * batch entry with a single query; the second compares a filtered batch with an unfiltered one
 * that the test thins out itself. A round moves the slider, asks, compares and only then steps, so
 * compared answers come from the same world state. BuildScene has to run first, because the tests
 * move the slider through a pointer it sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/math/Random.h"

// Many spheres asked as one query find, sphere by sphere, exactly what one query each finds:
// the same colliders in the same order, across masks, trigger rules, sphere layouts and a
// scene that moves between the asks.

namespace {

constexpr int kLayer8 = 1 << 8;

enum class Layout { Cloud, Spread, Tiny, One, Empty };

struct SpheresCase {
    const char* name;
    Layout layout;
    int mask;
    QueryTriggerInteraction triggers;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
const SpheresCase kCases[] = {
    {"aCloudOfParticles", Layout::Cloud, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal},
    {"aCloudIgnoringTriggers", Layout::Cloud, Physics::kAllLayers, QueryTriggerInteraction::Ignore},
    {"aCloudCollidingWithTriggers", Layout::Cloud, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    {"aCloudOnLayerEightOnly", Layout::Cloud, kLayer8, QueryTriggerInteraction::Collide},
    {"aCloudWithoutLayerEight", Layout::Cloud, ~kLayer8, QueryTriggerInteraction::Collide},
    {"spheresFarApart", Layout::Spread, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    {"pointsOfRadiusZero", Layout::Tiny, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    {"oneSphere", Layout::One, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    {"noSpheres", Layout::Empty, Physics::kAllLayers, QueryTriggerInteraction::Collide},
};

class SpheresScene : public PhysicsFixture {
protected:
    void BuildScene() {
        Ground();
        for (int i = 0; i < 6; ++i) Box("Crate " + std::to_string(i), {i * 1.5f - 4.f, 0.5f, 1.f}, Vector3::one, false);
        Box("Wall", {0, 1, -3}, {8, 2, 0.3f}, false)->SetLayer(8);
        GameObject* trigger = Box("Zone", {2, 1, 0}, {2, 2, 2}, false);
        trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
        // A body of two colliders (a compound) and a plain ball, both falling onto the crates.
        GameObject* cart = Box("Cart", {-2, 3, 1}, {1, 0.4f, 1}, true, 5.f);
        GameObject* handle = GameObject::Create("Handle");
        // The handle has no Rigidbody of its own, so as a child of the cart its collider becomes a
        // second part of the cart's body.
        handle->transform()->SetParent(cart->transform(), false);
        handle->transform()->SetLocalPosition({0.6f, 0.4f, 0});
        handle->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.2f, 0.6f, 0.2f}); });
        ball_ = Ball("Ball", {1, 4, 1}, 0.4f, true);
        ball_->SetLayer(8);
        // A kinematic block slid across the cloud every frame.
        slider_ = Box("Slider", {-3, 1.5f, 0}, {0.6f, 0.6f, 0.6f}, true);
        // Kinematic, so gravity does not carry it off the path the tests set by hand.
        slider_->GetComponent<Rigidbody>()->SetIsKinematic(true);
    }

    std::vector<Physics::Sphere> Spheres(Layout layout, int round) {
        // Seeding by round makes the layout repeatable: round 3 gives the same cloud in both
        // suites, while the next round gets another seed.
        Random::InitState(1234 + round);
        std::vector<Physics::Sphere> out;
        switch (layout) {
            case Layout::Cloud:
                // Braced initialisers evaluate left to right, so the random draws are taken in the
                // order x, y, z, radius.
                for (int i = 0; i < 40; ++i)
                    out.push_back({{Random::Range(-4.f, 4.f), Random::Range(0.f, 3.f), Random::Range(-3.f, 2.f)},
                                   Random::Range(0.05f, 0.4f)});
                break;
            case Layout::Spread:
                // In turn: reaches the ground from above, cuts into the crate at x = 0.5, has its
                // centre inside the ground, and lies wholly within the trigger zone.
                out = {{{-40, 0.2f, 40}, 0.5f}, {{0, 0.6f, 1}, 0.3f}, {{35, -0.2f, -30}, 1.f}, {{2, 1, 0}, 0.1f}};
                break;
            case Layout::Tiny:
                // Heights start at -0.2, below the ground's top at 0, so points may also fall
                // inside the slab.
                for (int i = 0; i < 12; ++i)
                    out.push_back({{Random::Range(-4.f, 4.f), Random::Range(-0.2f, 2.f), Random::Range(-3.f, 1.5f)}, 0.f});
                break;
            case Layout::One:
                out = {{{-2, 1, 1}, 1.5f}};
                break;
            case Layout::Empty:
                break;
        }
        return out;
    }

    GameObject* Ball(const std::string& name, Vector3 pos, float radius, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>([radius](SphereCollider& s) { s.SetRadius(radius); });
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }

    GameObject* ball_ = nullptr;
    GameObject* slider_ = nullptr;
};

class OverlapSpheresTest : public SpheresScene, public testing::WithParamInterface<SpheresCase> {};

TEST_P(OverlapSpheresTest, eachSphereFindsWhatItsOwnQueryFinds) {
    const SpheresCase& c = GetParam();
    BuildScene();
    int found = 0;
    for (int round = 0; round < 30; ++round) {
        // Moved since the last step: the batch brings the world up to date as a query does.
        slider_->transform()->SetPosition({-3.f + round * 0.2f, 1.5f, 0});
        const std::vector<Physics::Sphere> spheres = Spheres(c.layout, round);
        const auto batch = Physics::OverlapSpheres(spheres, c.mask, c.triggers);
        // Asserted rather than expected, since the loop below indexes the batch by sphere.
        ASSERT_EQ(batch.size(), spheres.size());
        for (std::size_t i = 0; i < spheres.size(); ++i) {
            const auto alone = Physics::OverlapSphere(spheres[i].center, spheres[i].radius, c.mask, c.triggers);
            ASSERT_EQ(batch[i].size(), alone.size()) << "round " << round << ", sphere " << i;
            // Compares identity position by position, so the right set in the wrong order fails
            // too.
            for (std::size_t k = 0; k < alone.size(); ++k) EXPECT_EQ(batch[i][k].get(), alone[k].get());
            found += static_cast<int>(alone.size());
        }
        // Lets the cart and ball fall a little, so the next round asks about a changed scene.
        StepFixed();
    }
    // With no spheres nothing can be counted; that row checks only that an empty request gives an
    // empty batch.
    if (c.layout != Layout::Empty) {
        EXPECT_GT(found, 0);  // the layouts do meet the scene
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OverlapSpheresTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });


// A caller's leave-out rule drops colliders on no body before they are examined: what is left
// is exactly the full answer less those colliders; colliders on bodies (a compound's parts, a
// ball, a kinematic block) are never asked about and always stay.
struct LeaveOutCase {
    const char* name;
    // Returns true to drop the collider. It is a plain function pointer, so the rows' lambdas
    // cannot capture anything.
    bool (*leaveOut)(const Collider&);
};

// Two rows show the exemption for bodies: layerEight can drop the wall but not the ball on the
// same layer, and bodiesNeverAsked names only colliders on bodies, so its answer must equal the
// full one.
const LeaveOutCase kLeaveOut[] = {
    {"nothingLeftOut", [](const Collider&) { return false; }},
    {"everythingAskedAbout", [](const Collider&) { return true; }},
    {"theGroundOnly", [](const Collider& c) { return c.gameObject()->name() == "Ground"; }},
    {"everyOtherCrateAndTheZone",
     [](const Collider& c) {
         const std::string& n = c.gameObject()->name();
         return n == "Zone" || n == "Crate 0" || n == "Crate 2" || n == "Crate 4";
     }},
    {"layerEight", [](const Collider& c) { return c.gameObject()->layer() == 8; }},
    {"bodiesNeverAsked", [](const Collider& c) {
         const std::string& n = c.gameObject()->name();
         return n == "Cart" || n == "Handle" || n == "Ball" || n == "Slider";
     }},
};

class OverlapSpheresLeaveOutTest : public SpheresScene, public testing::WithParamInterface<LeaveOutCase> {};

TEST_P(OverlapSpheresLeaveOutTest, leavesOutOnlyWhatTheRuleTurnsAway) {
    const LeaveOutCase& rule = GetParam();
    BuildScene();
    // Only the sum is checked at the end, because a rule may rightly leave one count at zero:
    // nothingLeftOut drops none.
    int kept = 0, dropped = 0;
    {
        for (int round = 0; round < 12; ++round) {
            slider_->transform()->SetPosition({-3.f + round * 0.4f, 1.5f, 0});
            const std::vector<Physics::Sphere> spheres = Spheres(Layout::Cloud, round);
            const auto full = Physics::OverlapSpheres(spheres, Physics::kAllLayers, QueryTriggerInteraction::Collide);
            const auto left = Physics::OverlapSpheres(spheres, Physics::kAllLayers, QueryTriggerInteraction::Collide,
                                                      rule.leaveOut);
            ASSERT_EQ(left.size(), full.size());
            for (std::size_t i = 0; i < spheres.size(); ++i) {
                // Built in the full list's order, so the filtered batch must preserve that order
                // too.
                std::vector<Collider*> want;
                for (const Ref<Collider>& c : full[i]) {
                    // The body check comes first, so here too the rule is not consulted for a
                    // collider with a body.
                    if (!c->attachedRigidbody() && rule.leaveOut(*c)) {
                        ++dropped;
                        continue;
                    }
                    want.push_back(c.get());
                    ++kept;
                }
                ASSERT_EQ(left[i].size(), want.size()) << rule.name << ", round " << round << ", sphere " << i;
                for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(left[i][k].get(), want[k]) << rule.name;
            }
            StepFixed();
        }
    }
    EXPECT_GT(kept + dropped, 0);  // the cloud does meet the scene
}

INSTANTIATE_TEST_SUITE_P(Table, OverlapSpheresLeaveOutTest, testing::ValuesIn(kLeaveOut),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
