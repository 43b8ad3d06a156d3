/*
 * Builds the control and advert preview scenes, steps them, and reads the result back through the
 * virtual axes, the Fire1 button and the placeholder advert view. The advert test also feeds a
 * pointer press in at the close button, so one full cycle runs: shown and locked, closable,
 * closed, shown and locked again.
 */
#include <gtest/gtest.h>

#include "content/previews/AdPreview.h"
#include "content/previews/PreviewScenes.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdPlaceholderView.h"
#include "support/EngineFixture.h"

namespace {

class PreviewScene : public EngineFixture {
protected:
    void SetUp() override { Screen::ReportSize(1280, 720); }
    // Tries both object names in turn. An object found without the component does not end the
    // search, and null comes back only when neither name yields one, so tests assert on it before
    // using the view.
    AdPreview* Preview() {
        for (const char* name : {"HUD", "Advert Preview"}) {
            if (GameObject* go = GameObject::Find(name)) {
                if (auto* p = go->GetComponent<AdPreview>()) return p;
            }
        }
        return nullptr;
    }
};

TEST_F(PreviewScene, theScriptedThumbsHoldBothSticksAndFireUnderTheBanner) {
    PreviewScenes::BuildControls(true);
    Step(20);
    EXPECT_GT(Vector2(VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical")).magnitude(),
              0.5f);
    EXPECT_GT(Vector2(VirtualInput::GetAxis("Horizontal2"), VirtualInput::GetAxis("Vertical2")).magnitude(),
              0.5f);
    EXPECT_TRUE(VirtualInput::GetButton("Fire1"));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_TRUE(Preview()->view().isBannerShown(BannerPosition::Top));
    EXPECT_FALSE(Preview()->view().isFullScreenShown());
}

TEST_F(PreviewScene, withoutThumbsTheControlsWaitForThePlayer) {
    PreviewScenes::BuildControls(false);
    Step(20);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.f);
    EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
}

TEST_F(PreviewScene, theAdvertRunsOutShowsItsCloseButtonAndComesBackAfterAClose) {
    PreviewScenes::BuildAdvert(false);
    Step();
    ASSERT_NE(Preview(), nullptr);
    AdPlaceholderView& view = Preview()->view();
    EXPECT_TRUE(view.isFullScreenShown());
    EXPECT_FALSE(view.canClose());
    Step(6 * 60);
    ASSERT_TRUE(view.canClose());

    // Corners 0 and 2 are diagonal opposites, so their mean is the button's centre: (0, 0) and
    // (100, 40) would give (50, 20). Press and release get a step each.
    const auto c = view.closeButton()->GetWorldCorners();
    const Vector2 close{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    InputFeed::PointerDown(1, close);
    Step();
    InputFeed::PointerUp(1, close);
    Step();
    EXPECT_FALSE(view.isFullScreenShown());
    Step(2 * 60);
    EXPECT_TRUE(view.isFullScreenShown());
    EXPECT_FALSE(view.canClose());
}

}  // namespace
