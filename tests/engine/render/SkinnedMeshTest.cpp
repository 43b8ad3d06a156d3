#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

// A bar two metres tall on two bones: the lower bone at the foot, the upper one at 1 m.
// Vertices (one per 0.5 m, x = ±0.1) below 1 m follow the lower bone, above it the upper,
// and the row at 1.5 m is shared half and half.
std::shared_ptr<Mesh> Bar() {
    auto m = std::make_shared<Mesh>("bar");
    std::vector<Vector3> v;
    std::vector<BoneWeight> w;
    for (int row = 0; row <= 4; ++row) {
        for (float x : {-0.1f, 0.1f}) {
            v.push_back({x, row * 0.5f, 0});
            BoneWeight b;
            b.boneIndex0 = 0;
            b.boneIndex1 = 1;
            b.weight0 = row < 2 ? 1.f : (row == 3 ? 0.5f : 0.f);
            b.weight1 = 1.f - b.weight0;
            w.push_back(b);
        }
    }
    m->SetVertices(v);
    std::vector<int> t;
    for (int row = 0; row < 4; ++row) {
        const int a = row * 2;
        t.insert(t.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    m->SetTriangles(t);
    m->SetBoneWeights(w);
    m->SetBindposes({Matrix4x4::Translate({0, 0, 0}), Matrix4x4::Translate({0, -1, 0})});
    return m;
}

class SkinnedBar : public EngineFixture {
protected:
    GameObject* root = nullptr;
    Transform* lower = nullptr;
    Transform* upper = nullptr;
    SkinnedMeshRenderer* smr = nullptr;
    void SetUp() override {
        root = GameObject::Create("root");
        GameObject* l = GameObject::Create("lower");
        l->transform()->SetParent(root->transform(), false);
        GameObject* u = GameObject::Create("upper");
        u->transform()->SetParent(l->transform(), false);
        u->transform()->SetLocalPosition({0, 1, 0});
        lower = l->transform();
        upper = u->transform();
        smr = root->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
            r.SetSharedMesh(Bar());
            r.bones = {lower, upper};
            r.boundsPadding = 0;
        });
    }
    Vector3 Baked(int vertex) const {
        Mesh m;
        smr->BakeMesh(m);
        return m.vertices()[static_cast<std::size_t>(vertex)];
    }
};

struct BendCase {
    const char* name;
    float upperRoll;  // degrees about z
    int vertex;
    Vector3 expected;
};

// Rolling the upper bone 90 degrees about z turns +y into -x about the pivot at (0, 1, 0).
const BendCase kBends[] = {
    {"restKeepsTheTop", 0, 9, {0.1f, 2, 0}},
    {"fullWeightTopFollowsTheUpperBone", 90, 9, {-1, 1.1f, 0}},
    {"lowerVerticesStayWithTheLowerBone", 90, 1, {0.1f, 0, 0}},
    {"thePivotRowTurnsAboutThePivot", 90, 5, {0.f, 1.1f, 0}},
    {"aHalfWeightVertexGoesHalfway", 90, 7, {(0.1f - 0.5f) * 0.5f, (1.5f + 1.1f) * 0.5f, 0}},
};


class SkinnedBend : public SkinnedBar, public testing::WithParamInterface<BendCase> {};

TEST_P(SkinnedBend, verticesFollowTheirBonesByWeight) {
    upper->SetLocalEulerAngles({0, 0, GetParam().upperRoll});
    EXPECT_LT(Vector3::Distance(Baked(GetParam().vertex), GetParam().expected), 1e-4f)
        << Baked(GetParam().vertex).x << ", " << Baked(GetParam().vertex).y;
}

INSTANTIATE_TEST_SUITE_P(Table, SkinnedBend, testing::ValuesIn(kBends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinnedBar, bakingIsInTheRenderersOwnSpace) {
    root->transform()->SetPosition({5, 0, 0});
    upper->SetLocalEulerAngles({0, 0, 90});
    EXPECT_LT(Vector3::Distance(Baked(9), {-1, 1.1f, 0}), 1e-4f);
}

TEST_F(SkinnedBar, boundsFollowTheBonesNotTheBindPose) {
    Bounds b = smr->bounds();
    EXPECT_NEAR(b.max().y, 2.f, 1e-4f);
    EXPECT_NEAR(b.min().x, -0.1f, 1e-4f);
    upper->SetLocalEulerAngles({0, 0, 90});
    b = smr->bounds();
    EXPECT_LT(b.min().x, -0.99f);
    EXPECT_LT(b.max().y, 1.51f);
    lower->SetPosition({0, 0, 30});
    EXPECT_NEAR(smr->bounds().center.z, 30.f, 1e-3f);
}

// Handing the renderer other bones, placed long ago (no newer write than the ones it had):
// the bounds are worked out again from the new bones.
TEST_F(SkinnedBar, boundsFollowABoneListSwappedForOlderBones) {
    GameObject* far = GameObject::Create("far");
    far->transform()->SetPosition({0, 0, 50});
    GameObject* farUpper = GameObject::Create("far upper");
    farUpper->transform()->SetParent(far->transform(), false);
    farUpper->transform()->SetLocalPosition({0, 1, 0});
    upper->SetLocalPosition({0, 1, 0});  // the old bones now hold the newest write
    EXPECT_NEAR(smr->bounds().center.z, 0.f, 1e-3f);
    smr->bones = {far->transform(), farUpper->transform()};
    EXPECT_NEAR(smr->bounds().center.z, 50.f, 1e-3f);
}

TEST_F(SkinnedBar, aDestroyedBoneHoldsItsVerticesWhereTheyWereBound) {
    upper->SetLocalEulerAngles({0, 0, 90});
    GameObject::DestroyImmediate(upper->gameObject());
    EXPECT_LT(Vector3::Distance(Baked(9), {0.1f, 2, 0}), 1e-4f);
}

TEST_F(SkinnedBar, bonesMovingOutOfViewMakeTheRendererInvisible) {
    Screen::ReportSize(1280, 720);
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 1, -6});
    c->AddComponent<Camera>();
    Step();
    EXPECT_TRUE(smr->isVisible());
    // The object stays put; only the bones go, and the renderer's bounds go with them.
    lower->SetLocalPosition({0, 0, -50});
    Step();
    EXPECT_FALSE(smr->isVisible());
}

TEST_F(SkinnedBar, drawsCarryTheBonePaletteAndOneDrawPerSubMesh) {
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 1, -6});
    c->AddComponent<Camera>();
    upper->SetLocalEulerAngles({0, 0, 90});
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    ASSERT_EQ(frame.views[0].items.size(), 1u);
    const DrawItem& d = frame.views[0].items[0];
    ASSERT_EQ(d.boneCount, 2);
    const Vector3 top = d.bones[1].MultiplyPoint3x4({0.1f, 2, 0});
    EXPECT_LT(Vector3::Distance(top, {-1, 1.1f, 0}), 1e-4f);
}

TEST_F(SkinnedBar, aLampBesideTheBonesLightsTheBarWhereverTheRootStands) {
    root->transform()->SetPosition({40, 0, 0});
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({40, 1, -6});
    c->AddComponent<Camera>();
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform()->SetPosition({41, 1, 0});
    lamp->AddComponent<Light>([](Light& l) {
        l.type = LightType::Point;
        l.range = 3;
    });
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    ASSERT_EQ(frame.views[0].items.size(), 1u);
    EXPECT_EQ(frame.views[0].items[0].lightCount, 1);
}

// The bounds are kept while the bones hold still, with the bone tree worked out once. Each
// case reads the bounds, changes the rig the way game code does, and reads them again: they
// must equal, to the bit, those of a renderer that never kept anything.
struct KeptBoundsCase {
    const char* name;
    void (*change)(GameObject& root, Transform& lower, Transform& upper, SkinnedMeshRenderer& smr);
};

const KeptBoundsCase kKeptBounds[] = {
    // IK or a ragdoll writing a bone behind the animator's back.
    {"aBoneTurnedByHand",
     [](GameObject&, Transform&, Transform& upper, SkinnedMeshRenderer&) { upper.SetLocalEulerAngles({0, 0, 90}); }},
    {"theRootMoved", [](GameObject& root, Transform&, Transform&, SkinnedMeshRenderer&) { root.transform()->SetPosition({0, 3, 9}); }},
    // Taken off its parent bone: it must stop following that bone.
    {"aBoneReparentedOffItsParentBone",
     [](GameObject& root, Transform& lower, Transform& upper, SkinnedMeshRenderer&) {
         upper.SetParent(root.transform(), true);
         lower.SetLocalPosition({0, 0, 20});
     }},
    // Put under another bone: it must start following it.
    {"aBoneReparentedUnderAnotherBone",
     [](GameObject& root, Transform& lower, Transform& upper, SkinnedMeshRenderer&) {
         upper.SetParent(root.transform(), true);
         lower.SetParent(&upper, true);
         upper.SetLocalPosition({0, 0, -15});
     }},
    {"theRigSwitchedOffMovedAndOnAgain",
     [](GameObject&, Transform& lower, Transform&, SkinnedMeshRenderer& smr) {
         smr.SetEnabled(false);
         lower.SetLocalEulerAngles({0, 45, 0});
         smr.SetEnabled(true);
     }},
    {"theBonesHandedOverInAnotherOrder",
     [](GameObject&, Transform& lower, Transform& upper, SkinnedMeshRenderer& smr) {
         smr.bones = {&upper, &lower};
     }},
    // The child bone first in the list and both bones carried by the root: the parent's
    // matrix is made before the child's, and reading it after the child's still reads the same.
    {"theBonesHandedOverChildFirstAndTheRootTurned",
     [](GameObject& root, Transform& lower, Transform& upper, SkinnedMeshRenderer& smr) {
         smr.bones = {&upper, &lower};
         root.transform()->SetRotation(Quaternion::Euler(10, 70, 0));
         upper.SetLocalScale({1, 2, 1});
     }},
};

class SkinnedKeptBounds : public SkinnedBar, public testing::WithParamInterface<KeptBoundsCase> {};

TEST_P(SkinnedKeptBounds, matchBoundsWorkedOutAfresh) {
    upper->SetLocalEulerAngles({0, 0, 30});
    (void)smr->bounds();  // kept from here
    GetParam().change(*root, *lower, *upper, *smr);
    const Bounds kept = smr->bounds();
    GameObject* other = GameObject::Create("fresh");
    other->transform()->SetParent(root->transform(), false);
    auto* fresh = other->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
        r.SetSharedMesh(smr->sharedMesh());
        r.bones = smr->bones;
        r.boundsPadding = 0;
    });
    const Bounds want = fresh->bounds();
    EXPECT_EQ(kept.center.x, want.center.x);
    EXPECT_EQ(kept.center.y, want.center.y);
    EXPECT_EQ(kept.center.z, want.center.z);
    EXPECT_EQ(kept.extents.x, want.extents.x);
    EXPECT_EQ(kept.extents.y, want.extents.y);
    EXPECT_EQ(kept.extents.z, want.extents.z);
}

INSTANTIATE_TEST_SUITE_P(Table, SkinnedKeptBounds, testing::ValuesIn(kKeptBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// A character no camera sees is hidden by a cheap box kept around its bones in its root's
// space, without walking the bones. Each row changes the rig frame by frame, behind the
// camera or into its view; after every frame the renderer must be visible exactly when its
// bounds, worked out afresh by a second renderer on the same bones, are in view.
struct CoverRig {
    GameObject* root;
    Transform* lower;
    Transform* upper;
    SkinnedMeshRenderer* smr;
};

struct CoverCase {
    const char* name;
    void (*frame)(CoverRig& rig, int f);  // before frame f (1..30)
};

std::shared_ptr<Mesh> BarMovedAlongZ(const Mesh& bar, float dz) {
    auto m = std::make_shared<Mesh>(bar);
    std::vector<Vector3> v = m->vertices();
    for (Vector3& p : v) p.z += dz;
    m->SetVertices(v);
    return m;
}

const CoverCase kCover[] = {
    {"theRootWalksIntoView", [](CoverRig& r, int f) { r.root->transform()->SetPosition({0, 0, -20.f + f}); }},
    {"theRootWalksIntoViewOfTheCameraTurnedRound",
     [](CoverRig& r, int f) {
         // Looking back, the rig is seen only far from where its root's space puts it at rest.
         if (f == 1) Camera::allCameras().front()->transform()->SetEulerAngles({0, 180, 0});
         r.root->transform()->SetPosition({0, 0, 20.f - 2.f * static_cast<float>(f)});
     }},
    {"theRootTurnsAndGrowsIntoView",
     [](CoverRig& r, int f) {
         if (f == 12) {
             r.root->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
             r.root->transform()->SetLocalScale({10, 10, 10});
         }
     }},
    {"aBoneMovesIntoViewWhileTheRootStaysBehind",
     [](CoverRig& r, int f) {
         if (f == 12) r.upper->SetLocalPosition({0, 1, 40});
     }},
    {"aTopBoneUnderAnotherTransformOfTheRootIsCarriedIntoView",
     [](CoverRig& r, int f) {
         // The upper bone hangs from a holder below the root: the holder moving moves it.
         if (f == 1) {
             GameObject* holder = GameObject::Create("holder");
             holder->transform()->SetParent(r.root->transform(), false);
             r.upper->SetParent(holder->transform(), true);
         }
         if (f == 14) r.upper->parent()->SetLocalPosition({0, 0, 40});
     }},
    {"thePaddingGrowsIntoView",
     [](CoverRig& r, int f) {
         if (f == 12) r.smr->boundsPadding = 30;
     }},
    {"theMeshSwappedForOneReachingIntoView",
     [](CoverRig& r, int f) {
         if (f == 12) r.smr->SetSharedMesh(BarMovedAlongZ(*r.smr->sharedMesh(), 40));
     }},
    {"theMeshEditedToReachIntoView",
     [](CoverRig& r, int f) {
         if (f != 12) return;
         Mesh& m = *r.smr->sharedMesh();
         std::vector<Vector3> v = m.vertices();
         for (Vector3& p : v) p.z += 40;
         m.SetVertices(v);
     }},
    {"theBonesHandedOverForOnesInView",
     [](CoverRig& r, int f) {
         if (f != 12) return;
         GameObject* far = GameObject::Create("far");
         far->transform()->SetPosition({0, 0, 30});
         r.smr->bones = {far->transform(), r.upper};
     }},
    {"aBoneReparentedIntoView",
     [](CoverRig& r, int f) {
         if (f != 12) return;
         GameObject* far = GameObject::Create("far");
         far->transform()->SetPosition({0, 0, 30});
         r.upper->SetParent(far->transform(), false);
     }},
    {"aBoneDestroyedThenTheRootWalksIntoView",
     [](CoverRig& r, int f) {
         if (f == 8) GameObject::DestroyImmediate(r.upper->gameObject());
         if (f >= 12) r.root->transform()->SetPosition({0, 0, -20.f + 2.f * static_cast<float>(f - 11)});
     }},
    // Posed every frame (each cover broken before it is used), then still and carried into
    // view: the first frames still go without a cover, and none of them may differ.
    {"posedEveryFrameThenCarriedIntoViewStill",
     [](CoverRig& r, int f) {
         if (f < 16) r.upper->SetLocalEulerAngles({0, 0, 20.f + static_cast<float>(f)});
         if (f >= 16) r.root->transform()->SetPosition({0, 0, -20.f + 1.5f * static_cast<float>(f - 15)});
     }},
    {"theRootSquashedFlatThenWalkingIntoView",
     [](CoverRig& r, int f) {
         if (f == 4) r.root->transform()->SetLocalScale({0, 0, 0});
         if (f == 10) r.root->transform()->SetLocalScale({1, 1, 1});
         if (f >= 10) r.root->transform()->SetPosition({0, 0, -20.f + 2.f * static_cast<float>(f - 9)});
     }},
};

class SkinnedCover : public SkinnedBar, public testing::WithParamInterface<CoverCase> {};

TEST_P(SkinnedCover, hidesExactlyWhatTheBoundsWorkedOutAfreshHide) {
    Screen::ReportSize(1280, 720);
    GameObject* c = GameObject::Create("cam");
    c->transform()->SetPosition({0, 1, -6});
    Camera* cam = c->AddComponent<Camera>();
    root->transform()->SetPosition({0, 0, -20});  // behind the camera
    upper->SetLocalEulerAngles({0, 0, 20});
    GameObject* w = GameObject::Create("witness");
    w->transform()->SetParent(root->transform(), false);
    auto* witness = w->AddComponent<SkinnedMeshRenderer>();
    CoverRig rig{root, lower, upper, smr};
    bool everSeen = false;
    for (int f = 1; f <= 30; ++f) {
        GetParam().frame(rig, f);
        Step();
        // The witness is given the rig as it stands, so it never keeps anything across a change.
        witness->SetSharedMesh(std::make_shared<Mesh>(*smr->sharedMesh()));
        witness->bones = smr->bones;
        witness->boundsPadding = smr->boundsPadding;
        const bool want = cam->cullingVolume().Sees(witness->bounds(), root->layer());
        everSeen = everSeen || want;
        EXPECT_EQ(smr->isVisible(), want) << "frame " << f;
        EXPECT_EQ(RenderSystem::Get().SeenNow(*smr), want) << "frame " << f;
    }
    EXPECT_TRUE(everSeen) << "the row should bring the bar into view";
}

INSTANTIATE_TEST_SUITE_P(Table, SkinnedCover, testing::ValuesIn(kCover),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
