#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// Parts carried by something that moves (a car's panels, a gondola's seat, a rotor's blades)
// are hidden by a box kept in the mover's space while no camera sees it. A car drives round
// the camera, in and out of view, turning its wheel and swinging an arm whose seat is kept
// level; every row changes one thing on the way. On every frame each renderer must be seen
// exactly as a test of its own box against every camera from scratch says, and each change of
// what is seen must come with one callback.
struct Car {
    GameObject* root = nullptr;
    GameObject* chassis = nullptr;  // between the root and the panels, never written
    std::vector<GameObject*> panels;
    GameObject* wheel = nullptr;    // turned every frame, with a rim below it
    GameObject* arm = nullptr;      // swung every frame...
    GameObject* seat = nullptr;     // ...and its seat kept level after it, with a cushion below
    bool writePanelEveryFrame = false;
};

struct CarriedChange {
    const char* name;
    std::function<void(Car&)> apply;
};

GameObject* Cube(const char* name, Transform* parent, Vector3 local) {
    GameObject* g = Primitives::CreatePrimitive(PrimitiveType::Cube, name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(local);
    return g;
}

const CarriedChange kCarriedChanges[] = {
    {"nothing", [](Car&) {}},
    // Out of view, each is put right in front of the camera.
    {"panelMovedOnce", [](Car& c) { c.panels[0]->transform()->SetPosition({0, 0, 20}); }},
    {"panelWrittenEveryFrame", [](Car& c) { c.writePanelEveryFrame = true; }},
    {"chassisMovedOnce", [](Car& c) { c.chassis->transform()->SetPosition({0, 0, 25}); }},
    {"rimTurnedOnce", [](Car& c) { c.wheel->transform()->GetChild(0)->SetPosition({2, 0, 30}); }},
    {"cushionMovedOnce", [](Car& c) { c.seat->transform()->GetChild(0)->SetPosition({-2, 0, 30}); }},
    {"panelMeshSwappedForABigOne",
     [](Car& c) {
         auto big = std::make_shared<Mesh>(*c.panels[1]->GetComponent<MeshFilter>()->sharedMeshView());
         big->SetBounds(Bounds({0, 0, 0}, {200, 2, 200}));
         c.panels[1]->GetComponent<MeshFilter>()->SetSharedMesh(big);
     }},
    {"sharedMeshBoundsGrown",
     [](Car& c) {
         Mesh* m = const_cast<Mesh*>(c.panels[2]->GetComponent<MeshFilter>()->sharedMeshView());
         m->SetBounds(Bounds({0, 0, 0}, {150, 2, 150}));
     }},
    {"panelMovedToAnotherCar",
     [](Car& c) {
         GameObject* other = GameObject::Create("other");
         other->transform()->SetPosition({0, 0, 60});
         c.panels[0]->transform()->SetParent(other->transform(), false);
     }},
    {"carScaledUp", [](Car& c) { c.root->transform()->SetLocalScale({6, 6, 6}); }},
    {"carFlattened", [](Car& c) { c.root->transform()->SetLocalScale({1, 0, 1}); }},
    {"panelLeftTheMask",
     [](Car& c) {
         Camera::main()->cullingMask = LayerMask(~(1 << 9));
         c.panels[1]->SetLayer(9);
     }},
    {"cullDistanceOnTheLayer", [](Car&) { Camera::main()->layerCullDistances[0] = 30; }},
    {"sphericalCullDistance",
     [](Car&) {
         Camera::main()->layerCullDistances[0] = 30;
         Camera::main()->layerCullSpherical = true;
     }},
    // Small things far off are not drawn: a cover is a bigger box than the part, and so must
    // never be the one found too small.
    {"smallThingsFarOffDropped", [](Car&) { QualitySettings::SetLodBias(0.02f); }},
    {"cameraTurnsAway", [](Car&) { Camera::main()->transform()->SetEulerAngles({0, 180, 0}); }},
    {"panelDestroyed", [](Car& c) { Object::DestroyImmediate(c.panels[2]); }},
    {"panelSwitchedOff", [](Car& c) { c.panels[1]->SetActive(false); }},
    {"filterDestroyed", [](Car& c) { Object::DestroyImmediate(c.panels[0]->GetComponent<MeshFilter>()); }},
};

// Notes every visibility callback of its object.
class Counter : public Behaviour {
public:
    int calls = 0;

protected:
    void OnBecameVisible() override { ++calls; }
    void OnBecameInvisible() override { ++calls; }
};

class CarriedCover : public EngineFixture, public testing::WithParamInterface<CarriedChange> {
protected:
    Car car;
    float lodBias = 0;

    void SetUp() override {
        Screen::ReportSize(1280, 720);
        lodBias = QualitySettings::lodBias();
        GameObject* cam = GameObject::Create("cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
        car.root = GameObject::Create("car");
        car.chassis = GameObject::Create("chassis");
        car.chassis->transform()->SetParent(car.root->transform(), false);
        const Vector3 at[] = {{0, 0, 0}, {6, 0, 0}, {-6, 0, 2}, {0, 3, -4}};
        for (const Vector3& p : at) car.panels.push_back(Cube("panel", car.chassis->transform(), p));
        car.panels.push_back(Cube("roof", car.root->transform(), {0, 5, 0}));
        car.wheel = Cube("wheel", car.root->transform(), {3, -1, 5});
        Cube("rim", car.wheel->transform(), {0, 2, 0});
        car.arm = GameObject::Create("arm");
        car.arm->transform()->SetParent(car.root->transform(), false);
        car.seat = GameObject::Create("seat");
        car.seat->transform()->SetParent(car.arm->transform(), false);
        car.seat->transform()->SetLocalPosition({0, 0, 8});
        Cube("cushion", car.seat->transform(), {0, 1, 0});
        GameObject* eye = GameObject::Create("eye");
        eye->transform()->SetParent(car.chassis->transform(), false);
        eye->AddComponent<SpriteRenderer>();
        for (Renderer* r : RenderSystem::Get().renderers()) r->gameObject()->AddComponent<Counter>();
    }
    void TearDown() override {
        QualitySettings::SetLodBias(lodBias);
        EngineFixture::TearDown();
    }

    // Round the camera at 60 m, a turn every 4 s (240 frames), facing along its way.
    void Drive(int frame) {
        const float a = static_cast<float>(frame) * 1.5f * Mathf::Deg2Rad;
        car.root->transform()->SetPositionAndRotation({60.f * std::sin(a), 0, 60.f * std::cos(a)},
                                                      Quaternion::Euler(0, a * Mathf::Rad2Deg + 90.f, 0));
        car.wheel->transform()->Rotate({17, 0, 0});
        car.arm->transform()->Rotate({0, 0, 11});
        car.seat->transform()->SetRotation(Quaternion::identity);
        if (car.writePanelEveryFrame && car.panels[3]) {
            car.panels[3]->transform()->SetLocalPosition({0, 3.f + 0.01f * static_cast<float>(frame % 7), -4});
        }
    }

    std::vector<Ref<Renderer>> Renderers() const {
        std::vector<Ref<Renderer>> out;
        for (Renderer* r : RenderSystem::Get().renderers()) out.emplace_back(r);
        return out;
    }
};

TEST_P(CarriedCover, seesWhatATestFromScratchSeesOnEveryFrame) {
    std::vector<Ref<Renderer>> all = Renderers();
    std::vector<bool> was(all.size(), false);
    std::vector<int> flips(all.size(), 0);
    for (int frame = 0; frame < 160; ++frame) {
        if (frame == 50) GetParam().apply(car);
        Drive(frame);
        Step();
        RenderSystem& rs = RenderSystem::Get();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Renderer* r = all[i].get();
            if (!r) continue;
            EXPECT_EQ(r->isVisible(), rs.SeenNow(*r)) << r->gameObject()->name() << " at frame " << frame;
            if (r->isVisible() != was[i]) ++flips[i];
            was[i] = r->isVisible();
        }
    }
    int seen = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Renderer* r = all[i].get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        seen += flips[i] > 0;
        EXPECT_EQ(r->GetComponent<Counter>()->calls, flips[i]) << r->gameObject()->name();
    }
    EXPECT_GT(seen, 0) << "the car should come into view";
}

INSTANTIATE_TEST_SUITE_P(Table, CarriedCover, testing::ValuesIn(kCarriedChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Two cars driven alike, one in view and one out of it, stop together: their parts settle
// into cells on the same frame, whether their boxes were worked out or carried.
class CarriedParts : public EngineFixture {};

TEST_F(CarriedParts, settleOnTheFrameSeenOnesDo) {
    Screen::ReportSize(1280, 720);
    GameObject::Create("cam")->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 300; });
    std::vector<GameObject*> cars;
    for (const float z : {40.f, -40.f}) {
        GameObject* root = GameObject::Create("car");
        root->transform()->SetPosition({0, 0, z});
        for (int i = 0; i < 4; ++i) Cube("panel", root->transform(), {2.f * i, 0, 0});
        cars.push_back(root);
    }
    for (int frame = 0; frame < 30; ++frame) {
        for (GameObject* c : cars) c->transform()->Translate({0.2f, 0, 0}, Space::World);
        Step();
        ASSERT_EQ(RenderSystem::Get().stillCount(), 0);
    }
    bool settled = false;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        const int still = RenderSystem::Get().stillCount();
        EXPECT_TRUE(still == 0 || still == 8) << still << " still at frame " << frame;
        settled = settled || still == 8;
    }
    EXPECT_TRUE(settled);
}

}  // namespace
