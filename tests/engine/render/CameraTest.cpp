/*
 * Checks how a camera turns world points into screen points and rays, which camera counts as the
 * main one, and which boxes its culling volume lets through. Simple cases use known numbers, while
 * the strict ones compare against a plain calculation or a freshly added camera, often bit for
 * bit. Two tables each apply one change or setup to a camera before the comparison. The screen
 * size is shared state, so the tests that depend on it report it before they create their camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Stricter than ==: 0 and -0 differ here, and a NaN equals a NaN with the same bits.
bool SameBitsAsVector(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The expected numbers in these tests follow from this setup: a 1280 by 720 screen has its centre
// at 640, 360, and a field of view of 60 degrees reaches 30 up from the middle. The tilted,
// off-origin pose keeps world axes from standing in for camera axes.
class CameraMath : public EngineFixture {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::ReportSize(1280, 720);
        GameObject* go = GameObject::Create("cam");
        go->transform()->SetPosition({1, 2, -10});
        go->transform()->SetEulerAngles({10, 20, 0});
        cam = go->AddComponent<Camera>([](Camera& c) { c.fieldOfView = 60; });
    }
};

TEST_F(CameraMath, aPointAheadLandsAtTheScreenCentreWithItsDistanceInZ) {
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.f;
    const Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.y, 360, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);
}

// Screen points read only three rows of the projection and split into a depth half and a
// screen half; both must give, to the bit, what the full matrix product gives, in front of
// the camera, behind it, level with it and far off, for both kinds of lens.
TEST_F(CameraMath, screenPointsMatchTheFullProjectionToTheBit) {
    // An off-centre viewport, about 1024 by 612 pixels starting at 64, 72, so a missing offset or
    // scale shows up in the result.
    cam->rect = Rect(0.05f, 0.1f, 0.8f, 0.85f);
    for (const bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 4.5f;
        const Matrix4x4 view = cam->worldToCameraMatrix(), projection = cam->projectionMatrix();
        const Rect r = cam->pixelRect();
        const Camera::ScreenMapping mapping = cam->screenMapping();
        const Vector3 eye = cam->transform()->position(), ahead = cam->transform()->forward();
        for (float depth : {-30.f, -0.7f, 0.f, 1e-6f, 0.31f, 2.f, 55.f, 900.f}) {
            for (float side : {-13.f, -0.25f, 0.f, 3.3f}) {
                const Vector3 p = eye + ahead * depth + cam->transform()->right() * side + Vector3(0, side * 0.4f, 0);
                const Vector3 v = view.MultiplyPoint3x4(p);
                const Vector4 clip = projection * Vector4(v, 1.f);
                const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
                // Maps -1..1 to 0..1 and then to the viewport: clip.x / w of 0 gives 0.5, so x is
                // about 64 + 512 = 576. Keep the order of operations, since another order may
                // round differently. The z is the depth in view space, not the projected one.
                const Vector3 want{r.x + (clip.x / w * 0.5f + 0.5f) * r.width,
                                   r.y + (clip.y / w * 0.5f + 0.5f) * r.height, v.z};
                const Vector3 split = mapping.CameraToScreenPoint(mapping.WorldToCameraPoint(p));
                EXPECT_TRUE(SameBitsAsVector(cam->WorldToScreenPoint(p), want)) << ortho << " " << depth << " " << side;
                EXPECT_TRUE(SameBitsAsVector(split, want)) << ortho << " " << depth << " " << side;
                EXPECT_TRUE(SameBitsAsVector(mapping.WorldToScreenPoint(p), want)) << ortho << " " << depth << " " << side;
            }
        }
    }
}

TEST_F(CameraMath, screenYGrowsUpwardsFromTheBottomLeft) {
    const Vector3 up = cam->transform()->position() + cam->transform()->forward() * 5.f +
                       cam->transform()->up() * 1.f;
    const Vector3 right = cam->transform()->position() + cam->transform()->forward() * 5.f +
                          cam->transform()->right() * 1.f;
    EXPECT_GT(cam->WorldToScreenPoint(up).y, 360);
    EXPECT_GT(cam->WorldToScreenPoint(right).x, 640);
}

TEST_F(CameraMath, theTopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
    // The middle of the top edge. The field of view is measured vertically, so the angle from
    // forward is half of 60 degrees whatever the aspect.
    const Ray r = cam->ScreenPointToRay(Vector2(640, 720));
    EXPECT_NEAR(Vector3::Angle(r.direction, cam->transform()->forward()), 30.f, 1e-2);
    EXPECT_GT(Vector3::Dot(r.direction, cam->transform()->up()), 0);
}

TEST_F(CameraMath, screenToWorldUndoesWorldToScreen) {
    for (Vector3 p : {Vector3(3, 1, 4), Vector3(-2, 5, 8), Vector3(0, -1, 30)}) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The way back uses s.z as the distance, so the point has to lie in front of the camera.
        ASSERT_GT(s.z, 0);
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(Vector3::Distance(back, p), 1e-3f) << p.x << "," << p.y << "," << p.z;
        const Ray ray = cam->ScreenPointToRay(s);
        // The point of the ray nearest to p. The dot product is a length along the ray only if the
        // direction has length 1.
        const Vector3 onRay = ray.origin + ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(onRay, p), 1e-3f);
    }
}

TEST_F(CameraMath, aHalfWidthViewportHalvesTheAspect) {
    cam->rect = Rect(0, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_NEAR(cam->aspect(), 640.f / 720.f, 1e-5);
    const Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 3.f;
    // The viewport covers the left half of the screen, so its centre is at 640 / 2 = 320.
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).x, 320, 1e-2);
}

TEST_F(CameraMath, theDetailBiasSkipsThingsTooSmallToSeeAndKeepsTheRest) {
    // At the origin and unturned, the camera looks along z, so a box's z is also its distance.
    cam->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity);
    // A 20 cm box straight ahead (radius 0.17 m) and a house-sized one just as far.
    auto sees = [&](float size, float distance) {
        return cam->cullingVolume().Sees(Bounds({0, 0, distance}, {size, size, size}), 0);
    };
    struct Case {
        float bias, size, distance;
        bool seen;
    };
    // What counts is radius over distance. The small box has 0.17 / 100 = 0.0017 at 100 m and
    // 0.0006 at 300 m, and bias 1 must draw the line between them. A lower bias hides more: 0.3
    // drops the small box even at 80 m, but keeps the 10 m box at 900 m, where the ratio is still
    // about 0.0096.
    for (const Case c : {Case{1.f, 0.2f, 100.f, true}, Case{1.f, 0.2f, 300.f, false}, Case{0.3f, 0.2f, 80.f, false},
                         Case{2.f, 0.2f, 300.f, true}, Case{0.3f, 10.f, 900.f, true}}) {
        QualitySettings::SetLodBias(c.bias);
        EXPECT_EQ(sees(c.size, c.distance), c.seen) << "bias " << c.bias << ", " << c.size << " m at " << c.distance;
    }
    QualitySettings::SetLodBias(0.f);
    EXPECT_TRUE(sees(0.2f, 900.f)) << "a bias never taken from a level (0) keeps everything";
    // Switches the size test on again, so the next two checks do not pass merely because the bias
    // is 0.
    QualitySettings::SetLodBias(0.3f);
    EXPECT_TRUE(cam->cullingVolume().Sees(Bounds({0, 0, 400}, Vector3::zero), 0)) << "empty bounds are no size at all";
    cam->orthographic = true;
    EXPECT_TRUE(sees(0.2f, 300.f)) << "an orthographic view keeps its size with distance";
}

TEST_F(CameraMath, orthographicRaysAreParallel) {
    cam->orthographic = true;
    cam->orthographicSize = 4;
    const Ray a = cam->ScreenPointToRay(Vector2(0, 0));
    const Ray b = cam->ScreenPointToRay(Vector2(1280, 720));
    EXPECT_LT(Vector3::Distance(a.direction, b.direction), 1e-5f);
    // Corner to corner of a box 8 m tall and 8 * 16 / 9 m wide.
    const float halfW = 4.f * 1280.f / 720.f;
    // orthographicSize is half the height, so half the width is 4 * 1280 / 720 = 7.11 and the
    // diagonal is 2 * sqrt(16 + 50.6), about 16.3.
    EXPECT_NEAR(Vector3::Distance(a.origin, b.origin), 2 * std::sqrt(16.f + halfW * halfW), 1e-3);
}

// The camera keeps its view and projection between calls: after each kind of change the
// kept matrices, projected points and culling planes must be the very ones a camera that
// never kept anything works out (one added after the change, on the same object).
struct CameraChange {
    const char* name;
    // The camera starts as a child of parent, so a row can move it without touching its own
    // transform.
    std::function<void(Camera&, Transform& parent)> apply;
};

// One row for each kind of input to the kept matrices. A new camera setting that shapes the view
// or the projection needs a row here and a line in the copy made for the fresh camera.
const CameraChange kCameraChanges[] = {
    {"nothing", [](Camera&, Transform&) {}},
    {"moved", [](Camera& c, Transform&) { c.transform()->SetPosition({4, 1, -3}); }},
    {"turned", [](Camera& c, Transform&) { c.transform()->SetLocalRotation(Quaternion::Euler(5, 80, 3)); }},
    {"parentMoved", [](Camera&, Transform& p) { p.SetPosition({-7, 3, 2}); }},
    {"parentTurned", [](Camera&, Transform& p) { p.Rotate({0, 35, 0}); }},
    {"parentScaled", [](Camera&, Transform& p) { p.SetLocalScale({2, 2, 2}); }},
    {"reparentedKeepingLocal",
     [](Camera& c, Transform&) {
         Transform* other = GameObject::Create("other")->transform();
         other->SetPosition({0, 9, 0});
         // false keeps the local pose, so the camera's world pose changes with the new parent
         // although its local values do not.
         c.transform()->SetParent(other, false);
     }},
    {"unparented", [](Camera& c, Transform&) { c.transform()->SetParent(nullptr, false); }},
    {"fieldOfView", [](Camera& c, Transform&) { c.fieldOfView = 35; }},
    {"nearClip", [](Camera& c, Transform&) { c.nearClipPlane = 2; }},
    {"farClip", [](Camera& c, Transform&) { c.farClipPlane = 90; }},
    {"orthographic", [](Camera& c, Transform&) { c.orthographic = true; }},
    {"orthographicSize",
     [](Camera& c, Transform&) {
         c.orthographic = true;
         // Projects once after the switch, so an orthographic matrix of the old size is already
         // kept when the size changes. Otherwise the switch alone could force the recalculation
         // and hide a size change that goes unnoticed.
         c.WorldToScreenPoint({0, 0, 5});
         c.orthographicSize = 11;
     }},
    {"viewportRect", [](Camera& c, Transform&) { c.rect = Rect(0.25f, 0, 0.5f, 0.75f); }},
    {"screenResized", [](Camera&, Transform&) { Screen::ReportSize(800, 600); }},
};

class CameraKeptMatrices : public EngineFixture, public testing::WithParamInterface<CameraChange> {};

template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares the object's own bytes, so T must hold its numbers inside itself and have no
    // padding.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_P(CameraKeptMatrices, matchACameraThatKeptNothing) {
    Screen::ReportSize(1280, 720);
    Transform* parent = GameObject::Create("rig")->transform();
    parent->SetPosition({1, 2, -10});
    GameObject* go = GameObject::Create("cam");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({0, 1.5f, -2});
    go->transform()->SetLocalEulerAngles({10, 20, 0});
    Camera* cam = go->AddComponent<Camera>();
    // The last point lies behind the camera, the others in front.
    const Vector3 points[] = {{3, 1, 4}, {-2, 5, 8}, {0, -1, 30}, {1, 2, -40}};
    for (const Vector3& p : points) cam->WorldToScreenPoint(p);  // fill what it keeps
    (void)cam->cullingVolume();

    // Must come after the calls above: only a camera that already keeps something can be caught
    // using old values.
    GetParam().apply(*cam, *parent);

    // Sits on the same object and so shares its transform. The lens settings are copied because
    // the row may have changed them on cam.
    Camera* fresh = go->AddComponent<Camera>([&](Camera& c) {
        c.fieldOfView = cam->fieldOfView;
        c.nearClipPlane = cam->nearClipPlane;
        c.farClipPlane = cam->farClipPlane;
        c.orthographic = cam->orthographic;
        c.orthographicSize = cam->orthographicSize;
        c.rect = cam->rect;
    });
    EXPECT_TRUE(SameBits(cam->worldToCameraMatrix(), fresh->worldToCameraMatrix()));
    EXPECT_TRUE(SameBits(cam->projectionMatrix(), fresh->projectionMatrix()));
    for (const Vector3& p : points) {
        EXPECT_TRUE(SameBits(cam->WorldToScreenPoint(p), fresh->WorldToScreenPoint(p))) << p.x << "," << p.z;
        // The mapping taken once for many points gives the very same numbers.
        EXPECT_TRUE(SameBits(cam->screenMapping().WorldToScreenPoint(p), fresh->WorldToScreenPoint(p)))
            << p.x << "," << p.z;
    }
    EXPECT_TRUE(SameBits(cam->cullingVolume().planes, fresh->cullingVolume().planes));
}

INSTANTIATE_TEST_SUITE_P(Table, CameraKeptMatrices, testing::ValuesIn(kCameraChanges),
                         [](const auto& info) { return std::string(info.param.name); });

class MainCamera : public EngineFixture {};

// Two tagged cameras are switched off in turn: disabling the first hands over to the second, and
// an inactive object takes that one out as well.
TEST_F(MainCamera, isTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not the main one";
    GameObject* b = GameObject::Create("b");
    b->SetTag("MainCamera");
    auto* cb = b->AddComponent<Camera>();
    GameObject* c = GameObject::Create("c");
    c->SetTag("MainCamera");
    auto* cc = c->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cc);
    c->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that the null result below comes from destroying b and not from the
    // camera being disabled.
    cb->SetEnabled(true);
    Object::Destroy(b);
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the untagged camera of a is left: b is destroyed, and the camera on the inactive c is
    // not counted.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

// Lower depth comes first. The cameras are created in the opposite order, so a list in creation
// order would fail.
TEST_F(MainCamera, allCamerasRunInDepthOrder) {
    auto* a = GameObject::Create("a")->AddComponent<Camera>([](Camera& c) { c.depth = 5; });
    auto* b = GameObject::Create("b")->AddComponent<Camera>([](Camera& c) { c.depth = -1; });
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
}

}  // namespace

// The culling test works four planes at a time: for every kind of camera it must pass and
// fail exactly the boxes the plain test of each plane on its own does (worked out here from
// the volume's planes, the same products and sums), boxes grazing the planes included.
struct CullingSetup {
    const char* name;
    std::function<void(Camera&)> apply;
};

// The test asks about layers 0, 3 and 7. Rows with cull distances limit 0 and 3 and leave 7
// without a limit, so both paths run.
const CullingSetup kCullingSetups[] = {
    {"perspective", [](Camera&) {}},
    {"turnedAndRolled", [](Camera& c) { c.transform()->SetEulerAngles({-35, 140, 25}); }},
    {"narrowAndFar",
     [](Camera& c) {
         c.fieldOfView = 12;
         c.farClipPlane = 3000;
     }},
    {"orthographic",
     [](Camera& c) {
         c.orthographic = true;
         c.orthographicSize = 20;
     }},
    {"sphericalCullDistances",
     [](Camera& c) {
         c.layerCullSpherical = true;
         c.layerCullDistances[0] = 40;
         c.layerCullDistances[3] = 120;
     }},
    {"cullDistancesAlongTheView",
     [](Camera& c) {
         c.layerCullDistances[0] = 60;
         c.layerCullDistances[3] = 15;
     }},
    {"farFromTheOrigin", [](Camera& c) { c.transform()->SetPosition({2400, 35, -1800}); }},
    {"maskedLayers", [](Camera& c) { c.cullingMask = LayerMask(1 << 3); }},
};

// The plain answer to compare with. With sizeTest it stands for Sees, without it for MaySee, which
// leaves out the check for boxes too small to notice.
bool PlaneByPlane(const CullingVolume& v, const Bounds& world, int layer, bool sizeTest) {
    if (!v.mask.Contains(layer)) return false;
    if (sizeTest && v.minAngularSize > 0.f) {
        const float radius = world.extents.magnitude();
        // Written so that a NaN on either side does not reject the box. An empty box has radius 0
        // and is never called too small.
        if (radius > 0.f && radius < v.minAngularSize * (world.center - v.position).magnitude()) return false;
    }
    const Vector3 e = world.extents;
    // A layer outside 0..31 gets no distance limit instead of reading past the table.
    const float cull = layer >= 0 && layer < 32 ? v.layerCullDistances[layer] : 0.f;
    if (cull > 0) {
        if (v.spherical) {
            const Vector3 lo = world.center - e, hi = world.center + e;
            // Clamping the eye into the box gives the box's nearest point, or the eye itself when
            // it is inside. With the eye at x 0 and a box from x 45 to 55, that is 45 away, so a
            // limit of 40 hides it.
            const Vector3 c(Mathf::Clamp(v.position.x, lo.x, hi.x), Mathf::Clamp(v.position.y, lo.y, hi.y),
                            Mathf::Clamp(v.position.z, lo.z, hi.z));
            if ((c - v.position).sqrMagnitude() > cull * cull) return false;
        } else {
            const Vector3 f = v.forward;
            // Depth of the box's nearest corner along the view: a box centred 70 ahead and
            // reaching 15 each way starts at 55, so a limit of 60 keeps it.
            const float nearest = Vector3::Dot(world.center - v.position, f) -
                                  (std::fabs(f.x) * e.x + std::fabs(f.y) * e.y + std::fabs(f.z) * e.z);
            if (nearest > cull) return false;
        }
    }
    for (const Vector4& p : v.planes) {
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        const float dist = p.x * world.center.x + p.y * world.center.y + p.z * world.center.z + p.w;
        // reach is how far the box extends along the plane's normal, so the sum belongs to its
        // innermost corner. With dist -0.5 and reach 0.6, a corner is still inside and the box
        // stays. A sum of exactly 0 stays too.
        if (dist + reach < 0) return false;
    }
    return true;
}

class CullingVolumeLanes : public EngineFixture, public testing::WithParamInterface<CullingSetup> {};

TEST_P(CullingVolumeLanes, passAndFailTheBoxesEachPlaneDoesOnItsOwn) {
    Screen::ReportSize(1280, 720);
    GameObject* go = GameObject::Create("cam");
    go->transform()->SetPosition({3, 2, -6});
    go->transform()->SetEulerAngles({8, -30, 0});
    // Set before the row is applied, so a row can replace it, as narrowAndFar does with 3000.
    Camera* cam = go->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 400; });
    GetParam().apply(*cam);
    // Taken after the row's changes. Both tests then work from this one volume.
    const CullingVolume v = cam->cullingVolume();
    // A fixed seed repeats the same run of numbers, so a failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // The multiplication wraps at 32 bits by design. The upper 24 bits, divided by 2^24, give
        // a fraction from 0 to just under 1, and a float holds 24 bits exactly.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Bounds> boxes;
    const Vector3 eye = go->transform()->position();
    for (int i = 0; i < 3000; ++i) {
        // Each third box is drawn ten times closer to the eye, within 50 instead of 500 on x and
        // z, to get more boxes near the camera.
        const Vector3 c = eye + Vector3(next(-500, 500), next(-200, 200), next(-500, 500)) * (i % 3 == 0 ? 0.1f : 1.f);
        // Each fifth box has no width or height, only some thickness in z.
        const float s = i % 5 == 0 ? 0.f : next(0.f, 30.f);
        boxes.emplace_back(c, Vector3(s, next(0.f, 2.f) * s, next(0.f, 1.f)));
    }
    // Boxes whose farthest corner lies on a plane, or a hair inside or outside it.
    for (int i = 0; i < 600; ++i) {
        const Vector4& p = v.planes[static_cast<std::size_t>(i % 6)];
        const Vector3 n(p.x, p.y, p.z);
        const float len = n.magnitude();
        // A plane without a direction cannot be grazed, and the division below would be by zero.
        if (len <= 0) continue;
        const Vector3 e(next(0.f, 3.f), next(0.f, 3.f), next(0.f, 3.f));
        const float reach = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        const Vector3 onPlane = eye + Vector3(next(-50, 50), next(-20, 20), next(1, 80));
        const float along = p.x * onPlane.x + p.y * onPlane.y + p.z * onPlane.z + p.w;
        const float nudge = (i % 3 - 1) * 1e-4f;
        // Moves the start point along the normal until dist + reach equals -nudge, apart from
        // rounding. With a unit normal, along 5, reach 2 and nudge 0 it moves back by 7, so dist
        // is -2 and the sum is 0. A nudge of -1e-4 ends just inside, 1e-4 just outside.
        const Vector3 c = onPlane - n * ((along + reach + nudge) / (len * len));
        // Bounds takes the full size, while e is half of it.
        boxes.emplace_back(c, e * 2.f);
    }
    // Comparisons with NaN are false, so a NaN sum rejects nothing in PlaneByPlane. The four-plane
    // test has to decide the same way, also for infinite sizes and negative zeros.
    const float nan = std::nanf("");
    boxes.emplace_back(Vector3(nan, 0, 10), Vector3(1, 1, 1));
    boxes.emplace_back(Vector3(0, 0, 10), Vector3(nan, 1, 1));
    boxes.emplace_back(Vector3(0, 0, 10), Vector3(INFINITY, 1, 1));
    boxes.emplace_back(Vector3(-0.f, -0.f, -0.f), Vector3(0, 0, 0));
    int seen = 0, hidden = 0;
    for (const Bounds& b : boxes) {
        for (const int layer : {0, 3, 7}) {
            const bool sees = v.Sees(b, layer);
            // ASSERT stops at the first box that differs, rather than reporting thousands of them.
            ASSERT_EQ(sees, PlaneByPlane(v, b, layer, true)) << b.center.x << "," << b.center.y << "," << b.center.z;
            ASSERT_EQ(v.MaySee(b, layer), PlaneByPlane(v, b, layer, false));
            (sees ? seen : hidden)++;
        }
    }
    // Two tests that always gave the same answer would agree as well, so both outcomes must turn
    // up often. The counts are per box and layer, and with maskedLayers only layer 3 can add to
    // seen.
    EXPECT_GT(seen, 100) << "the table must hold boxes on both sides";
    EXPECT_GT(hidden, 100);
}

INSTANTIATE_TEST_SUITE_P(Table, CullingVolumeLanes, testing::ValuesIn(kCullingSetups),
                         [](const auto& info) { return std::string(info.param.name); });
