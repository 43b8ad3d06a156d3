#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Renderers that stood still are kept in cells and skipped while no camera sees their cell.
// Every row below changes one thing after the street has settled into cells; on every frame
// after it, each renderer's visibility must be what testing it against every camera from
// scratch gives, and the drawn set what a walk over every renderer collects.
struct Street {
    GameObject* rig = nullptr;   // parent of the row of boxes
    Camera* cam = nullptr;
    std::vector<GameObject*> boxes;
};

struct StillChange {
    const char* name;
    std::function<void(Street&)> apply;
    std::function<void(Street&)> later = nullptr;  // a second change, once the first has settled
};

MeshRenderer* R(GameObject* go) { return go->GetComponent<MeshRenderer>(); }

const StillChange kStillChanges[] = {
    {"nothing", [](Street&) {}},
    {"cameraTurnsAway", [](Street& s) { s.cam->transform()->SetEulerAngles({0, 180, 0}); }},
    {"cameraTurnsAlongTheRow", [](Street& s) { s.cam->transform()->SetEulerAngles({0, 90, 0}); }},
    {"boxMovedIntoView", [](Street& s) { s.boxes[9]->transform()->SetPosition({0, 0, 20}); }},
    {"boxMovedOutOfView", [](Street& s) { s.boxes[0]->transform()->SetPosition({0, 0, -60}); }},
    {"rigMoved", [](Street& s) { s.rig->transform()->SetPosition({-150, 0, 0}); }},
    {"rigTurned", [](Street& s) { s.rig->transform()->Rotate({0, 90, 0}); }},
    {"boxReparentedKeepingLocal",
     [](Street& s) {
         GameObject* other = GameObject::Create("other");
         other->transform()->SetPosition({-170, 0, 30});
         s.boxes[0]->transform()->SetParent(other->transform(), false);
     }},
    {"meshSwappedForABigOne",
     [](Street& s) {
         auto big = std::make_shared<Mesh>(*s.boxes[6]->GetComponent<MeshFilter>()->sharedMeshView());
         big->SetBounds(Bounds({0, 0, 0}, {400, 2, 400}));
         s.boxes[6]->GetComponent<MeshFilter>()->SetSharedMesh(big);
     }},
    {"sharedMeshBoundsGrown",
     [](Street& s) {
         Mesh* m = const_cast<Mesh*>(s.boxes[7]->GetComponent<MeshFilter>()->sharedMeshView());
         m->SetBounds(Bounds({0, 0, 0}, {600, 2, 600}));
     }},
    {"ownMeshVerticesStretched",
     [](Street& s) {
         Mesh* m = s.boxes[8]->GetComponent<MeshFilter>()->mesh();
         std::vector<Vector3> v = m->vertices();
         for (Vector3& p : v) p = p * 500.f;
         m->SetVertices(v);
     }},
    {"meshSwappedForOneOfTheSameBoxThenGrown",
     [](Street& s) {
         // Behind the camera: the same box again, so the box stays in its cell...
         auto same = std::make_shared<Mesh>(*s.boxes[9]->GetComponent<MeshFilter>()->sharedMeshView());
         s.boxes[9]->GetComponent<MeshFilter>()->SetSharedMesh(same);
     },
     // ...and that mesh is then edited in place, reaching into view.
     [](Street& s) {
         Mesh* m = const_cast<Mesh*>(s.boxes[9]->GetComponent<MeshFilter>()->sharedMeshView());
         m->SetBounds(Bounds({0, 0, 0}, {4, 4, 700}));
     }},
    {"parentScaledUp", [](Street& s) { s.rig->transform()->SetLocalScale({40, 40, 40}); }},
    {"rigMovedTwiceAfterSettlingAgain", [](Street& s) { s.rig->transform()->SetPosition({0, 0, 300}); },
     [](Street& s) { s.rig->transform()->SetPosition({0, 0, 0}); }},
    {"filterDestroyed", [](Street& s) { Object::DestroyImmediate(s.boxes[1]->GetComponent<MeshFilter>()); }},
    {"secondFilterTakesOverWhenTheFirstIsDestroyed",
     [](Street& s) {
         // Off to the side, out of view; the second filter's mesh reaches across the street.
         auto big = std::make_shared<Mesh>(*s.boxes[5]->GetComponent<MeshFilter>()->sharedMeshView());
         big->SetBounds(Bounds({0, 0, 0}, {300, 2, 300}));
         s.boxes[5]->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(big); });
     },
     [](Street& s) { Object::DestroyImmediate(s.boxes[5]->GetComponent<MeshFilter>()); }},
    {"filterOfAnotherObjectSwapped",
     [](Street& s) {
         // A filter on a child of a still box: the box itself stays as it is.
         GameObject* child = GameObject::Create("child");
         child->transform()->SetParent(s.boxes[1]->transform(), false);
         child->AddComponent<MeshFilter>([&](MeshFilter& f) {
             f.SetSharedMesh(std::make_shared<Mesh>(*s.boxes[1]->GetComponent<MeshFilter>()->sharedMeshView()));
         });
     },
     [](Street& s) {
         MeshFilter* f = s.boxes[1]->transform()->GetChild(0)->GetComponent<MeshFilter>();
         auto big = std::make_shared<Mesh>(*f->sharedMeshView());
         big->SetBounds(Bounds({0, 0, 0}, {300, 2, 300}));
         f->SetSharedMesh(big);
     }},
    {"rendererDisabled", [](Street& s) { R(s.boxes[1])->SetEnabled(false); }},
    {"objectDeactivated", [](Street& s) { s.boxes[2]->SetActive(false); }},
    {"rendererDestroyed", [](Street& s) { Object::DestroyImmediate(R(s.boxes[3])); }},
    {"layerLeftTheMask",
     [](Street& s) {
         s.cam->cullingMask = LayerMask(~(1 << 9));
         s.boxes[1]->SetLayer(9);
     }},
    {"layerGetsACullDistance",
     [](Street& s) {
         s.cam->layerCullDistances[9] = 12;
         for (GameObject* b : s.boxes) b->SetLayer(9);
     }},
    {"cullDistanceOnTheirLayer", [](Street& s) { s.cam->layerCullDistances[0] = 45; }},
    {"sphericalCullDistance",
     [](Street& s) {
         s.cam->layerCullDistances[0] = 45;
         s.cam->layerCullSpherical = true;
     }},
    {"secondCameraLooksBack",
     [](Street&) {
         GameObject* go = GameObject::Create("cam2");
         go->transform()->SetEulerAngles({0, 180, 0});
         go->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 300; });
     }},
    {"cameraDisabled", [](Street& s) { s.cam->SetEnabled(false); }},
    {"switchedOffThenOnAgain", [](Street& s) { s.boxes[0]->SetActive(false); },
     [](Street& s) { s.boxes[0]->SetActive(true); }},
    {"switchedOffMovedIntoViewAndOn", [](Street& s) { s.boxes[4]->SetActive(false); },
     [](Street& s) {
         s.boxes[4]->transform()->SetPosition({0, 0, 15});
         s.boxes[4]->SetActive(true);
     }},
    {"switchedOffMeshGrownAndOn", [](Street& s) { s.boxes[9]->SetActive(false); },
     [](Street& s) {
         s.boxes[9]->GetComponent<MeshFilter>()->mesh()->SetBounds(Bounds({0, 0, 0}, {900, 2, 900}));
         s.boxes[9]->SetActive(true);
     }},
    {"switchedOffAndMovedIntoViewThenOn",
     [](Street& s) {
         s.boxes[2]->SetActive(false);
         s.boxes[2]->transform()->SetPosition({0, 0, 25});
     },
     [](Street& s) {
         ASSERT_GE(RenderSystem::Get().stillCount(), 12) << "switched off, it settles into a cell";
         s.boxes[2]->SetActive(true);
     }},
    {"layerJoinsTheMask", [](Street& s) { s.cam->cullingMask = LayerMask(~1); },
     [](Street& s) { s.boxes[0]->SetLayer(9); }},
    {"ownMeshCopiedThenStretched", [](Street& s) { s.boxes[8]->GetComponent<MeshFilter>()->mesh(); },
     [](Street& s) {
         Mesh* m = s.boxes[8]->GetComponent<MeshFilter>()->mesh();
         std::vector<Vector3> v = m->vertices();
         for (Vector3& p : v) p = p * 900.f;
         m->SetVertices(v);
     }},
    {"rendererSwitchedOffThenOnAgain", [](Street& s) { R(s.boxes[1])->SetEnabled(false); },
     [](Street& s) { R(s.boxes[1])->SetEnabled(true); }},
    {"cellMateTakesTheSlotOfOneDestroyed",
     [](Street& s) {
         // Out of view in the first box's cell, so it settles in the slot after it...
         GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube, "mate");
         b->transform()->SetPosition({28, 0, 3});
         s.boxes.push_back(b);
     },
     // ...and moves into its slot when the first box's renderer goes.
     [](Street& s) { Object::DestroyImmediate(R(s.boxes[0])); }},
    {"newBoxAdded",
     [](Street& s) {
         GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube, "late");
         b->transform()->SetPosition({3, 0, 30});
         s.boxes.push_back(b);
     }},
};

class StillRenderers : public EngineFixture, public testing::WithParamInterface<StillChange> {
protected:
    Street s;
    void SetUp() override {
        Screen::ReportSize(1280, 720);
        GameObject* c = GameObject::Create("cam");  // at the origin looking down +z
        s.cam = c->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
        s.rig = GameObject::Create("rig");
        // A row across many cells: some ahead in view, some behind, some off to the side.
        const Vector3 at[] = {{0, 0, 10},    {5, 0, 40},   {-20, 0, 80}, {0, 0, 200},
                              {0, 0, -30},   {-90, 0, 5},  {150, 0, -80}, {-150, 0, -80},
                              {400, 0, 400}, {0, 0, -250}, {60, 0, 100}, {-60, 0, 250}};
        for (const Vector3& p : at) {
            GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube, "box");
            b->transform()->SetParent(s.rig->transform());
            b->transform()->SetPosition(p);
            s.boxes.push_back(b);
        }
    }

    // Each renderer against every camera from scratch, and the drawn set of a walk over all.
    void ExpectSameAsAFullWalk(int frame) {
        RenderSystem& rs = RenderSystem::Get();
        for (const Renderer* r : rs.renderers()) {
            EXPECT_EQ(r->isVisible(), rs.SeenNow(*r)) << r->gameObject()->name() << " at frame " << frame;
        }
        FrameData frame1;
        rs.BuildFrame(frame1);
        std::size_t views = frame1.views.size();
        std::vector<Camera*> cams = Camera::allCameras();
        ASSERT_EQ(views, cams.size());
        for (std::size_t i = 0; i < views; ++i) {
            const CullingVolume vol = cams[i]->cullingVolume();
            std::size_t drawn = 0;
            for (const Renderer* r : rs.renderers()) {
                drawn += r->isActiveAndEnabled() && vol.Sees(r->bounds(), r->gameObject()->layer()) &&
                         r->GetComponent<MeshFilter>() && r->GetComponent<MeshFilter>()->sharedMeshView();
            }
            EXPECT_EQ(frame1.views[i].items.size(), drawn) << "view " << i << " at frame " << frame;
        }
    }
};

TEST_P(StillRenderers, seeWhatAFullWalkSeesAfterEachChange) {
    Step(12);
    ASSERT_GE(RenderSystem::Get().stillCount(), 10) << "the street should have settled into cells";
    ExpectSameAsAFullWalk(0);
    GetParam().apply(s);
    for (int f = 1; f <= 24; ++f) {
        if (f == 13 && GetParam().later) GetParam().later(s);
        Step();
        ExpectSameAsAFullWalk(f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StillRenderers, testing::ValuesIn(kStillChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the visibility callbacks and notes the order they came in.
std::vector<std::string>* gOrder = nullptr;
class Noter : public Behaviour {
public:
    int visible = 0, invisible = 0;

protected:
    void OnBecameVisible() override {
        ++visible;
        if (gOrder) gOrder->push_back(gameObject()->name() + "+");
    }
    void OnBecameInvisible() override {
        ++invisible;
        if (gOrder) gOrder->push_back(gameObject()->name() + "-");
    }
};

class StillCallbacks : public EngineFixture {};

TEST_F(StillCallbacks, comeOncePerChangeInTheOrderTheRenderersWereAdded) {
    Screen::ReportSize(1280, 720);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
    std::vector<Noter*> noters;
    // Added far to near and spread over cells, some moving (ping-ponging) and most still.
    for (int i = 0; i < 6; ++i) {
        GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube, "b" + std::to_string(i));
        b->transform()->SetPosition({static_cast<float>(i % 2 ? 70 : -70) * (i / 2), 0, 250.f - 45.f * i});
        noters.push_back(b->AddComponent<Noter>());
    }
    std::vector<std::string> order;
    gOrder = &order;
    Step(12);
    ASSERT_GE(RenderSystem::Get().stillCount(), 6);
    std::vector<std::string> firstSight = order;
    order.clear();
    cam->transform()->SetEulerAngles({0, 180, 0});
    Step(3);
    std::vector<std::string> hidden = order;
    order.clear();
    cam->transform()->SetEulerAngles({0, 0, 0});
    Step(3);
    gOrder = nullptr;
    std::vector<std::string> backInView = order;
    std::vector<std::string> wantSeen, wantHidden;
    for (const std::string& s : firstSight) {
        wantSeen.push_back(s);
        wantHidden.push_back(s.substr(0, s.size() - 1) + "-");
    }
    EXPECT_GE(firstSight.size(), 3u);
    EXPECT_EQ(hidden, wantHidden);
    EXPECT_EQ(backInView, wantSeen);
    for (Noter* n : noters) {
        EXPECT_EQ(n->visible, 2 * n->invisible) << n->gameObject()->name();
        EXPECT_LE(n->invisible, 1) << n->gameObject()->name();
    }
}

TEST_F(StillCallbacks, aBoxLeftAloneGoesIntoACellAndOneMovedEveryFrameDoesNot) {
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>();
    GameObject* still = Primitives::CreatePrimitive(PrimitiveType::Cube, "still");
    still->transform()->SetPosition({0, 0, 10});
    GameObject* moving = Primitives::CreatePrimitive(PrimitiveType::Cube, "moving");
    for (int f = 0; f < 20; ++f) {
        moving->transform()->SetPosition({0, 0, 20.f + f});
        Step();
    }
    EXPECT_EQ(RenderSystem::Get().stillCount(), 1);
    still->transform()->SetPosition({0, 0, 11});
    Step();
    EXPECT_EQ(RenderSystem::Get().stillCount(), 0) << "a write takes it out of its cell at once";
    EXPECT_TRUE(R(still)->isVisible());
}

}  // namespace

namespace {

// Callbacks from still and moving renderers flipping in the same frame still come in the
// order the renderers were added, not moving ones first.
TEST_F(StillCallbacks, fromStillAndMovingOnesInOneFrameComeInAddOrder) {
    Screen::ReportSize(1280, 720);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
    cam->transform()->SetEulerAngles({0, 180, 0});
    GameObject* a = Primitives::CreatePrimitive(PrimitiveType::Cube, "a");
    GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube, "b");
    GameObject* c = Primitives::CreatePrimitive(PrimitiveType::Cube, "c");
    a->transform()->SetPosition({-40, 0, 60});
    c->transform()->SetPosition({40, 0, 100});
    for (GameObject* g : {a, b, c}) g->AddComponent<Noter>();
    std::vector<std::string> order;
    for (int f = 0; f < 14; ++f) {
        b->transform()->SetPosition({0, 0, 30.f + 0.01f * f});  // never settles
        Step();
    }
    ASSERT_EQ(RenderSystem::Get().stillCount(), 2);
    gOrder = &order;
    cam->transform()->SetEulerAngles({0, 0, 0});
    b->transform()->SetPosition({0, 0, 31});
    Step();
    cam->transform()->SetEulerAngles({0, 180, 0});
    b->transform()->SetPosition({0, 0, 32});
    Step();
    gOrder = nullptr;
    EXPECT_EQ(order, (std::vector<std::string>{"a+", "b+", "c+", "a-", "b-", "c-"}));
}

// Two layers in one cell with their own cull distances: the cell is tested with the
// farthest of them (zero meaning none), so the far-reaching layer's box is not lost.
struct CellLayers {
    const char* name;
    float nearLayerCull, farLayerCull;  // layer 0 at 40 m ahead, layer 5 at 44 m
    bool nearSeen, farSeen;
};
class StillCellLayers : public EngineFixture, public testing::WithParamInterface<CellLayers> {};

TEST_P(StillCellLayers, aCellIsTestedWithItsFarthestLayerDistance) {
    const CellLayers& p = GetParam();
    Screen::ReportSize(1280, 720);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
    cam->layerCullDistances[0] = p.nearLayerCull;
    cam->layerCullDistances[5] = p.farLayerCull;
    GameObject* nearBox = Primitives::CreatePrimitive(PrimitiveType::Cube, "near");
    nearBox->transform()->SetPosition({2, 0, 40});
    GameObject* farBox = Primitives::CreatePrimitive(PrimitiveType::Cube, "far");
    farBox->transform()->SetPosition({6, 0, 44});
    farBox->SetLayer(5);
    for (const bool spherical : {false, true}) {
        cam->layerCullSpherical = spherical;
        Step(12);
        ASSERT_EQ(RenderSystem::Get().stillCount(), 2);
        EXPECT_EQ(R(nearBox)->isVisible(), p.nearSeen) << "spherical " << spherical;
        EXPECT_EQ(R(farBox)->isVisible(), p.farSeen) << "spherical " << spherical;
        FrameData frame;
        RenderSystem::Get().BuildFrame(frame);
        ASSERT_EQ(frame.views.size(), 1u);
        EXPECT_EQ(frame.views[0].items.size(), std::size_t(p.nearSeen) + std::size_t(p.farSeen));
    }
}

const CellLayers kCellLayers[] = {
    {"nearCulledFarKept", 10, 100, false, true},
    {"nearUnlimitedFarCulled", 0, 10, true, false},
    {"farUnlimitedNearCulled", 10, 0, false, true},
    {"bothCulled", 10, 20, false, false},
    {"bothKept", 60, 60, true, true},
};
INSTANTIATE_TEST_SUITE_P(Table, StillCellLayers, testing::ValuesIn(kCellLayers),
                         [](const auto& info) { return std::string(info.param.name); });

// Only renderers whose box is kept for their transform settle: skinned, particle, sprite,
// line and trail renderers work out their box every frame and stay with the moving ones.
class StillKinds : public EngineFixture {};

TEST_F(StillKinds, onlyMeshRenderersSettleIntoCells) {
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>();
    auto place = [](const char* name, float x) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition({x, 0, 20});
        return g;
    };
    place("skinned", -6)->AddComponent<SkinnedMeshRenderer>();
    place("particles", -3)->AddComponent<ParticleSystem>();
    place("sprite", 0)->AddComponent<SpriteRenderer>();
    place("line", 3)->AddComponent<LineRenderer>();
    place("trail", 6)->AddComponent<TrailRenderer>();
    Step(20);
    EXPECT_EQ(RenderSystem::Get().stillCount(), 0);
    Primitives::CreatePrimitive(PrimitiveType::Cube, "cube");
    Step(12);
    EXPECT_EQ(RenderSystem::Get().stillCount(), 1);
}

// A cell's box holds every member: with two in one cell, the one the far plane leaves in
// view is drawn whichever of them settled last.
TEST_F(StillKinds, aCellsBoxHoldsEveryMember) {
    Screen::ReportSize(1280, 720);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 38; });
    GameObject* first = Primitives::CreatePrimitive(PrimitiveType::Cube, "first");
    first->transform()->SetPosition({2, 0, 33});
    GameObject* second = Primitives::CreatePrimitive(PrimitiveType::Cube, "second");
    second->transform()->SetPosition({2, 0, 62});
    Step(12);
    ASSERT_EQ(RenderSystem::Get().stillCount(), 2);
    EXPECT_TRUE(R(first)->isVisible());
    EXPECT_FALSE(R(second)->isVisible());
    // From the far side the other one is in reach.
    cam->transform()->SetPositionAndRotation({2, 0, 95}, Quaternion::Euler(0, 180, 0));
    Step(2);
    EXPECT_FALSE(R(first)->isVisible());
    EXPECT_TRUE(R(second)->isVisible());
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    ASSERT_EQ(frame.views.size(), 1u);
    EXPECT_EQ(frame.views[0].items.size(), 1u);
}

// One that settles while in view and whose cell goes out of sight the very next frame.
TEST_F(StillKinds, settlingInViewThenLookingAwayAtOnceHidesIt) {
    Screen::ReportSize(1280, 720);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    GameObject* box = Primitives::CreatePrimitive(PrimitiveType::Cube, "box");
    box->transform()->SetPosition({0, 0, 10});
    for (int f = 0; f < 20 && RenderSystem::Get().stillCount() == 0; ++f) Step();
    ASSERT_EQ(RenderSystem::Get().stillCount(), 1);
    EXPECT_TRUE(R(box)->isVisible());
    cam->transform()->SetEulerAngles({0, 180, 0});
    Step();
    EXPECT_FALSE(R(box)->isVisible());
}

// A box written every frame never counts as still, on any frame.
TEST_F(StillKinds, aBoxWrittenEveryFrameIsNeverStill) {
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>();
    GameObject* box = Primitives::CreatePrimitive(PrimitiveType::Cube, "box");
    for (int f = 0; f < 30; ++f) {
        box->transform()->SetPosition({0, 0, 10.f + 0.1f * f});
        Step();
        EXPECT_EQ(RenderSystem::Get().stillCount(), 0) << "frame " << f;
    }
}

// A watch started on a transform whose chain was just written still hears the next write.
TEST_F(StillKinds, aWatchStartedRightAfterAWriteHearsTheNextOne) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    (void)child->transform()->version();
    parent->transform()->SetPosition({1, 0, 0});  // the child's chain is stale now
    std::vector<const Transform*> moved;
    child->transform()->WatchMoves(&moved);
    parent->transform()->SetPosition({2, 0, 0});
    EXPECT_EQ(moved, (std::vector<const Transform*>{child->transform()}));
    child->transform()->WatchMoves(nullptr);
}

}  // namespace

namespace {

// Switched-off renderers that keep no box for their transform are set aside and read by no
// pass until switched on again. Every kind, however it is switched off, is moved while off
// and comes back seen exactly as a test against every camera from scratch says, with one
// callback per change.
struct SetAsideKind {
    const char* name;
    std::function<Renderer*(GameObject*)> add;
};
struct SetAsideWay {
    const char* name;
    std::function<void(GameObject* self, GameObject* parent, bool on)> toggle;
    int becameInvisible;  // an inactive object hears no visibility callbacks
};

const SetAsideKind kSetAsideKinds[] = {
    {"skinned", [](GameObject* g) -> Renderer* { return g->AddComponent<SkinnedMeshRenderer>(); }},
    {"particles", [](GameObject* g) -> Renderer* { return g->AddComponent<ParticleSystem>(); }},
    {"sprite", [](GameObject* g) -> Renderer* { return g->AddComponent<SpriteRenderer>(); }},
    {"line", [](GameObject* g) -> Renderer* { return g->AddComponent<LineRenderer>(); }},
    {"trail", [](GameObject* g) -> Renderer* { return g->AddComponent<TrailRenderer>(); }},
};
const SetAsideWay kSetAsideWays[] = {
    {"rendererDisabled", [](GameObject* g, GameObject*, bool on) { g->GetComponent<Renderer>()->SetEnabled(on); }, 2},
    {"objectDeactivated", [](GameObject* g, GameObject*, bool on) { g->SetActive(on); }, 1},
    {"parentDeactivated", [](GameObject*, GameObject* p, bool on) { p->SetActive(on); }, 1},
};

class SetAside : public EngineFixture,
                 public testing::WithParamInterface<std::tuple<SetAsideKind, SetAsideWay>> {
protected:
    void ExpectSeenAsFromScratch(const char* when) {
        RenderSystem& rs = RenderSystem::Get();
        for (const Renderer* r : rs.renderers()) {
            EXPECT_EQ(r->isVisible(), rs.SeenNow(*r)) << r->gameObject()->name() << " " << when;
        }
    }
};

TEST_P(SetAside, comesBackSeenAsFromScratchAfterMovingWhileOff) {
    const auto& [kind, way] = GetParam();
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
    GameObject* parent = GameObject::Create("parent");
    GameObject* g = GameObject::Create("thing");
    g->transform()->SetParent(parent->transform());
    g->transform()->SetPosition({0, 0, 20});
    Renderer* r = kind.add(g);
    Noter* noter = g->AddComponent<Noter>();
    Step(3);
    ASSERT_TRUE(r->isVisible());
    ASSERT_EQ(RenderSystem::Get().setAsideCount(), 0);
    way.toggle(g, parent, false);
    Step(2);
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 1) << "switched off, it is set aside";
    ExpectSeenAsFromScratch("while off");
    // Moved behind the camera and back into view elsewhere while off, then switched on.
    g->transform()->SetPosition({0, 0, -40});
    Step(2);
    g->transform()->SetPosition({6, 0, 35});
    way.toggle(g, parent, true);
    Step();
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 0);
    EXPECT_TRUE(r->isVisible());
    ExpectSeenAsFromScratch("switched on in view");
    // Switched off and on again within one frame, then moved out of view.
    way.toggle(g, parent, false);
    way.toggle(g, parent, true);
    g->transform()->SetPosition({0, 0, -40});
    Step();
    EXPECT_FALSE(r->isVisible());
    ExpectSeenAsFromScratch("moved out of view");
    // Off again, then on behind the camera: it stays unseen until it comes into view.
    way.toggle(g, parent, false);
    Step(2);
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 1);
    way.toggle(g, parent, true);
    Step();
    EXPECT_FALSE(r->isVisible());
    g->transform()->SetPosition({0, 0, 15});
    Step();
    EXPECT_TRUE(r->isVisible());
    ExpectSeenAsFromScratch("walked into view");
    EXPECT_EQ(noter->visible, 3);
    EXPECT_EQ(noter->invisible, way.becameInvisible);
}

TEST_F(StillKinds, aSetAsideRendererDestroyedLeavesNothingBehind) {
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<SpriteRenderer>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<SpriteRenderer>();
    a->SetActive(false);
    b->SetActive(false);
    Step(2);
    ASSERT_EQ(RenderSystem::Get().setAsideCount(), 2);
    Object::DestroyImmediate(a);
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 1);
    b->transform()->SetPosition({0, 0, 10});
    b->SetActive(true);
    Step();
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 0);
    EXPECT_TRUE(b->GetComponent<SpriteRenderer>()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Table, SetAside, testing::Combine(testing::ValuesIn(kSetAsideKinds), testing::ValuesIn(kSetAsideWays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace

namespace {

// A switched-off mesh renderer below a turning hub (a wheel's spoke, a parked part on a
// moving car) is not asked for its box each frame, only for its transform's version. Each
// way of switching it off: while the hub turns it stays unseen and silent; it settles into
// a cell with its box where it stands once the hub stops; it is set aside when its mesh
// goes; and on every frame each renderer is seen as a test from scratch says.
class OffBelowATurningHub : public EngineFixture, public testing::WithParamInterface<SetAsideWay> {
protected:
    GameObject* hub = nullptr;
    std::vector<GameObject*> arms, spokes;

    void SetUp() override {
        Screen::ReportSize(1280, 720);
        GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
        hub = GameObject::Create("hub");
        hub->transform()->SetPosition({0, 0, 20});
        for (int i = 0; i < 4; ++i) {
            GameObject* arm = GameObject::Create("arm" + std::to_string(i));
            arm->transform()->SetParent(hub->transform(), false);
            arm->transform()->SetLocalEulerAngles({0, 90.f * i, 0});
            GameObject* spoke = Primitives::CreatePrimitive(PrimitiveType::Cube, "spoke" + std::to_string(i));
            spoke->transform()->SetParent(arm->transform(), false);
            spoke->transform()->SetLocalPosition({35, 0, 0});  // yaw 90 puts it behind the camera
            arms.push_back(arm);
            spokes.push_back(spoke);
        }
    }
    void Toggle(bool on) { GetParam().toggle(spokes[0], arms[0], on); }
    void ExpectSeenAsFromScratch(const std::string& when) {
        RenderSystem& rs = RenderSystem::Get();
        for (const Renderer* r : rs.renderers()) {
            EXPECT_EQ(r->isVisible(), rs.SeenNow(*r)) << r->gameObject()->name() << " " << when;
        }
    }
    void Turn(int frames, const char* when) {
        for (int f = 0; f < frames; ++f) {
            hub->transform()->Rotate({0, 7, 0});
            Step();
            ExpectSeenAsFromScratch(std::string(when) + " frame " + std::to_string(f));
        }
    }
};

TEST_P(OffBelowATurningHub, staysUnseenThenSettlesWhereItStands) {
    MeshRenderer* off = R(spokes[0]);
    Noter* noter = spokes[0]->AddComponent<Noter>();
    const std::shared_ptr<Mesh> cube = spokes[0]->GetComponent<MeshFilter>()->sharedMesh();
    Turn(10, "all on");
    Toggle(false);
    Step();
    const int visibleCalls = noter->visible, invisibleCalls = noter->invisible;
    Turn(30, "off while turning");
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(noter->visible, visibleCalls) << "an unseen one hears nothing while the hub turns";
    EXPECT_EQ(noter->invisible, invisibleCalls);
    EXPECT_EQ(RenderSystem::Get().stillCount(), 0) << "nothing below a turning hub is still";
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 0) << "a box is kept for it, so it is not set aside";

    // Switched on while turning, last seen behind the camera, switched off again...
    Toggle(true);
    Turn(5, "on while turning");
    hub->transform()->SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_FALSE(off->isVisible());
    Toggle(false);
    // ...then the hub stops with it in front: it settles with the box where it stands now.
    hub->transform()->SetEulerAngles({0, -90, 0});
    Step(12);
    EXPECT_EQ(RenderSystem::Get().stillCount(), 4);
    Toggle(true);
    Step();
    EXPECT_TRUE(off->isVisible());
    ExpectSeenAsFromScratch("switched on in its cell");

    // Its mesh goes while it is off and turning: with no box kept it is set aside, and comes
    // back seen once it has a mesh and is on again.
    Toggle(false);
    Turn(3, "off again");
    spokes[0]->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    Turn(2, "mesh gone");
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 1);
    spokes[0]->GetComponent<MeshFilter>()->SetSharedMesh(cube);
    hub->transform()->SetEulerAngles({0, -90, 0});
    Toggle(true);
    Step();
    EXPECT_EQ(RenderSystem::Get().setAsideCount(), 0);
    EXPECT_TRUE(off->isVisible());
    ExpectSeenAsFromScratch("mesh back and on");

    // Destroyed while off and turning: the rest go on as before.
    Toggle(false);
    Turn(3, "off before destroyed");
    const Ref<MeshRenderer> gone(off);
    const std::size_t before = RenderSystem::Get().renderers().size();
    Object::DestroyImmediate(off);
    EXPECT_FALSE(gone);
    EXPECT_EQ(RenderSystem::Get().renderers().size(), before - 1);
    Turn(10, "after destroyed");
    EXPECT_EQ(RenderSystem::Get().stillCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OffBelowATurningHub, testing::ValuesIn(kSetAsideWays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
