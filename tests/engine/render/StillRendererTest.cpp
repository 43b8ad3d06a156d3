#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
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
    {"filterDestroyed", [](Street& s) { Object::DestroyImmediate(s.boxes[1]->GetComponent<MeshFilter>()); }},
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
