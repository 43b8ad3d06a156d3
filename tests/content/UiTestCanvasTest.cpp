/*
 * Tests the UI test scene through simulated touch and through a screenshot. SetUp builds the
 * canvas at 1280x720 and runs a frame, after which At turns a HUD path into a screen point. One
 * test feeds those points to the input queue to drag the slider; the other launches the game
 * binary and reads its PNG at them, so the canvas in this process must be laid out as it is in the
 * child's.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/UiTestCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class UiTestScene : public EngineFixture {
protected:
    void SetUp() override {
        Screen::ReportSize(1280, 720);
        UiTestCanvas::Build();
        Step();
    }
    // The screen point at a fraction of a HUD element's rectangle.
    static Vector2 At(const char* path, Vector2 fraction = {0.5f, 0.5f}) {
        const GameObject* hud = GameObject::Find("HUD");
        const Transform* t = hud ? hud->transform()->Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        if (!t) return {};
        const auto c = t->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
        // Interpolates between opposite corners, c[0] at fraction 0 and c[2] at 1. For a rectangle
        // from (100, 50) to (300, 90), {0.3, 0.5} gives (160, 70).
        return {c[0].x + (c[2].x - c[0].x) * fraction.x, c[0].y + (c[2].y - c[0].y) * fraction.y};
    }
};

TEST_F(UiTestScene, theMessageFadesInAndTheZoomSliderFollowsAFinger) {
    Step(30);
    const GameObject* hud = GameObject::Find("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_NEAR(hud->transform()->Find("Message")->gameObject()->GetComponent<CanvasGroup>()->alpha,
                1.f, 1e-4f);

    auto* zoom = hud->transform()->Find("Zoom Panel/Zoom")->gameObject()->GetComponent<Slider>();
    const Text* label =
        hud->transform()->Find("Zoom Panel/Value")->gameObject()->GetComponent<Text>();
    // Read once before the drag, since the handle moves with the finger; the later positions are
    // offsets from this fixed start.
    const Vector2 handle = At("Zoom Panel/Zoom/Handle Slide Area/Handle");
    InputFeed::PointerDown(0, handle);
    // A frame follows each pointer event, so the UI sees press, two moves and release one after
    // another instead of all at once.
    Step();
    InputFeed::PointerMove(0, handle + Vector2(60, 0));
    Step();
    InputFeed::PointerMove(0, handle + Vector2(120, 0));
    Step();
    InputFeed::PointerUp(0, handle + Vector2(120, 0));
    Step();
    EXPECT_GT(zoom->value(), 2.1f);
    EXPECT_NE(label->text(), "1.6x") << "the readout follows the value";
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiTestScene, theScreenshotShowsTheFilledBarsAndTheRedFireButton) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const Vector2 health = At("Player Card/Health", {0.3f, 0.5f});
    // With green expected at 0.3 and grey at 0.9, the bar's fill must end somewhere between the
    // two.
    const Vector2 healthTrack = At("Player Card/Health", {0.9f, 0.5f});
    const Vector2 zoomFill = At("Zoom Panel/Zoom/Background", {0.1f, 0.5f});
    const Vector2 fire = At("Fire", {0.5f, 0.25f});

    const fs::path out =
        fs::temp_directory_path() / ("korvath-ui-" + std::to_string(::getpid()) + ".png");
    const std::string cmd = (fs::read_symlink("/proc/self/exe").parent_path() / "korvath").string() +
                            " --screenshot " + out.string() + " --scene \"UI Test\" --frames 30 --data " +
                            TempPath("korvath-ui-data").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto img = Texture2D::Load(out.string());
    ASSERT_TRUE(img);
    auto px = [&](Vector2 v) { return img->GetPixel32(static_cast<int>(v.x), static_cast<int>(v.y)); };

    const Color32 bar = px(health), track = px(healthTrack);
    EXPECT_GT(bar.g, bar.r + 80) << "the filled part of the health bar is green";
    // Grey has nearly equal channels, so green may lead red by less than 40 here, against more
    // than 80 in the fill.
    EXPECT_LT(track.g, track.r + 40) << "past the fill only the grey track shows";
    const Color32 gold = px(zoomFill);
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.r, gold.b + 120) << "the slider's fill is gold";
    const Color32 red = px(fire);
    EXPECT_GT(red.r, 180);
    EXPECT_GT(red.r, 2 * red.g) << "the fire button is red";
    fs::remove(out);
}

}  // namespace
