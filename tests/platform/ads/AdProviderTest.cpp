/*
 * Checks the advert provider's rules frame by frame: loading, refusing, showing, counting down,
 * closing, expiring and paying rewards. A recording presenter stands in for the overlay and keeps
 * what would be drawn, while the fixture's journal keeps the callbacks a game would hear. Most
 * tests go through Start, which configures, initialises, steps past the load time and clears the
 * journal; those that look at loading or at a refused start do these steps themselves. Callbacks
 * arrive in a later frame, so a test steps before it reads the journal.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "AdsFixture.h"

namespace {

// Records what the provider would put on screen.
class RecordingPresenter : public AdPresenter {
public:
    // Show and hide calls in order. Countdown updates are left out, so exact comparisons and
    // counts stay possible.
    std::vector<std::string> calls;
    // Starts at -1, a value no countdown ends on, so reading 0 proves that the provider reported
    // the end.
    float remaining = -1;
    void ShowFullScreen(const AdInfo& ad, float seconds, bool testing) override {
        // Seconds are cut to a whole number, so 3.0 for RV_Cash gives "full RV_Cash 3", with "
        // test" added in test mode.
        calls.push_back("full " + ad.placement + " " + std::to_string(static_cast<int>(seconds)) +
                        (testing ? " test" : ""));
    }
    void SetRemaining(float seconds) override { remaining = seconds; }
    void HideFullScreen() override { calls.push_back("hide full"); }
    void ShowBanner(BannerPosition p, bool) override {
        calls.push_back(p == BannerPosition::Top ? "banner top" : "banner bottom");
    }
    void HideBanner(BannerPosition p) override {
        calls.push_back(p == BannerPosition::Top ? "hide top" : "hide bottom");
    }
};

class Ads : public AdsFixture {
protected:
    RecordingPresenter screen;

    void SetUp() override {
        AdsFixture::SetUp();
        // Set before a test starts the provider, so what it shows from then on is recorded here
        // instead of drawn.
        ads.SetPresenter(&screen);
    }
};

TEST_F(Ads, aRewardedVideoWatchedToTheEndGrantsOnce) {
    Start();
    ASSERT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
    ads.ShowRewardedVideo("RV_Cash");
    EXPECT_TRUE(journal.empty());  // callbacks come in a later frame
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"shown rewarded RV_Cash"});
    EXPECT_EQ(screen.calls.back(), "full RV_Cash 3");
    // 201 steps are about 3.35 s, just past the three-second countdown.
    Step(200);  // the countdown ends; the advert waits for its close button
    EXPECT_TRUE(ads.isShowing());
    EXPECT_FLOAT_EQ(screen.remaining, 0);
    ads.CloseShowing();
    // The second close must change nothing: the journal below holds one reward and one "closed"
    // line.
    ads.CloseShowing();
    Step(2);
    EXPECT_EQ(rewards, 1);
    // The order matters as well: the reward is announced before the advert reports that it closed.
    EXPECT_EQ(journal, (std::vector<std::string>{"shown rewarded RV_Cash", "reward 200 Cash",
                                                 "closed finished rewarded RV_Cash"}));
    Step(300);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(screen.calls.back(), "hide full");
}

TEST_F(Ads, aRewardedVideoClosedEarlyGrantsNothing) {
    Start();
    ads.ShowRewardedVideo("RV_Revive");
    Step(60);  // one second of three
    ads.CloseShowing();
    // Runs well past the original three seconds, so a countdown still going after the close would
    // show up as a reward.
    Step(300);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Has("closed early rewarded RV_Revive"));
}

TEST_F(Ads, aViewerWhoClosesEarlyBySettingGetsNoReward) {
    // This list names placements whose viewer gives up before the end. Together with autoClose the
    // adverts close without the test calling CloseShowing.
    cfg.closeEarly = {"RV_Fenlo"};
    cfg.autoClose = true;
    Start();
    ads.ShowRewardedVideo("RV_Fenlo");
    Step(300);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(Has("closed early rewarded RV_Fenlo"));
    EXPECT_FALSE(ads.isShowing());

    ASSERT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
    ads.ShowRewardedVideo("RV_Cash");  // not on the list: runs out and closes itself
    Step(300);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(Has("closed finished rewarded RV_Cash"));
}

TEST_F(Ads, withNoFillTheLoadFailureIsReportedAndRetried) {
    cfg.fill = false;
    cfg.retrySeconds = 2;
    // Start is not used here because it clears the journal, and the load failures are what this
    // test looks for.
    ads.Configure(cfg);
    ASSERT_TRUE(ads.Init(kAllAdKinds, false));
    // 40 steps are about 0.67 s, past the half-second load time.
    Step(40);
    EXPECT_TRUE(Has("failedToLoad rewarded #3"));
    EXPECT_TRUE(Has("failedToLoad interstitial #3"));
    EXPECT_TRUE(Has("failedToLoad banner top #3"));
    EXPECT_FALSE(ads.CanShowRewardedVideo("RV_Cash"));
    ads.ShowRewardedVideo("RV_Cash");
    Step();
    // A show with nothing loaded has its own code, 4, apart from the 3 of the failed load.
    EXPECT_TRUE(Has("showFailed rewarded RV_Cash #4"));

    cfg.fill = true;
    ads.Configure(cfg);
    // A 0.5 s load, a 2 s wait and another 0.5 s load make about 3.0 s; the steps up to here come
    // to about 3.2 s.
    Step(150);  // the retry loads
    EXPECT_TRUE(Has("loaded rewarded"));
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
}

TEST_F(Ads, aPlacementWithNoFillCannotShowWhileOthersCan) {
    cfg.noFill = {"RV_Morvi"};
    Start();
    EXPECT_FALSE(ads.CanShowRewardedVideo("RV_Morvi"));
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_MPGun"));
    ads.ShowRewardedVideo("RV_Morvi");
    Step();
    // Comparing the whole journal also proves that no "shown" line came before the failure.
    EXPECT_EQ(journal, std::vector<std::string>{"showFailed rewarded RV_Morvi #3"});
    EXPECT_FALSE(ads.isShowing());
}

TEST_F(Ads, aFailedShowIsReportedAndTheNextAdvertLoads) {
    // The entry here is the name of an advert kind, not of a placement.
    cfg.failToShow = {"interstitial"};
    Start();
    // The advert counts as ready; the failure appears only when it is shown.
    ASSERT_TRUE(ads.CanShowInterstitial("INT_After_Dying"));
    ads.ShowInterstitial("INT_After_Dying");
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"showFailed interstitial INT_After_Dying #5"});
    EXPECT_FALSE(ads.isShowing());
    // The advert that failed is used up, so a new one has to load, which takes half a second.
    Step(40);
    EXPECT_TRUE(Has("loaded interstitial"));
}

TEST_F(Ads, anInterstitialShowsClicksAndClosesWithoutAReward) {
    Start();
    ads.ShowInterstitial("mp_menu");
    Step();
    ads.ClickShowing();
    // 2.5 s takes the two-second countdown past its end, so the close counts as finished. The
    // click before it neither closes the advert nor pays anything.
    Step(150);
    ads.CloseShowing();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"shown interstitial mp_menu", "clicked interstitial mp_menu",
                                                 "closed finished interstitial mp_menu"}));
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, oneAdvertAtATimeAndNextOneLoadsAfterTheLast) {
    Start();
    ads.ShowRewardedVideo("RV_Cash");
    // Already false before any step: the request itself takes the screen, not the later "shown"
    // callback.
    EXPECT_FALSE(ads.CanShowInterstitial("mp_menu"));
    ads.ShowInterstitial("mp_menu");
    Step();
    EXPECT_TRUE(Has("showFailed interstitial mp_menu #6"));
    EXPECT_EQ(ads.showingAd()->placement, "RV_Cash");
}

TEST_F(Ads, kindsLeftOutAtTheStartAreNeverShown) {
    Start(AdKindFlag(AdKind::RewardedVideo));  // the ad-free setting
    EXPECT_FALSE(ads.CanShowInterstitial("mp_menu"));
    ads.ShowBanner(BannerPosition::Top);
    ads.ShowInterstitial("mp_menu");
    Step();
    // Code 2 marks a kind that was not asked for at Init, for banners and interstitials alike.
    EXPECT_TRUE(Has("showFailed banner top #2"));
    EXPECT_TRUE(Has("showFailed interstitial mp_menu #2"));
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
}

TEST_F(Ads, withoutAnAppKeyNothingStarts) {
    cfg.appKey.clear();
    ads.Configure(cfg);
    EXPECT_FALSE(ads.Init(kAllAdKinds, true));
    EXPECT_EQ(errors.size(), 1u);
    ads.ShowRewardedVideo("RV_Cash");
    Step(40);
    // With no successful Init, 40 steps bring no load lines, only the refused show with code 1.
    EXPECT_EQ(journal, std::vector<std::string>{"showFailed rewarded RV_Cash #1"});
}

TEST_F(Ads, theAppKeyComesFromTheSettingsAndNeverReachesTheLog) {
    std::vector<std::string> lines;
    Debug::messageReceived().Add([&](const std::string& t, LogType) { lines.push_back(t); });
    // Configure is not called here, so Init has to take the key from the settings file. A load
    // time of 0 lets two steps be enough.
    WriteSettings(R"({"ads": {"appKey": "feedfacefeedfacefeedfacefeedfacefeedfacefeedface",
                              "loadSeconds": 0}})");
    EXPECT_TRUE(ads.Init(kAllAdKinds, true));
    Step(2);
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
    // Looks for 16 characters of the key, not all 48, so a shortened key in a log line fails as
    // well.
    for (const auto& l : lines) EXPECT_EQ(l.find("feedfacefeedface"), std::string::npos) << l;
}

TEST_F(Ads, theTestModeNeedsTheSetting) {
    ads.Configure(cfg);
    EXPECT_FALSE(ads.isTestMode());
    // Without the setting this request is ignored. With it, test mode starts on and can still be
    // switched off.
    ads.SetTestMode(true);
    EXPECT_FALSE(ads.isTestMode());
    cfg.testing = true;
    ads.Configure(cfg);
    EXPECT_TRUE(ads.isTestMode());
    ads.SetTestMode(false);
    EXPECT_FALSE(ads.isTestMode());
}

TEST_F(Ads, bannersShowOnceLoadedAndHide) {
    cfg.loadSeconds = 1;
    ads.Configure(cfg);
    ASSERT_TRUE(ads.Init(kAllAdKinds, true));
    EXPECT_FALSE(ads.IsBannerLoaded(BannerPosition::Bottom));
    // The request is remembered, and nothing is drawn until the load ends after one second; 70
    // steps are about 1.2 s.
    ads.ShowBanner(BannerPosition::Bottom);  // asked before it loaded
    EXPECT_TRUE(screen.calls.empty());
    Step(70);
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_EQ(screen.calls, std::vector<std::string>{"banner bottom"});
    EXPECT_TRUE(Has("shown banner bottom"));
    ads.HideBanner(BannerPosition::Bottom);
    ads.HideBanner(BannerPosition::Bottom);
    EXPECT_EQ(screen.calls.back(), "hide bottom");
    // One show and one hide: the second hide of the same banner must not reach the presenter.
    EXPECT_EQ(screen.calls.size(), 2u);
}

TEST_F(Ads, aLoadedAdvertExpiresAndLoadsAgain) {
    cfg.expireSeconds = 2;
    Start();
    // Loaded at about 0.5 s, the advert is due to expire at about 2.5 s; 170 steps in all reach
    // about 2.8 s. The 40 steps below leave room for the new load.
    Step(130);
    EXPECT_TRUE(Has("expired rewarded"));
    Step(40);
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
}

TEST_F(Ads, advertsCountRealTimeWhileTheGameIsPaused) {
    Start();
    // A time scale of 0 stops game time, yet the countdown must still run out in the 200 steps
    // that follow.
    Time::SetTimeScale(0);
    ads.ShowRewardedVideo("RV_Cash");
    Step(200);
    ads.CloseShowing();
    Step();
    EXPECT_EQ(rewards, 1);
    Time::SetTimeScale(1);
}

TEST_F(Ads, headlessRunsCloseAdvertsAtTheEndOfTheirCountdown) {
    // Has to come after SetUp, which turns headless mode off. Nobody calls CloseShowing here, so
    // the provider closes the advert itself and still pays the reward.
    Application::SetHeadless(true);
    Start();
    ads.ShowRewardedVideo("RV_Cash");
    Step(200);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(rewards, 1);
}

}  // namespace
