/*
 * Checks the overlay queue, which holds one frame's quads. Added quads wait in pending until a
 * Step, which hands them to lastFrame and leaves the queue empty. The first group of tests reads
 * those two lists for order, corners and texture coordinates. The second renders over a black
 * camera background and reads pixels back for placement, blending, clipping and texturing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/GlTestScene.h"
#include "support/EngineFixture.h"

namespace {

class OverlayQueue : public EngineFixture {};

TEST_F(OverlayQueue, eachFrameDrawsWhatWasAddedSinceTheLastOneInOrder) {
    OverlayBatch::AddRect({0, 0, 10, 10}, Color::red);
    OverlayBatch::AddRect({5, 5, 10, 10}, Color::blue);
    EXPECT_EQ(OverlayBatch::pending().size(), 2u);
    Step();
    ASSERT_EQ(OverlayBatch::lastFrame().size(), 2u);
    EXPECT_EQ(OverlayBatch::lastFrame()[0].corners[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(OverlayBatch::lastFrame()[1].corners[0].color, Color32(0, 0, 255, 255));
    EXPECT_TRUE(OverlayBatch::pending().empty());
    Step();
    EXPECT_TRUE(OverlayBatch::lastFrame().empty()) << "nothing added: nothing drawn";
}

// Kept runs are queued by reference: they come out in their place among the quads added
// one by one, frame after frame, the same run handed over again each time.
TEST_F(OverlayQueue, keptRunsDrawInTheirPlaceAmongLooseQuads) {
    const auto quad = [](float x) {
        OverlayQuad q;
        q.corners[0].position = {x, 0};
        return q;
    };
    const auto run = [&](std::initializer_list<float> xs) {
        auto quads = std::make_shared<std::vector<OverlayQuad>>();
        for (const float x : xs) quads->push_back(quad(x));
        return std::shared_ptr<const std::vector<OverlayQuad>>(quads);
    };
    const auto first = run({1, 2}), empty = run({}), last = run({6});
    const auto xs = [](const std::vector<OverlayQuad>& quads) {
        std::vector<float> out;
        for (const OverlayQuad& q : quads) out.push_back(q.corners[0].position.x);
        return out;
    };
    for (int frame = 0; frame < 2; ++frame) {
        // The same shared runs go in on both passes, so the second would differ if drawing a frame
        // had changed or used up a run.
        OverlayBatch::AddKept(first);
        OverlayBatch::AddQuad(quad(3));
        // An empty run and a null one add no quads, so the order goes straight from 3 to 4.
        OverlayBatch::AddKept(empty);
        OverlayBatch::AddKept(nullptr);
        const std::vector<OverlayQuad> loose = {quad(4), quad(5)};
        OverlayBatch::AddQuads(loose);
        // Reading the queue here must not close it: the run added next still has to land after 5.
        EXPECT_EQ(xs(OverlayBatch::pending()), (std::vector<float>{1, 2, 3, 4, 5})) << "read part way";
        OverlayBatch::AddKept(last);
        EXPECT_EQ(xs(OverlayBatch::pending()), (std::vector<float>{1, 2, 3, 4, 5, 6}));
        Step();
        EXPECT_EQ(xs(OverlayBatch::lastFrame()), (std::vector<float>{1, 2, 3, 4, 5, 6})) << "frame " << frame;
        EXPECT_TRUE(OverlayBatch::pending().empty());
    }
    Step();
    EXPECT_TRUE(OverlayBatch::lastFrame().empty()) << "runs are one frame's too";
}

TEST_F(OverlayQueue, aRectRunsBottomLeftTopLeftTopRightBottomRight) {
    // The first rectangle is x, y, width and height, so its far corner is at 10 + 30 = 40 and 20 +
    // 40 = 60. The texture rectangle adds up the same way, to 0.75 and 1.
    OverlayBatch::AddRect({10, 20, 30, 40}, Color::white, nullptr, {0.25f, 0.5f, 0.5f, 0.5f});
    const OverlayQuad& q = OverlayBatch::pending().front();
    EXPECT_EQ(q.corners[0].position, Vector2(10, 20));
    EXPECT_EQ(q.corners[1].position, Vector2(10, 60));
    EXPECT_EQ(q.corners[2].position, Vector2(40, 60));
    EXPECT_EQ(q.corners[3].position, Vector2(40, 20));
    EXPECT_EQ(q.corners[0].uv, Vector2(0.25f, 0.5f));
    EXPECT_EQ(q.corners[2].uv, Vector2(0.75f, 1.f));
}

class OverlayDrawing : public GlTestScene {
protected:
    void SetUp() override {
        GlTestScene::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the camera would still be built.
        if (IsSkipped()) return;
        GameObject* c = GameObject::Create("cam");
        c->AddComponent<Camera>([](Camera& k) {
            k.clearFlags = CameraClearFlags::SolidColor;
            k.backgroundColor = Color::black;
        });
    }
};

TEST_F(OverlayDrawing, quadsLandAtBottomLeftPixelsOverTheView) {
    OverlayBatch::AddRect({100, 20, 40, 30}, Color::red);
    Step();
    EXPECT_EQ(Pixel(110, 30), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(110, 60), Color32(0, 0, 0, 255)) << "above the quad";
    EXPECT_EQ(Pixel(90, 30), Color32(0, 0, 0, 255)) << "left of the quad";
    Step();
    EXPECT_EQ(Pixel(110, 30), Color32(0, 0, 0, 255)) << "the queue is one frame's";
}

TEST_F(OverlayDrawing, laterQuadsCoverEarlierOnesAndAlphaBlends) {
    OverlayBatch::AddRect({0, 0, 100, 100}, Color::red);
    // Blue covers x 50 to 150 and red ends at 100. At x 70 half of each shows, 255 * 0.5 = 127.5;
    // at x 120 the half blue lies over black.
    OverlayBatch::AddRect({50, 0, 100, 100}, Color(0, 0, 1, 0.5f));
    Step();
    EXPECT_EQ(Pixel(20, 50), Color32(255, 0, 0, 255));
    const Color32 mixed = Pixel(70, 50);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    const Color32 overBlack = Pixel(120, 50);
    EXPECT_NEAR(overBlack.b, 128, 3);
    EXPECT_EQ(overBlack.r, 0);
}

TEST_F(OverlayDrawing, theClipRectangleCutsTheQuad) {
    // The clip leaves x 20 to 70 and y 10 to 50. The probes at x 80 and y 60 are inside the quad,
    // so only the clip can make them black.
    OverlayBatch::AddRect({0, 0, 200, 100}, Color::green, nullptr, {0, 0, 1, 1}, Rect(20, 10, 50, 40));
    Step();
    EXPECT_EQ(Pixel(30, 20), Color32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(80, 20), Color32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(30, 60), Color32(0, 0, 0, 255));
}

TEST_F(OverlayDrawing, texturedQuadsShowTheTextureTheRightWayUpTintedByVertexColour) {
    auto tex = std::make_shared<Texture2D>(2, 2);
    // Point filtering keeps each texel a flat 50 pixel block of the 100 pixel quad, so probes at
    // 25 and 75 read one pure colour.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::red);     // bottom-left
    tex->SetPixel(1, 0, Color::green);
    tex->SetPixel(0, 1, Color::blue);    // top-left
    tex->SetPixel(1, 1, Color::white);
    tex->Apply();
    OverlayBatch::AddRect({0, 0, 100, 100}, Color::white, tex);
    // Only the colour channels are halved; alpha stays 1, so the 128 comes from the tint and not
    // from blending with the background.
    OverlayBatch::AddRect({200, 0, 100, 100}, Color(1, 1, 1, 1) * Color(0.5f, 0.5f, 0.5f, 1), tex);
    Step();
    EXPECT_EQ(Pixel(25, 25), Color32(255, 0, 0, 255));
    EXPECT_EQ(Pixel(75, 25), Color32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(25, 75), Color32(0, 0, 255, 255));
    EXPECT_NEAR(Pixel(275, 75).r, 128, 2) << "white texel times the grey tint";
}

}  // namespace
