#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GridMesh.h"
#include "PhysicsFixture.h"
#include "engine/math/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"

// Sphere overlaps take triangle meshes triangle by triangle themselves; each row throws a
// layout of spheres at bumpy meshes (a standalone one turned and moved, and a kinematic body
// shaped by its mesh) and every sphere must find exactly what Bullet's own pair test finds.

namespace {

// An n x n grid of 1 m cells, its heights rising and falling, so the spheres meet faces,
// ridges, valleys and corners.
std::shared_ptr<PhysicsMesh> Bumps(int n) {
    return GridMesh(n, [](int x, int z) { return ((x + z) % 2 ? 0.35f : 0.f) + (x % 3 == 0 ? -0.2f : 0.f); });
}

enum class Layout { NearTheSurface, OnTheVertices, Grazing, Large, Tiny, Hovering, HoveringLow };

struct MeshRow {
    const char* name;
    Layout layout;
};

const MeshRow kRows[] = {
    {"spheresScatteredAboutTheSurface", Layout::NearTheSurface},
    {"spheresCentredOnCornersAndEdges", Layout::OnTheVertices},
    {"spheresJustTouchingOrJustClear", Layout::Grazing},
    {"spheresSpanningManyTriangles", Layout::Large},
    {"smallSpheresCloseToTheFaces", Layout::Tiny},
    // A tight stream inside the tilted hills' box but clear of their triangles there (all
    // spheres pass the mesh over), and one low enough that its lowest spheres touch.
    {"aStreamInsideTheMeshBoxClearOfItsFaces", Layout::Hovering},
    {"aStreamWhoseLowestSpheresTouchTheFaces", Layout::HoveringLow},
};

class SphereMeshOverlapTest : public PhysicsFixture, public testing::WithParamInterface<MeshRow> {
protected:
    void BuildScene() {
        GameObject* hills = GameObject::Create("Hills");
        hills->transform()->SetPosition({-4, 0, -4});
        hills->transform()->SetEulerAngles({0, 20, 3});
        hills->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetSharedMesh(Bumps(8)); });
        GameObject* lift = GameObject::Create("Lift");
        lift->transform()->SetPosition({-2, 1.2f, -2});
        lift->AddComponent<MeshCollider>([](MeshCollider& m) { m.SetSharedMesh(Bumps(3)); });
        lift->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    }

    std::vector<Physics::Sphere> Spheres(Layout layout) {
        Random::InitState(77);
        std::vector<Physics::Sphere> out;
        auto surface = [](float x, float z) { return 0.2f + 0.1f * std::sin(x * 3.f + z); };
        switch (layout) {
            case Layout::NearTheSurface:
                for (int i = 0; i < 400; ++i) {
                    const float x = Random::Range(-5.f, 5.f), z = Random::Range(-5.f, 5.f);
                    out.push_back({{x, surface(x, z) + Random::Range(-0.6f, 0.8f), z},
                                   Random::Range(0.05f, 0.5f)});
                }
                break;
            case Layout::OnTheVertices:
                // Close round the lift's corners and edges (its pose is not turned), at about
                // a radius from them, where which edge is met first decides the depth.
                for (int z = 0; z <= 3; ++z) {
                    for (int x = 0; x <= 3; ++x) {
                        const Vector3 corner{x - 2.f, 1.2f + ((x + z) % 2 ? 0.35f : 0.f) +
                                                          (x % 3 == 0 ? -0.2f : 0.f),
                                             z - 2.f};
                        for (int k = 0; k < 60; ++k) {
                            const float r = Random::Range(0.05f, 0.3f);
                            const Vector3 dir = Vector3{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f),
                                                        Random::Range(-1.f, 1.f)}.normalized();
                            out.push_back({corner + dir * (r * Random::Range(0.95f, 1.05f)), r});
                        }
                    }
                }
                break;
            case Layout::Grazing:
                for (int i = 0; i < 400; ++i) {
                    const float x = Random::Range(-4.f, 4.f), z = Random::Range(-4.f, 4.f);
                    const float r = Random::Range(0.1f, 0.3f);
                    out.push_back({{x, 0.35f + r + Random::Range(-0.02f, 0.02f), z}, r});
                }
                break;
            case Layout::Large:
                for (int i = 0; i < 60; ++i) {
                    const float x = Random::Range(-6.f, 6.f), z = Random::Range(-6.f, 6.f);
                    out.push_back({{x, Random::Range(-1.f, 3.f), z}, Random::Range(1.f, 3.f)});
                }
                break;
            case Layout::Hovering:
            case Layout::HoveringLow: {
                // Over the hills' low edge (their tilt lifts the far edge and the box's top).
                const float above = layout == Layout::Hovering ? 0.72f : 0.5f;
                const Vector3 centre =
                    Vector3{-4, 0, -4} + Quaternion::Euler(0, 20, 3) * Vector3{1.f, above, 4.f};
                for (int i = 0; i < 40; ++i) {
                    const Vector3 off{Random::Range(-0.1f, 0.1f), Random::Range(-0.15f, 0.1f),
                                      Random::Range(-0.1f, 0.1f)};
                    out.push_back({centre + off, Random::Range(0.02f, 0.05f)});
                }
                break;
            }
            case Layout::Tiny:
                for (int i = 0; i < 400; ++i) {
                    const float x = Random::Range(-5.f, 5.f), z = Random::Range(-5.f, 5.f);
                    out.push_back({{x, Random::Range(-0.3f, 0.6f), z}, 0.02f});
                }
                break;
        }
        return out;
    }
};

std::vector<std::vector<std::string>> Names(const std::vector<std::vector<Ref<Collider>>>& found) {
    std::vector<std::vector<std::string>> out;
    for (const auto& list : found) {
        out.emplace_back();
        for (const Ref<Collider>& c : list) out.back().push_back(c->gameObject()->name());
    }
    return out;
}

TEST_P(SphereMeshOverlapTest, findsWhatThePairTestFinds) {
    BuildScene();
    StepFixed(2);
    const std::vector<Physics::Sphere> spheres = Spheres(GetParam().layout);
    const auto quick = Names(Physics::OverlapSpheres(spheres));
    PhysicsWorld::Get().SetShortcuts(false);
    const auto general = Names(Physics::OverlapSpheres(spheres));
    ASSERT_EQ(quick.size(), general.size());
    int touching = 0, clear = 0;
    for (std::size_t i = 0; i < quick.size(); ++i) {
        EXPECT_EQ(quick[i], general[i]) << "sphere " << i;
        (general[i].empty() ? clear : touching)++;
    }
    // Every layout but the stream clear of the faces has spheres on both sides, so both
    // answers are checked.
    if (GetParam().layout != Layout::Hovering) {
        EXPECT_GT(touching, 0);
    }
    if (GetParam().layout != Layout::Large) {
        EXPECT_GT(clear, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SphereMeshOverlapTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
