/*
 * Checks the demo scene in two ways: by its objects in this process, and by the pixels of a
 * screenshot taken by the real game binary. The fixture builds the scene here and projects points
 * of the box to screen coordinates, then the test launches the game as a child process and reads
 * its PNG at those coordinates. Both sides must therefore agree on the 1280x720 size. The second
 * test needs no display, so it still covers the scene where the screenshot test is skipped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

fs::path KorvathBinary() {
    // The game is built next to the test binaries.
    return fs::read_symlink("/proc/self/exe").parent_path() / "korvath";
}

// The points the frame is read at, found by building the scene headless and projecting
// through its own camera, so moving the camera keeps the test honest.
struct SamplePoints {
    Vector2 litFace, shadedFace, boxCentre, ground, sky;
};

class DemoFrame : public EngineFixture {
protected:
    SamplePoints Points() {
        // The size has to be set before projecting, because the points are used as pixel positions
        // in a 1280x720 image.
        Screen::ReportSize(1280, 720);
        DemoScene::Build();
        Step();
        const Camera* cam = Camera::main();
        EXPECT_NE(cam, nullptr);
        const GameObject* box = GameObject::Find(DemoScene::kBoxName);
        EXPECT_NE(box, nullptr);
        // EXPECT_NE records a failure but carries on, and gtest's ASSERT macros can't be used in a
        // function that returns a value, so this return keeps the null pointers from being
        // dereferenced.
        if (!cam || !box) return {};
        const Transform* t = box->transform();
        auto at = [&](Vector3 local) {
            const Vector3 s = cam->WorldToScreenPoint(t->TransformPoint(local));
            return Vector2(s.x, s.y);
        };
        SamplePoints p;
        p.litFace = at({0.f, -0.1f, -0.5f});    // the front face, towards the sun
        p.shadedFace = at({0.5f, -0.1f, 0.f});  // the right face, away from it
        p.boxCentre = at(Vector3::zero);
        // Screen y counts up from the bottom edge: 40 is near the bottom of the 720 rows and 700
        // near the top.
        p.ground = {640.f, 40.f};               // the grass just ahead of the camera
        p.sky = {640.f, 700.f};
        return p;
    }
};

TEST_F(DemoFrame, theScreenshotShowsSkyGroundAndARedBoxLitOnOneSide) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const SamplePoints p = Points();
    EXPECT_NEAR(p.boxCentre.x, 640, 2) << "the camera looks at the box";
    EXPECT_NEAR(p.boxCentre.y, 360, 2);

    // The process id keeps test runs going on at the same time from overwriting each other's
    // image.
    const fs::path out = fs::temp_directory_path() / ("korvath-demo-" + std::to_string(::getpid()) + ".png");
    const std::string cmd = KorvathBinary().string() + " --screenshot " + out.string() +
                            " --scene Demo --frames 30 --data " + TempPath("korvath-demo-data").string() +
                            " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto img = Texture2D::Load(out.string());
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 1280);
    ASSERT_EQ(img->height(), 720);
    auto px = [&](Vector2 v) { return img->GetPixel32(static_cast<int>(v.x), static_cast<int>(v.y)); };

    const Color32 sky = px(p.sky);
    EXPECT_GT(sky.b, 190);
    EXPECT_GT(sky.b, sky.g + 15);
    EXPECT_GT(sky.g, sky.r + 15) << "a clear blue, not grey";

    const Color32 ground = px(p.ground);
    EXPECT_GT(ground.g, ground.r + 25);
    EXPECT_GT(ground.g, ground.b + 40);
    EXPECT_NEAR(ground.g, 160, 50);

    for (Vector2 v : {p.boxCentre, p.litFace, p.shadedFace}) {
        const Color32 c = px(v);
        EXPECT_GT(c.r, 80) << v.x << "," << v.y;
        // Asks for a ratio as well as brightness: with red at 81, green may reach 26 (78) but not
        // 27 (81).
        EXPECT_GT(c.r, 3 * c.g) << "red at " << v.x << "," << v.y;
        EXPECT_GT(c.r, 3 * c.b);
    }
    const Color32 lit = px(p.litFace), shaded = px(p.shadedFace);
    EXPECT_GT(lit.r, 170);
    EXPECT_GT(lit.r, shaded.r + 60) << "the sunny side is brighter than the shaded one";
    EXPECT_LT(shaded.r, 150);
    fs::remove(out);
}

TEST_F(DemoFrame, runsHeadlessWithTheSameObjects) {
    DemoScene::Build();
    Step(30);
    EXPECT_NE(GameObject::Find(DemoScene::kGroundName), nullptr);
    EXPECT_TRUE(GameObject::Find(DemoScene::kBoxName)->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
