#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Counts the visibility callbacks its object gets.
class Watcher : public Behaviour {
public:
    int visible = 0;
    int invisible = 0;

protected:
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

class Visibility : public EngineFixture {
protected:
    Camera* cam = nullptr;
    GameObject* box = nullptr;
    Watcher* w = nullptr;
    void SetUp() override {
        Screen::ReportSize(1280, 720);
        GameObject* c = GameObject::Create("cam");  // at the origin looking down +z
        cam = c->AddComponent<Camera>([](Camera& k) { k.farClipPlane = 100; });
        box = Primitives::CreatePrimitive(PrimitiveType::Cube, "box");
        box->transform()->SetPosition({0, 0, 10});
        w = box->AddComponent<Watcher>();
    }
    void MoveTo(Vector3 p) {
        box->transform()->SetPosition(p);
        Step();
    }
};

TEST_F(Visibility, aBoxInViewBecomesVisibleOnceAndStaysQuiet) {
    Step(3);
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_EQ(w->visible, 1);
    EXPECT_EQ(w->invisible, 0);
}

TEST_F(Visibility, leavingAndEnteringTheFrustumSendsEachChangeOnce) {
    Step();
    MoveTo({0, 0, -10});  // behind the camera
    EXPECT_EQ(w->invisible, 1);
    MoveTo({40, 0, 10});  // far off to the right
    EXPECT_EQ(w->invisible, 1);
    MoveTo({0, 0, 150});  // beyond the far clip
    EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());
    MoveTo({0, 0, 99.8f});  // its near face is inside the far clip again
    EXPECT_EQ(w->visible, 2);
    EXPECT_EQ(w->invisible, 1);
}

TEST_F(Visibility, aBoxJustOutsideTheEdgeIsHiddenButOneTouchingItIsSeen) {
    // At 10 m the half-width of a 60 degree view at 16:9 is 10 * tan(30) * 16/9 = 10.26 m.
    MoveTo({10.26f + 0.45f, 0, 10});
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
    MoveTo({10.26f + 1.2f, 0, 10});
    EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, theLayersCullDistanceHidesItBeforeTheFarClip) {
    box->SetLayer(9);
    cam->layerCullDistances[9] = 30;
    MoveTo({0, 0, 20});
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
    MoveTo({0, 0, 40});
    EXPECT_EQ(w->invisible, 1) << "beyond the 30 m of its layer";
    cam->layerCullDistances[9] = 0;  // back to the far clip
    Step();
    EXPECT_EQ(w->visible, 2);
    cam->layerCullDistances[3] = 5;  // another layer's distance changes nothing here
    Step();
    EXPECT_EQ(w->invisible, 1);
}

TEST_F(Visibility, sphericalCullDistanceCountsStraightLineDistance) {
    box->SetLayer(4);
    cam->layerCullDistances[4] = 22;
    cam->layerCullSpherical = true;
    // 20 m ahead and 9 m aside: 21.9 m to the centre, within 22 (planar would be 20).
    MoveTo({9, 0, 20});
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->isVisible());
    MoveTo({12, 0, 20});  // about 22.8 m to the nearest face
    EXPECT_FALSE(box->GetComponent<MeshRenderer>()->isVisible());
}

TEST_F(Visibility, theCullingMaskAndDisabledCamerasDoNotCount) {
    box->SetLayer(6);
    cam->cullingMask = ~(1 << 6);
    Step();
    EXPECT_EQ(w->visible, 0);
    cam->cullingMask = LayerMask::kEverything;
    Step();
    EXPECT_EQ(w->visible, 1);
    cam->SetEnabled(false);
    Step();
    EXPECT_EQ(w->invisible, 1);
}

TEST_F(Visibility, anyEnabledCameraIsEnough) {
    Step();
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 0, 30});
    other->transform()->SetEulerAngles({0, 180, 0});  // looking back at the box
    other->AddComponent<Camera>();
    cam->transform()->SetEulerAngles({0, 180, 0});     // the first camera looks away
    Step();
    EXPECT_EQ(w->invisible, 0);
    other->SetActive(false);
    Step();
    EXPECT_EQ(w->invisible, 1);
}

TEST_F(Visibility, disablingTheRendererMakesItInvisible) {
    Step();
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    Step();
    EXPECT_EQ(w->invisible, 1);
    box->GetComponent<MeshRenderer>()->SetEnabled(true);
    Step();
    EXPECT_EQ(w->visible, 2);
}

TEST_F(Visibility, worksHeadlessWithNoDrawingDevice) {
    // The fixture never attaches a device: this is how headless runs behave.
    Step();
    EXPECT_EQ(w->visible, 1);
}

}  // namespace
