// The advert wrapper on a small world: the gift table (each gift's flag, placement and
// grant, paid once on a finished video and never on an early close, a failed load or a
// second finish), the order the flags are tested in, the ad-free setting, consent and test
// mode at the start, the vehicle order's drop 0.1 s later, the revive, the gifts for the
// online menu, the seven logged callbacks and the world held still under an advert.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "director/MyPlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdManagerFixture.h"

namespace {

using namespace adtest;

// ---- the gift table ----------------------------------------------------------------------

struct GiftRow {
    const char* name;
    int gift;
    bool AdManager::*flag;  // null: no gift
    const char* placement;
    Paid paid;              // on a video watched to the end
};

const GiftRow kGifts[] = {
    {"cash", 1, &AdManager::giveMoney, "RV_Cash", {.money = 200}},
    {"vehicleOrder", 2, &AdManager::giveCar, "RV_Fenlo", {.orders = 1, .cars = 1}},
    {"weaponTrial", 3, &AdManager::giveGun, "RV_Trying_Weapons", {.trial = true}},
    {"revive", 4, &AdManager::giveLife, "RV_Revive", {.revived = true}},
    {"onlineRental", 5, &AdManager::giveMPGun, "RV_MPGun", {.rentals = 1}},
    {"prizeChest", 6, &AdManager::giveMorvi, "RV_Morvi", {.prizes = 1}},
    {"zeroIsNoGift", 0, nullptr, "", {}},
    {"sevenIsNoGift", 7, nullptr, "", {}},
};

// How the video ends.
enum class Ending { Finished, ClosedEarly, FailedToLoad, FinishedTwice };
struct EndingRow {
    const char* name;
    Ending ending;
};
const EndingRow kEndings[] = {
    {"finished", Ending::Finished},
    {"closedEarly", Ending::ClosedEarly},
    {"failedToLoad", Ending::FailedToLoad},
    {"finishedTwice", Ending::FinishedTwice},
};

bool AnyFlag(const AdManager& m) {
    return m.giveMoney || m.giveCar || m.giveGun || m.giveLife || m.giveMPGun || m.giveMorvi;
}

class AdGifts : public AdWorld, public testing::WithParamInterface<std::tuple<GiftRow, EndingRow>> {};

TEST_P(AdGifts, payOnceAndOnlyForAVideoWatchedToTheEnd) {
    const GiftRow& row = std::get<0>(GetParam());
    const Ending ending = std::get<1>(GetParam()).ending;
    if (ending == Ending::FailedToLoad) cfg.fill = false;
    StartAds();
    if (row.gift == 4) Kill();
    const Paid before = Observe();
    manager->ShowRewardedVideo(row.gift);

    // The flag of this gift and no other; the video of its placement.
    for (const GiftRow& other : kGifts) {
        if (other.flag) {
            EXPECT_EQ(manager->*other.flag, other.flag == row.flag) << other.name;
        }
    }
    if (ending == Ending::FailedToLoad) {
        EXPECT_FALSE(ads.isShowing());
    } else {
        ASSERT_TRUE(ads.isShowing());
        EXPECT_EQ(ads.showingAd()->placement, row.placement);
    }

    if (ending == Ending::ClosedEarly) {
        Step(20);  // a third of the video
        ads.CloseShowing();
    }
    WatchToTheEnd();
    if (ending == Ending::FinishedTwice) {
        ads.rewardedVideoFinished.Invoke(1, "Reward");  // a provider that reports twice
        WatchToTheEnd();
    }

    const bool paid = ending == Ending::Finished || ending == Ending::FinishedTwice;
    Paid expected = paid ? row.paid : Paid{};
    expected.revived = row.gift == 4 ? paid : before.revived;  // the others stay alive throughout
    EXPECT_EQ(Observe(), expected);
    if (paid) {
        EXPECT_FALSE(AnyFlag(*manager));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AdGifts, testing::Combine(testing::ValuesIn(kGifts), testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- the order of the grants --------------------------------------------------------------

// With several flags set (a caller setting them by hand), the finish pays only the first in
// the order car, cash, trial, revive, rental, chest.
TEST_F(AdWorld, theFinishPaysOnlyTheFirstFlagInItsOrder) {
    StartAds();
    Kill();
    struct Row {
        bool AdManager::*flag;
        bool (*paid)(const Paid& before, const Paid& now);
    };
    const Row order[] = {
        {&AdManager::giveCar, [](const Paid& b, const Paid& n) { return n.orders > b.orders; }},
        {&AdManager::giveMoney, [](const Paid& b, const Paid& n) { return n.money > b.money; }},
        {&AdManager::giveGun, [](const Paid& b, const Paid& n) { return n.trial && !b.trial; }},
        {&AdManager::giveLife, [](const Paid& b, const Paid& n) { return n.revived && !b.revived; }},
        {&AdManager::giveMPGun, [](const Paid& b, const Paid& n) { return n.rentals > b.rentals; }},
        {&AdManager::giveMorvi, [](const Paid& b, const Paid& n) { return n.prizes > b.prizes; }},
    };
    constexpr std::size_t kRows = std::size(order);
    for (std::size_t first = 0; first < kRows; ++first) {
        for (std::size_t i = first; i < kRows; ++i) manager->*order[i].flag = true;
        const Paid before = Observe();
        manager->TestReward();
        Step(10);
        const Paid now = Observe();
        for (std::size_t i = first; i < kRows; ++i) {
            EXPECT_EQ(order[i].paid(before, now), i == first) << "flag " << i << " with " << first << " first";
        }
        EXPECT_FALSE(AnyFlag(*manager));
    }
}

// A new request forgets the last one: an order video closed early, then a cash video
// watched to the end, pays the cash and no vehicle.
TEST_F(AdWorld, aNewRequestForgetsTheGiftOfTheLastOne) {
    StartAds();
    manager->ShowRewardedVideo(2);
    Step(20);
    ads.CloseShowing();
    Step(60);  // the next video loads
    manager->ShowRewardedVideo(1);
    EXPECT_FALSE(manager->giveCar);
    WatchToTheEnd();
    EXPECT_EQ(Observe(), (Paid{.money = 200, .revived = true}));
}

// ---- the vehicle order and the revive -----------------------------------------------------

TEST_F(AdWorld, theOrderRunsAtTheFinishAndTheVehicleDropsATenthOfASecondLater) {
    StartAds();
    manager->ShowRewardedVideo(2);
    ASSERT_TRUE(ads.isShowing());
    // Until the video ends, nothing is ordered.
    while (ads.isShowing()) Step(1, kDt);
    EXPECT_EQ(orders, 0);
    Step(1, kDt);  // the finish arrives the frame after the close
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(gm->CarToSpawn, OrderedCar());
    EXPECT_EQ(OrderedCars(), 0);
    Step(4, kDt);  // 0.067 s
    EXPECT_EQ(OrderedCars(), 0);
    Step(4, kDt);  // 0.133 s
    EXPECT_EQ(OrderedCars(), 1);
    // In front of the player and above him.
    GameObject* car = nullptr;
    for (Transform* t : Object::FindObjectsOfType<Transform>()) {
        if (t->gameObject()->name() == OrderedCar()->name() + "(Clone)") car = t->gameObject();
    }
    ASSERT_NE(car, nullptr);
    const Vector3 ahead = car->transform()->position() - player->transform()->position();
    EXPECT_GT(Vector3::Dot(ahead, player->transform()->forward()), 5.f);
    EXPECT_GT(ahead.y, 5.f);
}

TEST_F(AdWorld, anOrderVideoWithNoOrderWaitingDropsNothing) {
    StartAds();
    gm->currentOrder = nullptr;
    gm->CarToSpawn = OrderedCar();  // an earlier order's vehicle must not come again for free
    manager->ShowRewardedVideo(2);
    WatchToTheEnd();
    EXPECT_EQ(OrderedCars(), 0);
}

TEST_F(AdWorld, theReviveStandsThePlayerUpWithFullHealthAndClosesTheGameOver) {
    StartAds();
    Kill();
    ASSERT_FALSE(player->IsAlive);
    ASSERT_TRUE(animator->GetBool("GameOver"));
    ASSERT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_LT(ui->healthBarImg->fillAmount(), 0.f);
    manager->ShowRewardedVideo(4);
    WatchToTheEnd();
    EXPECT_TRUE(player->IsAlive);
    EXPECT_EQ(player->health, 100);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(animator->GetBool("GameOver"));
    EXPECT_FLOAT_EQ(ui->healthBarImg->fillAmount(), 1.f);
    // Alive again: the next hit counts.
    player->TakeDamage(10);
    EXPECT_EQ(player->health, 90);
}

// ---- away from the world ------------------------------------------------------------------

// The match and the menus have no director, HUD, shop or bank: a gift asked for there is
// logged and pays nothing (and the online gifts need the online menu).
TEST_F(AdWorld, giftsAwayFromTheirServicesAreLoggedAndPayNothing) {
    StartAds();
    Object::DestroyImmediate(gm->gameObject());
    Object::DestroyImmediate(ui->gameObject());
    Object::DestroyImmediate(shop->gameObject());
    Object::DestroyImmediate(bank->gameObject());
    Object::DestroyImmediate(menu->gameObject());
    Step();
    for (int gift = 1; gift <= 6; ++gift) {
        logs.clear();
        manager->ShowRewardedVideo(gift);
        WatchToTheEnd();
        const bool explained = std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
            return l.rfind("AdManager: ", 0) == 0;
        });
        EXPECT_TRUE(explained) << "gift " << gift << ": " << testing::PrintToString(logs);
        EXPECT_FALSE(AnyFlag(*manager)) << "gift " << gift;
    }
    EXPECT_EQ(orders, 0);
    EXPECT_FALSE(gun->tempUnlock);
    EXPECT_EQ(AdErrors(), 0);
}

// ---- starting the provider ----------------------------------------------------------------

TEST_F(AdWorld, adFreeStopsBannersAndInterstitialsButNotRewardedVideos) {
    PlayerPrefs::SetInt(MyPlayerPrefs::AdFree, 1);
    StartAds();
    EXPECT_TRUE(manager->AdFree);
    EXPECT_FALSE(ads.isKindEnabled(AdKind::Banner));
    EXPECT_FALSE(ads.isKindEnabled(AdKind::Interstitial));
    manager->ShowBannerTop();
    manager->ShowBannerBottom();
    manager->ShowInterstitial(AdManager::Restart);
    Step(30);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(ads.isShowing());
    manager->ShowRewardedVideo(1);
    ASSERT_TRUE(ads.isShowing());
    WatchToTheEnd();
    EXPECT_EQ(bank->MyMoney, startMoney + 200);
}

TEST_F(AdWorld, withoutAdFreeTheBannersAndInterstitialsShow) {
    StartAds();
    EXPECT_FALSE(manager->AdFree);
    manager->ShowBannerTop();
    manager->ShowBannerBottom();
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    manager->HideBannerTop();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    manager->ShowInterstitial("mp_menu");
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->kind, AdKind::Interstitial);
    EXPECT_EQ(ads.showingAd()->placement, "mp_menu");
}

TEST_F(AdWorld, aBannerNotYetLoadedIsNotAskedFor) {
    ads.Configure(cfg);
    manager->Initiallize(true);
    manager->ShowBannerTop();  // the same frame: nothing has loaded
    Step(30);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
}

TEST_F(AdWorld, buyingAdFreeTakesTheBannersDownAtOnceAndIsStored) {
    StartAds();
    manager->ShowBannerBottom();
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    manager->DisableAds();
    EXPECT_TRUE(manager->AdFree);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::AdFree, 0), 1);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    manager->ShowBannerBottom();
    manager->ShowInterstitial(AdManager::Restart);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(ads.isShowing());
    // The next start asks for rewarded videos only.
    manager->Initiallize(true);
    EXPECT_TRUE(ads.isKindEnabled(AdKind::RewardedVideo));
    EXPECT_FALSE(ads.isKindEnabled(AdKind::Banner));
}

struct ConsentRow {
    const char* name;
    bool consent;
    int stored;
};
const ConsentRow kConsents[] = {
    {"given", true, 1},
    {"refused", false, 0},
};

class AdConsent : public AdWorld, public testing::WithParamInterface<ConsentRow> {};

// A refusal still starts the provider, without personalised adverts.
TEST_P(AdConsent, startsTheProviderAndStoresTheAnswer) {
    PlayerPrefs::SetInt(MyPlayerPrefs::Consent, 2);
    StartAds(GetParam().consent);
    EXPECT_TRUE(ads.isInitialised());
    EXPECT_EQ(ads.consent(), GetParam().consent);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Consent, 2), GetParam().stored);
    EXPECT_TRUE(ads.CanShowRewardedVideo("RV_Cash"));
}

INSTANTIATE_TEST_SUITE_P(Table, AdConsent, testing::ValuesIn(kConsents),
                         [](const auto& info) { return std::string(info.param.name); });

struct TestModeRow {
    const char* name;
    bool asked;    // AdManager.testing
    bool setting;  // the account's setting
    bool on;
};
const TestModeRow kTestModes[] = {
    {"offByDefault", false, false, false},
    {"askedButNotSet", true, false, false},
    {"setButNotAsked", false, true, false},
    {"askedAndSet", true, true, true},
};

class AdTestMode : public AdWorld, public testing::WithParamInterface<TestModeRow> {};

TEST_P(AdTestMode, isOnOnlyWhenTheSettingAllowsIt) {
    cfg.testing = GetParam().setting;
    manager->testing = GetParam().asked;
    StartAds();
    EXPECT_EQ(ads.isTestMode(), GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Table, AdTestMode, testing::ValuesIn(kTestModes),
                         [](const auto& info) { return std::string(info.param.name); });

// No account key: one error from the provider, and every advert call does nothing.
TEST_F(AdWorld, withoutAnAppKeyNothingShowsAndNothingBreaks) {
    cfg.appKey.clear();
    StartAds();
    EXPECT_FALSE(ads.isInitialised());
    EXPECT_EQ(AdErrors(), 1) << testing::PrintToString(errors);
    manager->ShowBannerTop();
    manager->ShowInterstitial(AdManager::Restart);
    manager->ShowRewardedVideo(1);
    WatchToTheEnd();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(bank->MyMoney, startMoney);
}

// A second start (the consent answered after the first) keeps one set of listeners.
TEST_F(AdWorld, startingTwiceStillPaysOnce) {
    StartAds(false);
    manager->Initiallize(true);
    Step(30);
    manager->ShowRewardedVideo(1);
    WatchToTheEnd();
    EXPECT_EQ(bank->MyMoney, startMoney + 200);
    EXPECT_EQ(Logged("Video shown"), 1);
}

// ---- the logged callbacks -----------------------------------------------------------------

struct CallbackRow {
    const char* name;
    const char* line;
    std::function<void(AdSettings&)> configure;
    std::function<void(AdProvider&)> act;
};

class AdCallbacks : public AdWorld, public testing::WithParamInterface<CallbackRow> {
public:
    void Run() { Step(90); }
};

const CallbackRow kCallbacks[] = {
    {"loaded", "Video loaded", {}, {}},
    {"failedToLoad", "Video failed", [](AdSettings& s) { s.noFill = {"rewarded"}; }, {}},
    {"shown", "Video shown", {}, [](AdProvider& a) { a.ShowRewardedVideo("RV_Cash"); }},
    {"showFailed", "Video show failed", [](AdSettings& s) { s.failToShow = {"RV_Cash"}; },
     [](AdProvider& a) { a.ShowRewardedVideo("RV_Cash"); }},
    {"clicked", "Video clicked", {},
     [](AdProvider& a) {
         a.ShowRewardedVideo("RV_Cash");
         a.ClickShowing();
     }},
    {"closed", "Video closed", {},
     [](AdProvider& a) {
         a.ShowRewardedVideo("RV_Cash");
         a.CloseShowing();
     }},
    {"expired", "Video expired", [](AdSettings& s) { s.expireSeconds = 0.5f; }, {}},
};

TEST_P(AdCallbacks, writeTheirOneLine) {
    if (GetParam().configure) GetParam().configure(cfg);
    StartAds();
    if (GetParam().act) GetParam().act(ads);
    Run();
    EXPECT_GE(Logged(GetParam().line), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AdCallbacks, testing::ValuesIn(kCallbacks),
                         [](const auto& info) { return std::string(info.param.name); });

// A banner or an interstitial loading is not a video loading.
TEST_F(AdWorld, onlyRewardedVideosReachTheVideoCallbacks) {
    StartAds();
    EXPECT_EQ(Logged("Video loaded"), 1);  // of four slots loaded
    manager->ShowInterstitial("mp_menu");
    Step(90);
    EXPECT_EQ(Logged("Video shown"), 0);
    EXPECT_EQ(Logged("Video closed"), 0);
}

// ---- the world under an advert ------------------------------------------------------------

TEST_F(AdWorld, theWorldHoldsStillUnderAFullScreenAdvertAndResumesAtItsPace) {
    StartAds();
    Time::SetTimeScale(0.5f);
    manager->ShowRewardedVideo(1);
    EXPECT_TRUE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), 0.f);
    WatchToTheEnd();
    EXPECT_FALSE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), 0.5f);

    Time::SetTimeScale(1.f);
    manager->ShowInterstitial(AdManager::Restart);
    EXPECT_EQ(Time::timeScale(), 0.f);
    WatchToTheEnd();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(AdWorld, aVideoThatCannotShowDoesNotHoldTheWorld) {
    cfg.fill = false;
    StartAds();
    manager->ShowRewardedVideo(4);
    EXPECT_FALSE(manager->isHoldingWorld());
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
