// Skid marks, ground debris, rim sparks and the tyre-shot target laid by TireMarkCreate, the
// fading of finished marks, and the screech of TireScreech.
//
// The mark tests drive a wheel by hand: its Wheel is switched off (no physics writes over it)
// and the test sets the contact, slip and burst state a physics step would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "director/FxManager.h"
#include "shared/HitRoutes.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/TireMark.h"
#include "vehicles/TireMarkCreate.h"
#include "vehicles/TireScreech.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleLayers.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// These numbers are positions in surfaceTypes, in grounds and in each wheel's debris list, so the
// three lists must keep the same order.
constexpr int kAsphalt = 0, kMetal = 1, kGrass = 2;

class MarkFixture : public VehicleFixture {
protected:
    // The clips copied into the surfaces come from member initialisers, which run before this body
    // although they are declared further down. Grass keeps every default and gets no clips.
    MarkFixture() {
        GameObject::Create("Surfaces")->AddComponent<GroundSurfaceMaster>([this](GroundSurfaceMaster& m) {
            GroundSurface asphalt, metal, grass;
            asphalt.leaveSparks = true;
            asphalt.tireSnd = tyreClip;
            asphalt.rimSnd = rimClip;
            asphalt.tireRimSnd = mixedClip;
            metal.alwaysScrape = true;
            metal.leaveSparks = true;
            m.surfaceTypes = {asphalt, metal, grass};
        });
        // Shared by all mark makers. A test that needs another length, fade time or height writes
        // it before it makes its wheel.
        auto& s = GlobalControl::statics();
        s.tireMarkLengthStatic = 20;
        s.tireMarkGapStatic = 0.1f;
        s.tireFadeTimeStatic = 30.f;
        tyreMat = Material::Create("Unlit/Color");
        rimMat = Material::Create("Unlit/Color");
        // Slabs are 40 m wide with centres 50 m apart, so a contact at x = surface × 50 lies in
        // the middle of its own slab.
        for (int i = 0; i < 3; ++i) grounds.push_back(Slab("Ground " + std::to_string(i), i * 50.f));
    }

    // The box is 1 m high and centred at −0.5, which puts its top at y = 0, the height used for
    // the contact points.
    BoxCollider* Slab(const std::string& name, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({x, -0.5f, 0});
        return go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40, 1, 400}); });
    }

    // A wheel under a suspension at (x, 0, z) of a bare root, with its own three debris
    // systems (one per surface) and sparks, each emitting 10 a second at full strength.
    struct Rig {
        Wheel* wheel;
        TireMarkCreate* marks;
    };
    // The suspension's local position places the wheel on the car: negative x is left and positive
    // z is front. The default is therefore the front left wheel.
    Rig MakeWheel(float x = -0.8f, float z = 1.3f) {
        GameObject* root = GameObject::Create("Car");
        GameObject* sus = GameObject::Create("Suspension");
        sus->transform()->SetParent(root->transform(), false);
        sus->transform()->SetLocalPosition({x, 0, z});
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(sus->transform(), false);
        Rig rig;
        rig.wheel = w->AddComponent<Wheel>([](Wheel& wh) {
            // Both widths count outwards from the contact point to one side, so a tyre mark is 0.4
            // m across and a rim mark 0.2 m.
            wh.tireWidth = 0.2f;
            wh.rimWidth = 0.1f;
        });
        rig.wheel->SetEnabled(false);
        std::vector<Ref<ParticleSystem>> debris;
        for (int i = 0; i < 3; ++i) debris.emplace_back(Emitter(w->transform(), "Debris"));
        ParticleSystem* sparks = Emitter(w->transform(), "Sparks");
        rig.marks = w->AddComponent<TireMarkCreate>([&](TireMarkCreate& t) {
            // Strengths are measured from here: a slip of 1 leaves 0.5, which the tests use for
            // both emission rates and mark alpha.
            t.slipThreshold = 0.5f;
            t.tireMarkMaterials = {tyreMat};
            t.rimMarkMaterials = {rimMat};
            t.debrisParticles = debris;
            t.sparks = sparks;
        });
        return rig;
    }

    // The rate set here counts as the full-strength rate. The mark maker remembers it and writes
    // scaled values over rateOverTime, so it has to be in place before the first frame.
    static ParticleSystem* Emitter(Transform* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.rateOverTime = 10.f; });
    }

    // The wheel on surface `surface` at world `pos`, sliding sideways by `slip`.
    void Touch(Wheel* w, int surface, Vector3 pos, float slip, float rpm = 300.f) {
        w->grounded = true;
        w->connected = true;
        // All the slip goes into the sideways part and the forward part is cleared, so one number
        // decides whether the wheel skids.
        w->sidewaysSlip = slip;
        w->forwardSlip = 0.f;
        w->rawRPM = rpm;
        w->contactPoint.grounded = true;
        // The collider matters beyond the surface index: a new mark is parented to it.
        w->contactPoint.col = grounds[static_cast<size_t>(surface)];
        w->contactPoint.point = pos;
        w->contactPoint.normal = Vector3::up;
        w->contactPoint.surfaceType = surface;
    }

    // Slip and speed keep their last values, so it is the lost contact alone that ends a mark or
    // silences a wheel.
    void Lift(Wheel* w) {
        w->grounded = false;
        w->contactPoint.grounded = false;
        w->contactPoint.col = nullptr;
    }

    // Slides the wheel along +z on `surface` for `frames` frames, from z = `from`.
    float Slide(Wheel* w, int surface, int frames, float from = 0.f, float slip = 1.f) {
        float z = from;
        for (int i = 0; i < frames; ++i) {
            // Moves before touching, so the first contact is 0.2 m past `from`. The returned z is
            // the last contact, and passing it back in continues the same skid without a jump.
            z += 0.2f;
            Touch(w, surface, {surface * 50.f, 0.f, z}, slip);
            Step(1, kFrame);
        }
        return z;
    }

    // Marks are found by walking the children of the grounds they lie on. The order is by ground
    // first, so once two grounds hold marks the index does not tell which is older.
    std::vector<GameObject*> Marks() const {
        std::vector<GameObject*> out;
        for (BoxCollider* g : grounds) {
            Transform* t = g->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                GameObject* c = t->GetChild(i)->gameObject();
                // A mark already destroyed can still hang under its ground, so it is filtered out
                // here.
                if (c->name() == TireMarkCreate::kMarkName && !c->IsDestroyed()) out.push_back(c);
            }
        }
        return out;
    }

    std::shared_ptr<AudioClip> tyreClip = AudioClip::Create("tyre", 4410, 1, 44100);
    std::shared_ptr<AudioClip> rimClip = AudioClip::Create("rim", 4410, 1, 44100);
    std::shared_ptr<AudioClip> mixedClip = AudioClip::Create("mixed", 4410, 1, 44100);
    std::shared_ptr<Material> tyreMat, rimMat;
    std::vector<BoxCollider*> grounds;
};

// --- laying marks ---------------------------------------------------------------------------

TEST_F(MarkFixture, anAlwaysScrapingSurfaceMarksAndThrowsDebrisWithoutASkid) {
    Rig r = MakeWheel();
    // An idle frame before the first contact lets the mark maker do its start-up work, such as
    // recording the emission rates.
    Step(1, kFrame);
    Touch(r.wheel, kMetal, {50, 0, 0}, 0.f, 300.f);
    Step(1, kFrame);
    // 0.5 + min(0.5, 0.3): the scrape stands in for a slip 0.3 past the threshold.
    EXPECT_FLOAT_EQ(r.marks->alwaysScrape, 0.8f);
    EXPECT_TRUE(r.marks->creatingMark);
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0]->transform()->parent(), grounds[kMetal]->transform());
    EXPECT_NEAR(r.marks->debrisParticles[kMetal]->rateOverTime, 10.f * 0.3f, 1e-4f);
    EXPECT_EQ(r.marks->debrisParticles[kAsphalt]->rateOverTime, 0.f);
    // This surface does leave sparks, but the tyre is whole, and sparks need a burst one.
    EXPECT_EQ(r.marks->sparks->rateOverTime, 0.f);

    // The same rolling on asphalt lays nothing and throws nothing.
    Rig calm = MakeWheel(0.8f);
    Step(1, kFrame);
    Touch(calm.wheel, kAsphalt, {0, 0, 0}, 0.f, 300.f);
    Step(1, kFrame);
    EXPECT_FALSE(calm.marks->creatingMark);
    EXPECT_EQ(calm.marks->alwaysScrape, 0.f);
    EXPECT_EQ(calm.marks->debrisParticles[kAsphalt]->rateOverTime, 0.f);
}

TEST_F(MarkFixture, aBurstRimOnSparkingGroundSparksInsteadOfThrowingDebris) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    r.wheel->popped = true;
    Touch(r.wheel, kAsphalt, {0, 0, 0}, 0.9f);
    Step(1, kFrame);
    EXPECT_EQ(r.marks->debrisParticles[kAsphalt]->rateOverTime, 0.f);
    // The strength is 0.9 − 0.5 = 0.4 of the emitter's 10 a second, sent to the sparks in place of
    // the debris.
    EXPECT_NEAR(r.marks->sparks->rateOverTime, 10.f * 0.4f, 1e-4f);
    // The mark is scored by the rim.
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0]->GetComponent<MeshRenderer>()->sharedMaterial(), rimMat);
    // Knocked off: nothing at all.
    r.wheel->connected = false;
    // The wheel is still burst, grounded and slipping as before; only `connected` differs, and
    // that must be enough to stop both emitters.
    Step(1, kFrame);
    EXPECT_EQ(r.marks->sparks->rateOverTime, 0.f);
    EXPECT_EQ(r.marks->debrisParticles[kAsphalt]->rateOverTime, 0.f);
}

struct BreakCase {
    const char* name;
    bool burst;  // else the surface changes
};

class MarkBreakTest : public MarkFixture, public testing::WithParamInterface<BreakCase> {};

// Either change ends the open mark in the frame it happens, and the replacement starts one frame
// later. The old mark's last edge is carried over that gap so the two strips meet without a hole.
TEST_P(MarkBreakTest, endsTheMarkAndTheNextContinuesFromItsLastEdge) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    // Half a second of sliding has to stay short of the full length of 20, or a second mark would
    // already exist and the count of one would fail.
    float z = Slide(r.wheel, kAsphalt, 30);
    ASSERT_EQ(Marks().size(), 1u);
    GameObject* first = Marks()[0];
    ASSERT_TRUE(r.marks->creatingMark);

    const int surface = GetParam().burst ? kAsphalt : kGrass;
    r.wheel->popped = GetParam().burst;
    z += 0.2f;
    Touch(r.wheel, surface, {surface * 50.f, 0.f, z}, 1.f);
    Step(1, kFrame);
    EXPECT_FALSE(r.marks->creatingMark) << "the change ends the mark this frame";
    const TireMark* ended = first->GetComponent<TireMark>();
    EXPECT_FLOAT_EQ(ended->fadeTime, 30.f);
    EXPECT_TRUE(r.marks->continueMark);
    // Copied before the next frame, which moves on to the new mark. Both points are in world
    // space, so they stay usable although the new mark may hang under another ground.
    const Vector3 left = r.marks->leftPointPrev, right = r.marks->rightPointPrev;

    Touch(r.wheel, surface, {surface * 50.f, 0.f, z + 0.2f}, 1.f);
    Step(1, kFrame);
    ASSERT_TRUE(r.marks->creatingMark);
    ASSERT_EQ(Marks().size(), 2u);
    Transform* next = r.marks->curMarkTr.get();
    ASSERT_NE(next, first->transform());
    // The new mark's first pair is the old one's last edge, in world space on its new ground.
    EXPECT_LT(Vector3::Distance(next->TransformPoint(r.marks->verts[0]), left), 1e-4f);
    EXPECT_LT(Vector3::Distance(next->TransformPoint(r.marks->verts[1]), right), 1e-4f);
    // Vertices 0 and 1 are the old edge and 2 and 3 the next pair; the two triangles fill the quad
    // between them.
    const std::vector<int> joined = {0, 3, 1, 0, 2, 3};
    EXPECT_EQ(std::vector<int>(r.marks->tris.begin(), r.marks->tris.begin() + 6), joined);
    // A burst wheel scores with the rim's material. Grass is surface 2 while the list holds a
    // single tyre material, so there the last entry is used.
    EXPECT_EQ(next->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(),
              GetParam().burst ? rimMat : tyreMat);
}

INSTANTIATE_TEST_SUITE_P(Table, MarkBreakTest,
                         testing::Values(BreakCase{"surfaceChange", false}, BreakCase{"burst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkFixture, leavingTheGroundEndsTheMarkAndTheNextStartsAfresh) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 20);
    Lift(r.wheel);
    Step(1, kFrame);
    EXPECT_FALSE(r.marks->creatingMark);
    EXPECT_FALSE(r.marks->continueMark);
    // With no ground under the wheel there is no current surface, and −1 matches none of the real
    // indices.
    EXPECT_EQ(r.marks->curSurface, -1);
    Slide(r.wheel, kAsphalt, 2, 10.f);
    ASSERT_TRUE(r.marks->creatingMark);
    // Nothing is joined after a lift, so the first six indices all stay 0. Those triangles have no
    // area and draw nothing, which leaves a gap between the two marks.
    EXPECT_EQ(std::vector<int>(r.marks->tris.begin(), r.marks->tris.begin() + 6), std::vector<int>(6, 0));
}

TEST_F(MarkFixture, destroyingTheWheelEndsItsOpenMarkWhichStaysOnTheGround) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 20);
    ASSERT_TRUE(r.marks->creatingMark);
    // Kept as a Ref so that the check after the frame can tell a living mark from a destroyed one.
    Ref<GameObject> mark = Marks()[0];
    Object::Destroy(r.wheel->gameObject());
    Step(1, kFrame);
    // The mark is a child of the ground and not of the wheel, so it survives when the wheel's
    // object goes.
    ASSERT_TRUE(mark);
    const TireMark* m = mark->GetComponent<TireMark>();
    EXPECT_FLOAT_EQ(m->fadeTime, 30.f) << "handed its fade time as the wheel went (at the frame's end)";
    // The mesh must have passed to the finished mark as well, since the mark maker that built it
    // no longer exists.
    EXPECT_NE(m->mesh, nullptr);
}

// Every length from 2 up: the arrays fit every write, the mark stops at its length and the
// next one begins on the next frame while the skid goes on.
class MarkLengthTest : public MarkFixture, public testing::WithParamInterface<int> {};

TEST_P(MarkLengthTest, stopsAtItsLengthAndTheNextBegins) {
    const int length = GetParam();
    GlobalControl::statics().tireMarkLengthStatic = length;
    Rig r = MakeWheel();
    Step(1, kFrame);
    float z = 0.f;
    GameObject* first = nullptr;
    int frames = 0;
    // The bound turns a mark that never ends into a failed check instead of an endless loop.
    for (; frames < 2000; ++frames) {
        z = Slide(r.wheel, kAsphalt, 1, z);
        // Caught as soon as it appears, because a mark of length 2 begins and ends within a single
        // frame and would otherwise be missed.
        if (!first && !Marks().empty()) first = Marks()[0];
        // Leaves before the checks below, which hold for a mark that is still being laid.
        if (first && !r.marks->creatingMark) break;
        ASSERT_EQ(static_cast<int>(r.marks->verts.size()), TireMarkCreate::VertexCount(length));
        ASSERT_EQ(static_cast<int>(r.marks->tris.size()), TireMarkCreate::IndexCount(length));
        ASSERT_TRUE(r.marks->mesh->IsValid());
        // curEdge is the left vertex of the current pair and curEdge + 1 the right one, so both
        // must lie inside the array.
        ASSERT_LT(r.marks->curEdge + 1, static_cast<int>(r.marks->verts.size()));
    }
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(r.marks->creatingMark) << "the mark never ended";
    EXPECT_GE(r.marks->curEdge, length);
    // curEdge goes 2, 4, 6 and so on, so an even length is met exactly and an odd one is passed by
    // one: length 4 ends at 4 and length 5 at 6.
    EXPECT_LE(r.marks->curEdge, length + 1);
    const TireMark* ended = first->GetComponent<TireMark>();
    ASSERT_NE(ended, nullptr);
    ASSERT_NE(ended->mesh, nullptr);
    EXPECT_TRUE(ended->mesh->IsValid());
    EXPECT_EQ(ended->mesh->triangles().size() % 3, 0u);
    // Every segment's two triangles sit whole at their own places: none was squeezed out.
    const std::vector<int>& tris = ended->mesh->triangles();
    // The indices of pair c start at 3c − 3 and move on by six for each pair: pair 4 fills places
    // 9 to 14 and pair 6 fills 15 to 20. Each quad joins pair c to the trailing pair c + 2.
    for (int c = 4; c <= r.marks->curEdge; c += 2) {
        // Asserted before the slice below reads up to this index, so a short array fails here and
        // is not read past its end.
        ASSERT_LT(3 * c + 2, static_cast<int>(tris.size())) << "pair " << c;
        EXPECT_EQ(std::vector<int>(tris.begin() + 3 * c - 3, tris.begin() + 3 * c + 3),
                  (std::vector<int>{c, c + 3, c + 1, c, c + 2, c + 3}))
            << "pair " << c;
    }
    // The skid goes on from the last contact, and this single frame must already open the second
    // mark.
    Slide(r.wheel, kAsphalt, 1, z);
    // A mark of two pairs begins and ends on the same frame.
    EXPECT_EQ(r.marks->creatingMark, length > 2);
    EXPECT_EQ(Marks().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MarkLengthTest, testing::Values(2, 3, 4, 5, 7, 8, 20),
                         [](const auto& info) { return "length" + std::to_string(info.param); });

TEST_F(MarkFixture, segmentsAreLaidEveryGapAndTheFirstAndLastAreClear) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 1);
    // The first frame already puts the current pair at 2, so the first one counted in the loop is
    // pair 4.
    ASSERT_EQ(r.marks->curEdge, 2);
    int segments = 0, prevEdge = 2;
    for (int i = 0; i < 200 && r.marks->creatingMark; ++i) {
        // The first pass puts the wheel back at z = 0.2, where it already stands, and a segment is
        // not laid on every frame. Passes that leave curEdge unchanged are therefore skipped.
        Slide(r.wheel, kAsphalt, 1, i * 0.2f);
        if (r.marks->curEdge != prevEdge) {
            ++segments;
            const int c = r.marks->curEdge;
            const float a = r.marks->colors[static_cast<size_t>(c)].a;
            // Slip 1 against 0.5: a strength of 0.5, alpha 0.45..0.5 on the middle segments.
            if (c - 2 > 5 && c - 2 < 18) {
                EXPECT_GE(a, 0.45f - 1e-5f) << c;
                EXPECT_LE(a, 0.5f + 1e-5f) << c;
            } else {
                // For a length of 20 these are pairs 4 and 6 at the start and 20 at the end, so
                // the mark fades in and out instead of being cut off square.
                EXPECT_EQ(a, 0.f) << c;
            }
            // The pair after the current one trails at the wheel, clear.
            EXPECT_EQ(r.marks->colors[static_cast<size_t>(c + 2)].a, 0.f);
            prevEdge = c;
        }
    }
    // (20 − 4) / 2 + 1 = 9, one for each even number from 4 to 20.
    EXPECT_EQ(segments, 9);  // pairs 4 .. 20
}

// The edge lies either side of the contact by the tyre's width, lifted off the ground, and
// swaps sides when the wheel rolls the other way (so the strip keeps facing up).
TEST_F(MarkFixture, theEdgeSitsAcrossTheContactLiftedAndSwapsWithTheRollDirection) {
    GlobalControl::statics().tireMarkHeightStatic = 0.03f;
    Rig r = MakeWheel();
    Step(1, kFrame);
    const Vector3 at{0.f, 0.f, 2.f};
    Touch(r.wheel, kAsphalt, at, 1.f, 300.f);
    Step(1, kFrame);
    Transform* markTr = r.marks->curMarkTr.get();
    ASSERT_NE(markTr, nullptr);
    // leftPoint and rightPoint are in the mark's own space, so they go through its transform
    // before they can be compared with the contact.
    const Vector3 left = markTr->TransformPoint(r.marks->leftPoint);
    const Vector3 right = markTr->TransformPoint(r.marks->rightPoint);
    EXPECT_NEAR(left.y, 0.03f, 1e-4f);
    EXPECT_NEAR(right.y, 0.03f, 1e-4f);
    // One tyre width to each side of the contact: 2 × 0.2 = 0.4 m.
    EXPECT_NEAR(Vector3::Distance(left, right), 2.f * 0.2f, 1e-4f);
    EXPECT_LT(Vector3::Distance((left + right) * 0.5f, at + Vector3{0, 0.03f, 0}), 1e-4f);
    // The strip lies flat and is lit as the ground it lies on.
    ASSERT_TRUE(r.marks->mesh);
    ASSERT_EQ(r.marks->mesh->normals().size(), r.marks->verts.size());
    for (const Vector3& n : r.marks->mesh->normals()) EXPECT_LT(Vector3::Distance(n, Vector3::up), 1e-4f);

    // The same contact with the speed reversed: each side must land exactly where the other one
    // was.
    Touch(r.wheel, kAsphalt, at, 1.f, -300.f);
    Step(1, kFrame);
    EXPECT_LT(Vector3::Distance(markTr->TransformPoint(r.marks->leftPoint), right), 1e-4f);
    EXPECT_LT(Vector3::Distance(markTr->TransformPoint(r.marks->rightPoint), left), 1e-4f);

    // A burst tyre marks with the rim's narrower width.
    r.wheel->popped = true;
    Touch(r.wheel, kAsphalt, at, 1.f, 300.f);
    // Two frames are needed: the first ends the tyre's mark because the wheel burst, and the
    // second begins the rim's.
    Step(2, kFrame);
    ASSERT_TRUE(r.marks->curMarkTr);
    // Fetched again because the current mark is now a different object from the one in markTr.
    const Transform* rimTr = r.marks->curMarkTr.get();
    EXPECT_NEAR(Vector3::Distance(rimTr->TransformPoint(r.marks->leftPoint), rimTr->TransformPoint(r.marks->rightPoint)),
                2.f * 0.1f, 1e-4f);
}

TEST_F(MarkFixture, eachSegmentsUvsRunAlongTheMarkByHalfItsPairIndex) {
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 40);
    ASSERT_TRUE(r.marks->creatingMark);
    // Makes sure the loop below has at least one laid pair to look at.
    ASSERT_GT(r.marks->curEdge, 4);
    for (int c = 4; c <= r.marks->curEdge; c += 2) {
        // Left vertices have u = 0 and right ones u = 1, while v rises by one for each pair: pair
        // 4 has v = 2 and pair 6 has v = 3. The texture thus repeats at a steady rate per segment.
        EXPECT_EQ(r.marks->uvs[static_cast<size_t>(c)], (Vector2{0.f, c * 0.5f})) << c;
        EXPECT_EQ(r.marks->uvs[static_cast<size_t>(c + 1)], (Vector2{1.f, c * 0.5f})) << c;
    }
    // The middle segments' alphas vary a little (0.9 s to s), so a mark does not look printed.
    std::vector<float> alphas;
    // Stays within the middle pairs, since the clear ones at either end would make the alphas
    // differ for another reason.
    for (int c = 8; c < 18 && c <= r.marks->curEdge; c += 2) alphas.push_back(r.marks->colors[static_cast<size_t>(c)].a);
    ASSERT_GE(alphas.size(), 3u);
    EXPECT_NE(*std::min_element(alphas.begin(), alphas.end()), *std::max_element(alphas.begin(), alphas.end()));
}

struct SurfaceCase {
    const char* name;
    int surface;
    float rpm;
    int material;       // entry of the two-material list the mark takes
    float scrape;       // the always-scrape value
};

class MarkSurfaceTest : public MarkFixture, public testing::WithParamInterface<SurfaceCase> {};

// Marks take their surface's material (the last one for surfaces past the list's end), and an
// always-scraping surface's scrape grows with the wheel's speed up to half past the threshold.
TEST_P(MarkSurfaceTest, takesTheSurfacesMaterialAndScrape) {
    const SurfaceCase& p = GetParam();
    std::vector<std::shared_ptr<Material>> mats = {Material::Create("Unlit/Color"), Material::Create("Unlit/Color")};
    Rig r = MakeWheel();
    // Replaces the fixture's single material before the first frame, so that the choice between
    // two entries can be seen.
    r.marks->tireMarkMaterials = mats;
    Step(1, kFrame);
    // Slip is 1 for every row, so grass and asphalt leave a mark too and each row has a material
    // to compare.
    Touch(r.wheel, p.surface, {p.surface * 50.f, 0.f, 0.f}, 1.f, p.rpm);
    Step(1, kFrame);
    // The scrape is 0.5 + min(0.5, |rpm| / 1000): 300 gives 0.8 in either direction, and 2000 is
    // held at 1.
    EXPECT_NEAR(r.marks->alwaysScrape, p.scrape, 1e-5f);
    ASSERT_EQ(Marks().size(), 1u);
    EXPECT_EQ(Marks()[0]->GetComponent<MeshRenderer>()->sharedMaterial(), mats[static_cast<size_t>(p.material)]);
}

INSTANTIATE_TEST_SUITE_P(Table, MarkSurfaceTest,
                         testing::Values(SurfaceCase{"asphalt", kAsphalt, 300.f, 0, 0.f},
                                         SurfaceCase{"metalSlow", kMetal, 300.f, 1, 0.8f},
                                         SurfaceCase{"metalBackward", kMetal, -300.f, 1, 0.8f},
                                         SurfaceCase{"metalFastCapped", kMetal, 2000.f, 1, 1.f},
                                         SurfaceCase{"grassPastTheList", kGrass, 300.f, 1, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- fading ---------------------------------------------------------------------------------

struct FadeCase {
    const char* name;
    float fadeTime;
    float aliveAt, goneBy;  // seconds; goneBy < 0: never goes
};

class MarkFadeTest : public MarkFixture, public testing::WithParamInterface<FadeCase> {};

// Ending the mark starts its clock. A fade time of 2 s plus one second of fading removes it at
// about 3 s, so the row looks for it at 2.9 s and expects it gone by 3.1 s.
TEST_P(MarkFadeTest, waitsItsFadeTimeThenFadesOverOneSecond) {
    GlobalControl::statics().tireFadeTimeStatic = GetParam().fadeTime;
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 40);
    Lift(r.wheel);
    Step(1, kFrame);
    ASSERT_EQ(Marks().size(), 1u);
    Ref<GameObject> mark = Marks()[0];
    // Rounded, because the quotient of two floats can fall just below a whole number and a plain
    // cast would then lose a frame.
    Step(static_cast<int>(std::lround(GetParam().aliveAt / kFrame)), kFrame);
    ASSERT_TRUE(mark);
    // A negative fade time keeps the mark for good, so after 60 s it must not even have begun to
    // fade.
    if (GetParam().goneBy < 0.f) {
        const TireMark* m = mark->GetComponent<TireMark>();
        EXPECT_FALSE(m->fading);
        EXPECT_EQ(m->alpha, 1.f);
        return;
    }
    Step(static_cast<int>(std::lround((GetParam().goneBy - GetParam().aliveAt) / kFrame)), kFrame);
    // The Ref turns false once the mark's object has been destroyed.
    EXPECT_FALSE(mark) << "still there after " << GetParam().goneBy << " s";
}

INSTANTIATE_TEST_SUITE_P(Table, MarkFadeTest,
                         testing::Values(FadeCase{"negativeKeepsMarks", -1.f, 60.f, -1.f},
                                         FadeCase{"zeroFadesAtOnceOverOneSecond", 0.f, 0.95f, 1.1f},
                                         FadeCase{"twoSecondsThenOne", 2.f, 2.9f, 3.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkFixture, aFadingMarkDropsEveryVertexAlpha) {
    GlobalControl::statics().tireFadeTimeStatic = 0.f;
    Rig r = MakeWheel();
    Step(1, kFrame);
    Slide(r.wheel, kAsphalt, 40);
    Lift(r.wheel);
    Step(1, kFrame);
    const TireMark* m = Marks()[0]->GetComponent<TireMark>();
    float before = 0.f;
    // The highest alpha belongs to a middle segment, between 0.45 and 0.5; the ends are clear from
    // the start and would show no change.
    for (const Color& c : m->mesh->colors()) before = std::max(before, c.a);
    ASSERT_GT(before, 0.4f);
    Step(30, kFrame);
    EXPECT_TRUE(m->fading);
    float after = 0.f;
    for (const Color& c : m->mesh->colors()) after = std::max(after, c.a);
    // Each vertex loses the same amount as the mark's alpha and is not scaled by it: from 0.5, 29
    // frames leave about 0.02, where scaling would leave about 0.26. The tolerance is slightly
    // more than one frame's fade of 0.0167.
    EXPECT_NEAR(after, std::max(0.f, before - 29 * kFrame), 0.02f);
    EXPECT_NEAR(m->alpha, 1.f - 29 * kFrame, 0.02f);
}

// --- skid smoke and the shot target ---------------------------------------------------------

TEST_F(MarkFixture, rearWheelsSmokeOnlyOnSurfaceZeroFrontWheelsKeepTheirList) {
    GameObject* fxObj = GameObject::Create("FxManager");
    GameObject* smoke = GameObject::Create("Skid Smoke");
    smoke->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.rateOverTime = 20.f; });
    // The template is switched off, so the wheel's own copy has to be switched on, which
    // activeSelf confirms below.
    smoke->SetActive(false);
    fxObj->AddComponent<FxManager>([&](FxManager& f) { f.skidPs = smoke; });
    // Rear right and front left, by the signs of x and z. The two wheels are otherwise built
    // alike, so any difference in their lists comes from their place on the car.
    Rig rear = MakeWheel(0.8f, -1.3f);
    Rig front = MakeWheel(-0.8f, 1.3f);
    Step(1, kFrame);
    // The smoke replaces all three debris systems, so surfaces 1 and 2 have no entry of their own
    // on a rear wheel.
    ASSERT_EQ(rear.marks->debrisParticles.size(), 1u);
    ParticleSystem* rs = rear.marks->debrisParticles[0].get();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->transform()->parent(), rear.wheel->transform());
    EXPECT_TRUE(rs->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(rs->transform()->localPosition(), {0, -0.5f, 0}), 1e-5f);
    EXPECT_NEAR(rs->transform()->localEulerAngles().y, 90.f, 1e-3f) << "right side faces +90";
    // One rate for each debris system, here just the smoke at 20, followed by the sparks' rate of
    // 10 at the end.
    EXPECT_EQ(rear.marks->initialEmissionRates, (std::vector<float>{20.f, 10.f}));
    EXPECT_EQ(front.marks->debrisParticles.size(), 3u);

    Touch(rear.wheel, kAsphalt, {0, 0, 0}, 1.f);
    Step(1, kFrame);
    EXPECT_NEAR(rs->rateOverTime, 20.f * 0.5f, 1e-4f);
    // Grass is index 2, past the end of the one-entry list. The smoke must drop to 0 and not keep
    // the rate it had on asphalt.
    Touch(rear.wheel, kGrass, {100, 0, 0}, 1.f);
    Step(1, kFrame);
    EXPECT_EQ(rs->rateOverTime, 0.f);
}

TEST_F(MarkFixture, aShotAtTheWheelTargetDeflatesTheTyre) {
    LayerMask::SetLayerName(VehicleLayers::kWheel, VehicleLayers::kWheelName);
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    // Here the wheels stay enabled and the real physics runs, unlike in the mark tests.
    for (Wheel* w : car.wheels) w->gameObject()->AddComponent<TireMarkCreate>();
    StepFixed(20);
    Wheel* w = car.wheels[1];
    EXPECT_EQ(w->gameObject()->tag(), "Wheel");
    EXPECT_EQ(w->gameObject()->layer(), VehicleLayers::kWheel);
    const SphereCollider* target = w->gameObject()->GetComponent<SphereCollider>();
    ASSERT_NE(target, nullptr);
    // A trigger does not push on anything, so the target adds no contact of its own to the wheel.
    EXPECT_TRUE(target->isTrigger());
    EXPECT_FLOAT_EQ(target->radius(), 0.4f);

    // A gun's ray from the kerb side at the tyre, through the hit table as the guns send it.
    const Vector3 aim = w->transform()->TransformPoint({0, -0.2f, 0});
    // The aim is 0.2 m below the hub, within the target's 0.4 m radius. The ray comes from +x, the
    // side wheel 1 is on, so wheel 0 on the far side cannot be struck first.
    const Vector3 from = aim + Vector3(5.f, 0.f, 0.f);
    // Triggers have to be included in the query explicitly, because the shot target is one.
    const auto hit = Physics::Raycast(from, (aim - from).normalized(), 10.f, Physics::kDefaultRaycastLayers,
                                      QueryTriggerInteraction::Collide);
    ASSERT_TRUE(hit.has_value());
    GameObject* struck = hit->collider->gameObject();
    EXPECT_EQ(struck, w->gameObject());
    const HitRow& row = HitRoutes::Get().Find(HitSource::Gun, *struck);
    Hit h;
    h.target = struck;
    EXPECT_EQ(HitRoutes::Get().Deliver(row, h), 1);
    EXPECT_EQ(w->airLeakTime, 0.f);
    // airLeakTime is below 0 while a tyre is sound, and the hit sets it to 0.
    EXPECT_LT(car.wheels[0]->airLeakTime, 0.f) << "only the wheel hit";
}

// --- the screech ----------------------------------------------------------------------------

class ScreechFixture : public MarkFixture {
protected:
    // The test car with a mark maker on each wheel and a screech child, its wheels then held
    // by hand (body kinematic, wheels off).
    void Build(std::vector<float> thresholds = {0.5f, 0.5f, 0.5f, 0.5f}) {
        Ground();
        car = Car({.pos = {0, 0.5f, 0}});
        for (int i = 0; i < 4; ++i) {
            car.wheels[i]->gameObject()->AddComponent<TireMarkCreate>(
                [&](TireMarkCreate& t) { t.slipThreshold = thresholds[static_cast<size_t>(i)]; });
        }
        GameObject* s = GameObject::Create("Tire Screech");
        s->transform()->SetParent(car.root->transform(), false);
        src = s->AddComponent<AudioSource>([](AudioSource& a) {
            a.playOnAwake = false;
            // The clips last 0.1 s (4410 samples at 44100 a second), so without looping the source
            // would fall silent long before the 400 frames some checks wait.
            a.loop = true;
        });
        screech = s->AddComponent<TireScreech>();
        // Both steps run while the wheels are still on, so every component has started before they
        // are frozen.
        StepFixed(2);
        // Without wheels to hold it up the body would drop, so it is taken out of the simulation
        // first.
        car.rb->SetIsKinematic(true);
        for (Wheel* w : car.wheels) w->SetEnabled(false);
    }

    // Only wheel 0 slips; the others touch the ground without sliding. `popped` applies to all
    // four, and wheels from index `grounded` upwards are in the air.
    void HoldAll(float slip, int grounded, bool popped = false) {
        for (int i = 0; i < 4; ++i) {
            Wheel* w = car.wheels[i];
            Touch(w, kAsphalt, {0, 0, 0}, i == 0 ? slip : 0.f);
            w->popped = popped;
            // Comes after Touch, which marks the wheel as grounded and would undo the lift.
            if (i >= grounded) Lift(w);
        }
    }

    TestCar car;
    AudioSource* src = nullptr;
    TireScreech* screech = nullptr;
};

TEST_F(ScreechFixture, takesTheWheelsThresholdsAsARunningAverage) {
    Build({0.2f, 0.6f, 1.f, 0.2f});
    // ((0.2 + 0.6) / 2 + 1) / 2 = 0.7, then (0.7 + 0.2) / 2; the plain mean would be 0.5.
    EXPECT_FLOAT_EQ(screech->slipThreshold, 0.45f);
    // The wheels are collected from the car, and their order decides the average: later thresholds
    // weigh more than earlier ones.
    EXPECT_EQ(screech->wheels.size(), 4u);
}

struct ShareCase {
    const char* name;
    int grounded;
};

class ScreechShareTest : public ScreechFixture, public testing::WithParamInterface<ShareCase> {};

TEST_P(ScreechShareTest, volumeIsTheLevelTimesTheShareOfGroundedWheels) {
    Build();
    // The sliding wheel stays down; a jump lifts the others.
    HoldAll(1.f, GetParam().grounded);
    // The volume closes a thirtieth of the remaining gap each frame, so 400 frames bring it to its
    // target for any practical purpose.
    Step(400, kFrame);
    ASSERT_TRUE(src->isPlaying());
    EXPECT_FLOAT_EQ(screech->level, 0.25f);  // (1 - 0.5)^2
    // The level of 0.25 does not depend on the other wheels, but the volume does: 0.25 with four
    // wheels down, 0.125 with two and 0.0625 with one.
    EXPECT_NEAR(src->volume, 0.25f * GetParam().grounded / 4.f, 2e-3f);
    EXPECT_EQ(src->clip, tyreClip);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreechShareTest,
                         testing::Values(ShareCase{"allFour", 4}, ShareCase{"twoInTheAir", 2},
                                         ShareCase{"oneDown", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreechFixture, picksTheRimOrMixedClipByTheSkiddingWheelsBursts) {
    Build();
    // Wheel 0 alone skids and it is burst, so there is no sound tyre among the skidding wheels.
    HoldAll(1.f, 4, true);
    Step(2, kFrame);
    EXPECT_EQ(src->clip, rimClip) << "every skidding wheel on its rim";
    HoldAll(1.f, 4);
    car.wheels[0]->popped = true;
    // One burst and one sound wheel now skid together, which is the case for the mixed clip.
    car.wheels[1]->sidewaysSlip = 1.f;  // a sound tyre skids too
    Step(2, kFrame);
    EXPECT_EQ(src->clip, mixedClip);
    // Nothing skids: "every skidding wheel on its rim" holds for none, so the rim clip is
    // chosen, and the change of clip stops the source until the next skid.
    HoldAll(0.f, 4);
    Step(1, kFrame);
    EXPECT_EQ(src->clip, rimClip);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(ScreechFixture, aPlayingSourceGoesSilentButKeepsPlayingOnceTheSkidStops) {
    Build();
    // Burst from the start, so the rim clip is already playing. With no skid the rim clip is
    // chosen again, the clip does not change and the source is not stopped.
    HoldAll(1.f, 4, true);
    Step(60, kFrame);
    ASSERT_GT(src->volume, 0.f);
    HoldAll(0.f, 4, true);
    Step(1, kFrame);
    // The volume drops to 0 within one frame and is not eased down, unlike the gradual rise at the
    // start of a skid.
    EXPECT_EQ(src->volume, 0.f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip, rimClip);
}

TEST_F(ScreechFixture, aSilentSourceStartsAtVolumeZeroAndRises) {
    Build();
    HoldAll(1.f, 4);
    Step(1, kFrame);
    ASSERT_TRUE(src->isPlaying());
    // The frame that starts the source leaves it at 0, and blending begins with the next one.
    EXPECT_EQ(src->volume, 0.f);
    Step(1, kFrame);
    // The blend is 2·dt a frame towards the level of 0.25: 0.25 × 2 / 60 is about 0.0083.
    EXPECT_NEAR(src->volume, 0.25f * 2.f * kFrame, 1e-4f);
}

}  // namespace

// A wheel scraping on always-scraping ground screeches without slipping, and its scrape carries
// on to the wheels after it: a burst tyre there counts as skidding, so the mixed clip plays.
TEST_F(ScreechFixture, anAlwaysScrapingWheelScreechesAndItsScrapeCarriesToTheNextWheels) {
    Build();
    for (int i = 0; i < 4; ++i) {
        Wheel* w = car.wheels[i];
        // No wheel slips here. Only wheel 0 stands on metal, so the whole screech comes from its
        // scrape value.
        Touch(w, i == 0 ? kMetal : kAsphalt, {0, 0, 0}, 0.f, 300.f);
        w->popped = i == 1;
    }
    Step(1, kFrame);
    // 0.5 + min(0.5, 0.3) against 0.5: (0.3)^2.
    EXPECT_NEAR(screech->level, 0.09f, 1e-5f);
    // Wheel 0 counts as a sound skidding tyre and wheel 1, through the carried scrape, as a burst
    // one. The metal surface was given no clips, so the clip heard comes from a wheel on asphalt.
    EXPECT_EQ(src->clip, mixedClip);
}
