/*
 * Runs particle systems, lines and trails for counted frames and checks both their state and the
 * meshes they hand to the renderer. Sixty steps make one second, so expected counts follow from
 * rates, burst times and lifetimes. The drawing tests skip stepping: they place a camera, emit or
 * set points, call BuildFrame and read the vertices of the resulting items. The line box tests
 * change a line whose bounds have already been read and compare the result with a line built from
 * nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

namespace {

class Particles : public EngineFixture {
protected:
    // The seed is set before the test's own setup runs, which makes random picks repeatable and
    // still lets a setup choose another seed. The setup runs inside AddComponent, so the system
    // has its settings by the time the pointer is returned.
    ParticleSystem* Make(std::function<void(ParticleSystem&)> setup) {
        GameObject* go = GameObject::Create("fx");
        return go->AddComponent<ParticleSystem>([&](ParticleSystem& p) {
            p.randomSeed = 3;
            setup(p);
        });
    }
};

TEST_F(Particles, emitsAtItsRateWhilePlaying) {
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 30;
        // Ten seconds outlasts the two seconds this test runs, so the count changes by emission
        // alone and no particle dies of age.
        s.startLifetime = 10;
    });
    EXPECT_TRUE(p->isPlaying());
    Step(60);  // one second
    EXPECT_NEAR(p->particleCount(), 30, 1);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    Step(60);
    EXPECT_NEAR(p->particleCount(), 30, 1) << "stopping keeps live particles";
    // With true the live particles go as well; the plain Stop above ended emission and left about
    // 30 of them.
    p->Stop(true);
    EXPECT_TRUE(p->isStopped());
}

TEST_F(Particles, aLowerQualityShareThinsTheSteadyStreamButKeepsBurstsWhole) {
    // The share scales the rate and not the burst: 0.4 x 50 = 20 from the stream in one second,
    // plus 12. Scaling the burst too would give about 25.
    QualitySettings::SetParticleRate(0.4f);
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 50;
        s.startLifetime = 10;
        s.bursts = {{0.5f, 12}};
    });
    Step(60);  // one second: 40% of 50 plus the whole burst
    EXPECT_NEAR(p->particleCount(), 20 + 12, 1);
    QualitySettings::SetParticleRate(3.f);
    EXPECT_FLOAT_EQ(QualitySettings::particleRate(), 1.f) << "never more than the effect asks for";
}

TEST_F(Particles, burstsFireOncePerCycleAndEmitWorksWhenStopped) {
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.duration = 1;
        // Shorter than the gap between bursts, so two bursts are never alive together. The one at
        // 0.5 s is gone by 0.75 s, and the count of 12 at 1.53 s can come only from the burst at
        // 1.5 s.
        s.startLifetime = 0.25f;
        s.bursts = {{0.5f, 12}};
    });
    Step(20);  // 0.33 s: before the burst
    EXPECT_EQ(p->particleCount(), 0);
    Step(12);  // past 0.5 s
    EXPECT_EQ(p->particleCount(), 12);
    Step(60);  // 1.53 s: past the second cycle's burst; the first ones have died
    EXPECT_EQ(p->particleCount(), 12);
    // Clears the 12 still alive, so the 5 emitted next are counted alone, and leaves the system
    // stopped to show that Emit does not need it playing.
    p->Stop(true);
    p->Emit(5);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(Particles, aOneShotSystemStopsAfterItsDurationAndPlayStartsAgain) {
    auto* p = Make([](ParticleSystem& s) {
        s.loop = false;
        s.duration = 0.5f;
        s.rateOverTime = 0;
        s.bursts = {{0.f, 8}};
        s.startLifetime = 0.2f;
    });
    Step(1);
    EXPECT_EQ(p->particleCount(), 8);
    // One second covers the 0.5 s duration and the 0.2 s lifetime, so both the playing state and
    // the particles have run out.
    Step(60);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
    // Play has to start the cycle from its beginning: the burst sits at time 0 and would not fire
    // again if the clock carried on from where it ended.
    p->Play();
    Step(1);
    EXPECT_EQ(p->particleCount(), 8);
}

TEST_F(Particles, gravityBendsTheirPathAndWorldSpaceLeavesThemBehind) {
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        // No starting speed and no emitter radius, so the particle begins at rest at the origin
        // and gravity alone moves it.
        s.startSpeed = 0;
        s.startLifetime = 10;
        s.gravityModifier = 1;
        s.shapeRadius = 0;
        s.simulationSpace = ParticleSystemSimulationSpace::World;
    });
    p->Emit(1);
    Step(60);
    // After one second the fall is 0.5 x 9.81 x 1 = 4.9 m. Moving in steps of 1/60 s can differ
    // from that formula by about 0.08 m, well within the 0.3 allowed.
    EXPECT_NEAR(p->particles()[0].position.y, -0.5f * 9.81f, 0.3f);
    p->transform()->SetPosition({100, 0, 0});
    Step();
    EXPECT_NEAR(p->particles()[0].position.x, 0, 1e-4) << "world particles do not follow the emitter";
    EXPECT_GT(p->particles()[0].velocity.sqrMagnitude(), 9.f);
}

TEST_F(Particles, startValuesArePickedInsideTheirRanges) {
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.startSize = {0.5f, 1.5f};
        s.startLifetime = {2, 3};
        s.startColor = Color::red;
    });
    p->Emit(200);
    // Both start outside the size range on the wrong side, so the first particle replaces them.
    float lo = 9, hi = 0;
    for (const auto& q : p->particles()) {
        lo = std::min(lo, q.size);
        hi = std::max(hi, q.size);
        EXPECT_GE(q.lifetime, 2.f);
        EXPECT_LE(q.lifetime, 3.f);
        EXPECT_EQ(q.color, Color::red);
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.5f);
    EXPECT_LT(hi - lo, 1.01f);
    // The range is 1.0 wide; 200 picks must cover more than 0.8 of it, which a constant or a
    // narrow pick would fail.
    EXPECT_GT(hi - lo, 0.8f) << "spread across the range";
}

TEST_F(Particles, areDrawnAsQuadsFacingTheCamera) {
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 0, -10});
    c->AddComponent<Camera>();
    auto* p = Make([](ParticleSystem& s) { s.rateOverTime = 0; });
    p->Emit(3);
    FrameData frame;
    // Building the frame without a step leaves the particles where they were emitted. Three quads
    // give 3 x 4 = 12 vertices and 3 x 6 = 18 indices.
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    ASSERT_EQ(frame.views[0].items.size(), 1u);
    const Mesh& m = *frame.views[0].items[0].mesh;
    EXPECT_EQ(m.vertexCount(), 12);
    EXPECT_EQ(m.triangles().size(), 18u);
    for (const Vector3& n : m.normals()) EXPECT_EQ(n, Vector3::back) << "towards the camera";
}

// Stretched, a particle is a streak along its flight: long by its speed, its size wide, and
// turned about its line to face the camera; a still one keeps its square.
TEST_F(Particles, stretchedOnesAreStreaksAlongTheirVelocityFacingTheCamera) {
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 0, -10});
    c->AddComponent<Camera>();
    auto* p = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.startSize = 0.2f;
        s.startSpeed = 20.f;
        // Without angle or radius the particle leaves from the emitter's origin straight along its
        // forward axis, so the direction of the streak is known exactly.
        s.shapeAngle = 0.f;
        s.shapeRadius = 0.f;
        s.fadeOut = false;
        s.renderMode = ParticleSystemRenderMode::Stretch;
        s.lengthScale = 2.f;
        s.velocityScale = 0.1f;
    });
    // A quarter turn about y takes forward from +z to +x. Flying along the camera's line of sight
    // instead, the streak would be seen end on.
    p->transform()->SetEulerAngles({0, 90, 0});  // flying along +x, across the view
    p->Emit(1);
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    ASSERT_EQ(frame.views[0].items.size(), 1u);
    const Mesh& m = *frame.views[0].items[0].mesh;
    ASSERT_EQ(m.vertexCount(), 4);
    const auto& v = m.vertices();
    // 0 to 1 runs along the streak, 1 to 2 across it.
    const Vector3 along = v[1] - v[0], across = v[2] - v[1];
    // The numbers give 0.2 x 2 + 20 x 0.1 = 2.4.
    EXPECT_NEAR(along.magnitude(), 0.2f * 2.f + 20.f * 0.1f, 1e-3f) << "size x lengthScale + speed x velocityScale";
    EXPECT_NEAR(across.magnitude(), 0.2f, 1e-4f);
    EXPECT_GT(std::fabs(along.normalized().x), 0.999f) << "along its flight";
    EXPECT_NEAR(across.z, 0.f, 1e-4f) << "broadside to the camera";

    // A still one has no flight to follow: it draws as its square, upright.
    auto* head = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.startSize = 0.2f;
        s.startSpeed = 0.f;
        s.renderMode = ParticleSystemRenderMode::Stretch;
    });
    head->transform()->SetPosition({3, 0, 0});
    head->Emit(1);
    FrameData still;
    RenderSystem::Get().BuildFrame(still);
    bool found = false;
    for (const auto& item : still.views[0].items) {
        const Mesh& q = *item.mesh;
        // The frame holds the streak's quad too. The square is centred on x 3 with half a size of
        // 0.1, so its corners lie near 2.9 and 3.1, and the limit of 2 picks it out.
        if (q.vertexCount() != 4 || q.vertices()[0].x < 2.f) continue;
        found = true;
        EXPECT_NEAR(Vector3::Distance(q.vertices()[0], q.vertices()[1]), 0.2f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(q.vertices()[1], q.vertices()[2]), 0.2f, 1e-4f);
    }
    EXPECT_TRUE(found);
}

class Lines : public EngineFixture {};

TEST_F(Lines, aLineIsAStripWithTwoVerticesPerPointAndBlendsItsColour) {
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 0, -10});
    c->AddComponent<Camera>();
    auto* l = GameObject::Create("line")->AddComponent<LineRenderer>([](LineRenderer& r) {
        r.SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
        r.startColor = Color::red;
        r.endColor = Color::blue;
        r.startWidth = 0.5f;
        r.endWidth = 0.1f;
    });
    EXPECT_EQ(l->positionCount(), 3);
    // Index 7 is past the three points: it is reported as one error and must not grow the line, as
    // the six vertices below confirm.
    l->SetPosition(7, Vector3::one);
    EXPECT_EQ(errors.size(), 1u);
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views[0].items.size(), 1u);
    const Mesh& m = *frame.views[0].items[0].mesh;
    ASSERT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.colors()[0], Color::red);
    EXPECT_EQ(m.colors()[5], Color::blue);
    // Vertices 0 and 1 belong to the first point and 4 and 5 to the last, so their distances are
    // the start and end widths.
    EXPECT_NEAR(Vector3::Distance(m.vertices()[0], m.vertices()[1]), 0.5f, 1e-4);
    EXPECT_NEAR(Vector3::Distance(m.vertices()[4], m.vertices()[5]), 0.1f, 1e-4);
    EXPECT_NEAR(m.vertices()[0].x, -2, 1e-4) << "spread across the view, not along the line";
}

// The box around a line's points is kept between reads: after each kind of change it must
// equal, to the bit, the box of a line given the same points and settings afresh.
struct LineBoxCase {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture anything; whatever a case
    // needs it takes from the line.
    void (*change)(LineRenderer& line);
};

const LineBoxCase kLineBoxes[] = {
    {"aPointSet", [](LineRenderer& l) { l.SetPosition(1, {0, 5, -3}); }},
    {"theSamePointSetAgain", [](LineRenderer& l) { l.SetPosition(2, l.GetPosition(2)); }},
    {"thePointsHandedOver", [](LineRenderer& l) { l.SetPositions({{9, 9, 9}, {10, -1, 4}}); }},
    {"thePointsGrownByOneAtTheOrigin", [](LineRenderer& l) { l.SetPositionCount(4); }},
    {"thePointsCutToTwo", [](LineRenderer& l) { l.SetPositionCount(2); }},
    {"thePointsCutToOneAndGrownAgain",
     [](LineRenderer& l) {
         // The bounds are read while one point is left, so a box of that single point is kept.
         // Growing back to the earlier count of three must not bring back the box from before the
         // cut.
         l.SetPositionCount(1);
         (void)l.bounds();
         l.SetPositionCount(3);
         l.SetPosition(2, {-7, 0, 1});
     }},
    {"theWidthsChanged",
     [](LineRenderer& l) {
         // The widths are assigned as members while the points stay as they are, so a box kept by
         // watching the points alone would be out of date.
         l.startWidth = 3;
         l.widthMultiplier = 0.5f;
     }},
    {"turnedIntoTheObjectsSpace", [](LineRenderer& l) { l.useWorldSpace = false; }},
    {"theObjectMovedInItsOwnSpace",
     [](LineRenderer& l) {
         // The box is read once in the object's space before the move. After that only the
         // transform changes, and the kept box has to notice it.
         l.useWorldSpace = false;
         (void)l.bounds();
         l.transform()->SetPositionAndRotation({4, 0, 2}, Quaternion::Euler(0, 30, 0));
     }},
};

class LineBox : public EngineFixture, public testing::WithParamInterface<LineBoxCase> {};

TEST_P(LineBox, matchesTheBoxOfAFreshLine) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>([](LineRenderer& r) {
        r.SetPositions({{-2, 0, 0}, {0, 1, 0}, {2, 0, 0.5f}});
        r.startWidth = 0.5f;
        r.endWidth = 0.1f;
    });
    (void)line->bounds();  // kept from here
    GetParam().change(*line);
    const Bounds kept = line->bounds();
    GameObject* other = GameObject::Create("fresh");
    // The fresh line needs the same place and turn, because in the object's own space the box
    // depends on them.
    other->transform()->SetPositionAndRotation(line->transform()->position(), line->transform()->rotation());
    auto* fresh = other->AddComponent<LineRenderer>([&](LineRenderer& r) {
        r.SetPositions(line->positions());
        r.startWidth = line->startWidth;
        r.endWidth = line->endWidth;
        r.widthMultiplier = line->widthMultiplier;
        r.useWorldSpace = line->useWorldSpace;
    });
    const Bounds want = fresh->bounds();
    // Compared byte by byte and not within a tolerance, so a kept box that drifts by one rounding
    // step fails.
    EXPECT_TRUE(std::memcmp(&kept, &want, sizeof(Bounds)) == 0)
        << kept.center.x << "," << kept.center.y << "," << kept.center.z << " vs " << want.center.x << ","
        << want.center.y << "," << want.center.z;
}

INSTANTIATE_TEST_SUITE_P(Table, LineBox, testing::ValuesIn(kLineBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lines, aTrailDropsPointsAsItMovesAndForgetsThemAfterItsTime) {
    GameObject* go = GameObject::Create("comet");
    auto* t = go->AddComponent<TrailRenderer>([](TrailRenderer& r) {
        r.time = 0.5f;
        r.minVertexDistance = 0.1f;
    });
    for (int i = 0; i < 20; ++i) {
        // Each step moves 0.2, more than the 0.1 minimum, so each of the 20 steps leaves a point.
        go->transform()->SetPosition({i * 0.2f, 0, 0});
        Step();
    }
    EXPECT_EQ(t->positionCount(), 20);
    // Half a second is 30 steps. At step 36 the points left in about the first six have expired,
    // which leaves 20 - 6 = 14; the tolerance of one covers the exact frame of expiry.
    Step(16);  // standing still: no new points, and the first ones pass half a second
    EXPECT_NEAR(t->positionCount(), 14, 1);
    Step(60);
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = false;
    // A jump of this length would leave a point if the trail were still emitting.
    go->transform()->SetPosition({50, 0, 0});
    Step();
    EXPECT_EQ(t->positionCount(), 0);
}

}  // namespace
