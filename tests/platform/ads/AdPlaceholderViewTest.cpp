/*
 * Plays adverts through the placeholder overlay the provider draws itself, pressing its buttons
 * with simulated touches and checking both what the overlay shows and which callbacks reach the
 * journal. A test starts the provider, asks for an advert and steps before looking, since the
 * result shows in a later frame. Advert lengths come from the base fixture, three seconds for a
 * rewarded video and two for an interstitial, and 60 steps make about a second.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdPlaceholderView.h"

namespace {

// The provider drawing its own placeholder, tapped with a finger as a player would.
class Placeholder : public AdsFixture {
protected:
    AdPlaceholderView& view() { return ads.placeholder(); }

    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (0, 0) and (200,
    // 100) give (100, 50).
    static Vector2 CentreOf(const RectTransform* r) {
        const auto c = r->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // The step between press and release gives the UI a frame with the finger down. Both use
    // pointer id 1, so they count as one touch.
    void Tap(Vector2 p) {
        InputFeed::PointerDown(1, p);
        Step();
        InputFeed::PointerUp(1, p);
        Step();
    }
    // A null control records a failure and returns from this helper only; the calling test carries
    // on.
    void Tap(const RectTransform* r) {
        ASSERT_NE(r, nullptr);
        Tap(CentreOf(r));
    }
};

TEST_F(Placeholder, aRewardedVideoCountsDownAndItsCloseButtonPaysOnceAtTheEnd) {
    Start();
    ads.ShowRewardedVideo("RV_Cash");
    Step();
    ASSERT_TRUE(view().isFullScreenShown());
    EXPECT_EQ(view().countdownText(), "3");
    EXPECT_EQ(view().rewardText(), "Reward in 3 s");
    // 71 steps so far are about 1.2 s, which leaves about 1.8 s of the three and reads as "2".
    Step(70);  // a little over a second
    EXPECT_EQ(view().countdownText(), "2");
    Step(120);
    EXPECT_EQ(view().countdownText(), "");  // the ring has become the close button
    EXPECT_EQ(view().rewardText(), "Reward earned");
    EXPECT_TRUE(ads.isShowing());

    Tap(view().closeButton());
    Step(2);
    EXPECT_FALSE(view().isFullScreenShown());
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Has("closed finished rewarded RV_Cash"));
}

TEST_F(Placeholder, closingARewardedVideoEarlyAsksFirstHoldsTheCountdownAndPaysNothing) {
    Start();
    ads.ShowRewardedVideo("RV_Revive");
    Step(60);
    ASSERT_TRUE(view().canClose());
    // With time still to run, the close button only opens the question; the advert stays up until
    // the answer.
    Tap(view().closeButton());
    ASSERT_TRUE(view().isAskingToClose());
    EXPECT_TRUE(ads.isShowingPaused());
    const float held = ads.showingRemaining();
    // Two seconds would have used up what was left, so an unchanged value shows that the countdown
    // really stood still.
    Step(120);
    EXPECT_FLOAT_EQ(ads.showingRemaining(), held);

    // Resuming goes on from where it stopped.
    Tap(view().resumeButton());
    EXPECT_FALSE(view().isAskingToClose());
    EXPECT_FALSE(ads.isShowingPaused());
    // The two frames inside the tap are enough to bring the remaining time below the held value.
    EXPECT_LT(ads.showingRemaining(), held);
    EXPECT_TRUE(ads.isShowing());

    Tap(view().closeButton());
    Tap(view().confirmCloseButton());
    // Five seconds is longer than the whole advert, so a reward paid late would be caught too.
    Step(300);
    EXPECT_FALSE(view().isFullScreenShown());
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Has("closed early rewarded RV_Revive"));
}

TEST_F(Placeholder, anInterstitialClosesOnlyOnceItsCountdownHasRunOut) {
    Start();
    ads.ShowInterstitial("mp_menu");
    Step(30);
    EXPECT_EQ(view().rewardText(), "");
    EXPECT_FALSE(view().canClose());
    // Only about half a second of two has passed, so this tap must have no effect.
    Tap(view().closeButton());
    Step();
    EXPECT_TRUE(view().isFullScreenShown());
    EXPECT_TRUE(ads.isShowing());

    Step(120);
    EXPECT_TRUE(view().canClose());
    Tap(view().closeButton());
    Step();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_TRUE(Has("closed finished interstitial mp_menu"));
}

TEST_F(Placeholder, aTapOnTheAdvertIsAClickAndTheGameBelowHearsNothing) {
    // A button of the game's own, under the middle of the screen.
    GameObject* hud = DefaultControls::CreateCanvas("HUD", {1280.f, 720.f});
    Button* pause = DefaultControls::CreateButton(hud, "Pause", "PAUSE");
    int pausePresses = 0;
    pause->onClick.AddListener([&] { ++pausePresses; });
    Start();
    ads.ShowInterstitial("INT_After_Dying");
    Step();
    // The first tap lands on the advert right above the game's button and the second on the
    // install button. Both count as clicks, hence the two journal entries, and neither closes the
    // advert.
    Tap({640.f, 360.f});
    Tap(view().installButton());
    Step();
    EXPECT_EQ(pausePresses, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "clicked interstitial INT_After_Dying"), 2);
    EXPECT_TRUE(ads.isShowing());

    // Once it has gone, the game's button works again.
    Step(150);
    Tap(view().closeButton());
    // The same point as before now reaches the game. A count of exactly one also shows that the
    // earlier tap was not delivered late.
    Tap({640.f, 360.f});
    EXPECT_EQ(pausePresses, 1);
}

TEST_F(Placeholder, aBannerShowsAtItsEdgeTakesTapsAndHides) {
    Start();
    ads.ShowBanner(BannerPosition::Bottom);
    Step();
    ASSERT_TRUE(view().isBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(view().isBannerShown(BannerPosition::Top));
    // Kept in a variable because the same point is tapped again after the banner has gone.
    const Vector2 at = CentreOf(view().banner(BannerPosition::Bottom));
    // Screen y grows upwards, so a banner at the bottom edge has a small y.
    EXPECT_LT(at.y, 100.f);
    Tap(at);
    Step();
    EXPECT_TRUE(Has("clicked banner bottom"));

    ads.HideBanner(BannerPosition::Bottom);
    EXPECT_FALSE(view().isBannerShown(BannerPosition::Bottom));
    journal.clear();
    Tap(at);
    Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Placeholder, anOverlayDestroyedWithItsSceneIsBuiltAgain) {
    Start();
    ads.ShowBanner(BannerPosition::Top);
    Step();
    // The provider lives on while the overlay's objects go, so both calls below must cope with a
    // view whose objects no longer exist.
    engine().DestroyAllObjects();
    ads.HideBanner(BannerPosition::Top);  // nothing left to hide
    ads.ShowBanner(BannerPosition::Top);
    Step();
    EXPECT_TRUE(view().isBannerShown(BannerPosition::Top));
}

}  // namespace
