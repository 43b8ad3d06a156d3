// The menu's rooftop set: what the menu needs from it (the camera at rest, the sky it tints,
// the music it stops) and what the player should see: two idling heroes and a car in the
// frame, a lit city under a dusk sky behind them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/menu/MenuSet.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestScene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace {

// Builds the set without the menu itself, so these tests check what MenuSet hands over before any
// menu code has touched it.
class MenuSetBuilt : public EngineFixture {
protected:
    void SetUp() override {
        set = MenuSet::Build();
        Step(2);
    }
    // Whether a world point is inside the camera's frame, in front of it.
    bool InFrame(Vector3 world) const {
        // Viewport coordinates run from 0 to 1 across the frame. The z test is needed because a
        // point behind the camera can still project to x and y within that range. The 0.02 margin
        // rejects points that barely touch an edge.
        const Vector3 v = set.camera->GetComponent<Camera>()->WorldToViewportPoint(world);
        return v.z > 0.f && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
    }
    MenuSet::Built set;
};

TEST_F(MenuSetBuilt, handsTheMenuItsCameraSkyAndMusic) {
    ASSERT_NE(set.camera, nullptr);
    EXPECT_LT(Vector3::Distance(set.camera->position(), MenuSet::kCameraRest), 1e-4f) << "at the rest pose";
    const Camera* cam = set.camera->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Skybox) << "the sky is what the menu tints";
    ASSERT_TRUE(set.sky);
    // The sky handed out must be the one being rendered, or tinting it would change nothing on
    // screen.
    EXPECT_EQ(RenderSettings::current().skybox, set.sky);
    EXPECT_EQ(set.sky->GetColor("_Tint"), set.skyTint) << "the tint the menu sets is the sky's own";
    ASSERT_NE(set.music, nullptr);
    EXPECT_TRUE(set.music->clip != nullptr);
    EXPECT_TRUE(set.music->loop);
    EXPECT_TRUE(set.music->isPlaying());
    // A blend of 0 is fully 2D, so the volume does not depend on where the camera's listener
    // stands.
    EXPECT_EQ(set.music->spatialBlend, 0.f) << "music, not a sound in the scene";
}

TEST_F(MenuSetBuilt, bothHeroesIdleOnTheRoofAndTheCarStandsBesideThemInFrame) {
    for (GameObject* hero : set.heroes) {
        ASSERT_NE(hero, nullptr);
        SCOPED_TRACE(hero->name());
        EXPECT_NEAR(hero->transform()->position().y, MenuSet::kRoofHeight, 0.05f) << "feet on the deck";
        const Animator* a = hero->GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
        const Vector3 feet = hero->transform()->position();
        // Two heights above the feet are tested, so a hero cropped at either end fails.
        EXPECT_TRUE(InFrame(feet + Vector3(0.f, 0.2f, 0.f)) && InFrame(feet + Vector3(0.f, 1.75f, 0.f)))
            << "head to toe in the frame";
    }
    ASSERT_NE(set.car, nullptr);
    EXPECT_EQ(set.car->GetComponentInChildren<Rigidbody>(true), nullptr) << "a parked shell costs no physics";
    EXPECT_TRUE(InFrame(set.car->transform()->position() + Vector3(0.f, 0.6f, 0.f)));
    EXPECT_GT(set.car->GetComponentsInChildren<Renderer>().size(), 8u) << "a car, not a box";
}

TEST_F(MenuSetBuilt, theCityReachesFarBehindTheRoof) {
    GameObject* city = GameObject::Find("Menu City");
    ASSERT_NE(city, nullptr);
    // Starting from 0 makes an empty city fail the distance check below; the renderer limit alone
    // would let it pass.
    float farthest = 0.f, tallest = 0.f;
    int renderers = 0;
    for (Renderer* r : city->GetComponentsInChildren<Renderer>()) {
        // The two maxima are tracked separately, since the farthest block need not be the tallest.
        const Bounds b = r->bounds();
        farthest = std::max(farthest, b.max().z);
        tallest = std::max(tallest, b.max().y);
        ++renderers;
    }
    EXPECT_GT(farthest, 600.f) << "a skyline, not a backdrop";
    EXPECT_GT(tallest, MenuSet::kRoofHeight + 30.f) << "towers rise above the heroes' roof";
    EXPECT_LT(renderers, 40) << "merged into a handful of draws";
}

// Drawn: the upper sky is the menu's tint, the horizon glows warm, and the city below it
// shows lit windows and lamps.
class MenuSetDrawn : public GlTestScene {};

// Pixel rows count upwards, so kHeight - 3 is just under the top edge. The test reads one built
// frame for its colours, then changes the tint and draws again.
TEST_F(MenuSetDrawn, looksLikeACityAtDuskUnderTheTintedSky) {
    MenuSet::Built set = MenuSet::Build();
    Step(2);
    const Color32 top = Pixel(kWidth / 2, kHeight - 3);
    EXPECT_GT(top.b, top.r) << "a deep blue-violet overhead";
    int warmSky = 0, lights = 0;
    for (int x = 0; x < kWidth; x += 2) {
        // Samples the upper half at every second column and row, leaving out the top ten rows. A
        // sample stands for about four pixels, so 200 of them cover some 800.
        for (int y = kHeight / 2; y < kHeight - 10; y += 2) {
            const Color32 p = Pixel(x, y);
            // Red must beat blue by more than 40, so a grey or violet sky does not count: (200,
            // 120, 150) does, (180, 120, 150) does not.
            if (p.r > p.b + 40) ++warmSky;
        }
        // Lit windows can be a pixel high, so here no row is skipped, and the whole height is read
        // because towers rise past the middle.
        for (int y = 0; y < kHeight; ++y) {
            const Color32 p = Pixel(x, y);
            // The green floor keeps pure reds out: (255, 180, 90) counts as a light, (255, 60, 0)
            // does not.
            if (p.r > 200 && p.g > 140) ++lights;
        }
    }
    EXPECT_GT(warmSky, 200) << "the sunset glow along the skyline";
    EXPECT_GT(lights, 20) << "windows and street lamps lit";

    set.sky->SetColor("_Tint", Color(0.f, 1.f, 0.f));
    // The new tint shows only once another frame is drawn, so this step must come before the pixel
    // is read.
    Step();
    const Color32 tinted = Pixel(kWidth / 2, kHeight - 3);
    EXPECT_GT(tinted.g, tinted.b + 60) << "the menu's tint reaches the drawn sky";
}

}  // namespace
