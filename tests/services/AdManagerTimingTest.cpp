// The advert wrapper against the game's timing: requests that overlap a video, keys pressed
// under a full-screen advert, the world's pace given back after it, gifts arriving once the
// world they pay has gone, and banners asked for before the provider started.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "services/AdManagerFixture.h"

namespace {

using namespace adtest;

class AdTiming : public AdWorld {
protected:
    // Steps until the provider has closed the video; its finish is still on its way.
    void StepUntilClosed() {
        for (int i = 0; i < 300 && ads.isShowing(); ++i) Step();
        ASSERT_FALSE(ads.isShowing());
    }
};

// ---- overlapping requests -------------------------------------------------------------------

TEST_F(AdTiming, aSecondVideoAskedWhileOneIsOnScreenLeavesTheFirstGift) {
    StartAds();
    Kill();
    manager->ShowRewardedVideo(1);
    manager->ShowRewardedVideo(4);
    EXPECT_TRUE(manager->giveMoney);
    EXPECT_FALSE(manager->giveLife);
    WatchToTheEnd();
    EXPECT_EQ(bank->MyMoney, startMoney + 200);
    EXPECT_FALSE(player->IsAlive) << "the revive was never watched";
}

TEST_F(AdTiming, aRequestBetweenTheCloseAndItsFinishDoesNotSwapTheGift) {
    StartAds();
    Kill();
    manager->ShowRewardedVideo(1);
    StepUntilClosed();
    manager->ShowRewardedVideo(4);  // the same frame as the close
    Step(60);
    EXPECT_EQ(bank->MyMoney, startMoney + 200);
    EXPECT_FALSE(player->IsAlive);
    // Once the close has arrived and the next video loaded, the revive plays and pays.
    manager->ShowRewardedVideo(4);
    ASSERT_TRUE(ads.isShowing());
    WatchToTheEnd();
    EXPECT_TRUE(player->IsAlive);
    EXPECT_EQ(player->health, 100);
}

// ---- the world's pace under an advert --------------------------------------------------------

// The pace the world had when the advert came up (slow motion, the pause screen or the phone
// at 0, normal), Escape pressed under the advert, and the pace it gets back.
struct PaceRow {
    const char* name;
    float scale;
    bool paused;  // the pause screen is open beneath
    bool video;   // a rewarded video, else an interstitial
};
const PaceRow kPaces[] = {
    {"normalVideo", 1.f, false, true},
    {"slowMotionVideo", 0.3f, false, true},
    {"slowMotionInterstitial", 0.3f, false, false},
    {"pauseScreenInterstitial", 0.f, true, false},
    {"phoneHeldVideo", 0.f, false, true},
};

class AdPace : public AdTiming, public testing::WithParamInterface<PaceRow> {};

TEST_P(AdPace, keysWaitUnderTheAdvertAndThePaceComesBack) {
    const PaceRow& row = GetParam();
    StartAds();
    gm->CanPauseGame = true;
    if (row.paused) ui->PauseGame();
    Time::SetTimeScale(row.scale);
    if (row.video) manager->ShowRewardedVideo(1);
    else manager->ShowInterstitial(AdManager::Restart);
    ASSERT_TRUE(manager->isHoldingWorld());
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.f) << "the world ran beneath the advert";
    EXPECT_EQ(animator->GetBool("Pause"), row.paused);
    WatchToTheEnd();
    EXPECT_FALSE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), row.scale);
    EXPECT_EQ(animator->GetBool("Pause"), row.paused);
}

INSTANTIATE_TEST_SUITE_P(Table, AdPace, testing::ValuesIn(kPaces),
                         [](const auto& info) { return std::string(info.param.name); });

// A video that was ready but could not be shown, and a wrapper removed under its advert,
// leave the world at its own pace.
TEST_F(AdTiming, aVideoThatFailsToShowOrAWrapperRemovedUnderItsAdvertHoldsNothing) {
    cfg.failToShow = {"RV_Revive"};
    StartAds();
    Time::SetTimeScale(0.3f);
    manager->ShowRewardedVideo(4);
    EXPECT_FALSE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), 0.3f);
    Step(30);  // the next video loads

    manager->ShowRewardedVideo(1);
    ASSERT_TRUE(manager->isHoldingWorld());
    Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(Time::timeScale(), 0.3f);
}

// ---- gifts after the world has gone ------------------------------------------------------------

TEST_F(AdTiming, aFinishArrivingAfterTheWorldWasUnloadedPaysNothingAndBreaksNothing) {
    StartAds();
    Kill();
    Time::SetTimeScale(0.3f);  // the game over's slow motion
    manager->ShowRewardedVideo(4);
    StepUntilClosed();
    // Left to the menu in the frame the video closed: the world is gone before the finish.
    Time::SetTimeScale(1.f);
    Object::DestroyImmediate(gm->gameObject());
    Object::DestroyImmediate(ui->gameObject());
    Step(30);
    EXPECT_EQ(Logged("AdManager: the revive video finished away from the world; nobody to revive"), 1);
    EXPECT_FALSE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), 1.f) << "the menu keeps its own pace";
    EXPECT_EQ(AdErrors(), 0);
}

TEST_F(AdTiming, anOrderPaidJustBeforeTheWorldWentDropsNoVehicleLater) {
    StartAds();
    manager->ShowRewardedVideo(2);
    StepUntilClosed();
    Step();  // the finish: the order ran, the drop is 0.1 s away
    EXPECT_EQ(orders, 1);
    Object::DestroyImmediate(gm->gameObject());
    Step(30);
    EXPECT_EQ(OrderedCars(), 0);
    EXPECT_EQ(AdErrors(), 0);
}

// ---- banners before the provider --------------------------------------------------------------

TEST_F(AdTiming, bannersAskedForBeforeTheProviderStartedStayAwayUntilAskedAgain) {
    manager->ShowBannerBottom();
    manager->ShowBannerTop();
    manager->HideBannerTop();
    manager->ShowInterstitial(AdManager::Restart);  // nothing ready: not even asked for
    Step(30);
    for (const auto& l : logs) EXPECT_EQ(l.rfind("ads: cannot show", 0), std::string::npos) << l;
    StartAds();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_EQ(AdErrors(), 0);
    ui->PauseGame();
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
}

// The purchase takes both banners down: the menu's top one as well as the pause screen's.
TEST_F(AdTiming, buyingAdFreeTakesBothBannersDown) {
    StartAds();
    manager->ShowBannerTop();
    manager->ShowBannerBottom();
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Top));
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    manager->DisableAds();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
}

}  // namespace
