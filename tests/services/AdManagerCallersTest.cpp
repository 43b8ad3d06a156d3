// Where the game calls the advert wrapper: the phone's free coins and vehicle orders, the
// game-over screen's revive, the shop gun's try button, the pause screen's bottom banner,
// the match HUD's resume, the room join's top banner and the online menu's registration and
// interstitial.

#include <gtest/gtest.h>

#include <string>

#include "director/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "interface/IVrel.h"
#include "online/interface/MPUIManager.h"
#include "online/match/DevTools.h"
#include "online/match/LumoManager.h"
#include "player/Grabber.h"
#include "services/AdManagerFixture.h"

namespace {

using namespace adtest;

class AdCallers : public AdWorld {
protected:
    void SetUp() override {
        AdWorld::SetUp();
        StartAds();
    }
    IVrel* Phone() {
        IVrel* phone = GameObject::Create("Phone")->AddComponent<IVrel>();
        Step();
        return phone;
    }
};

// ---- the phone ---------------------------------------------------------------------------

TEST_F(AdCallers, freeCoinsPayTwoHundredAfterTheVideo) {
    IVrel* phone = Phone();
    phone->Click_GetFreeCoins();
    EXPECT_TRUE(manager->giveMoney);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_Cash");
    EXPECT_EQ(bank->MyMoney, startMoney);
    WatchToTheEnd();
    EXPECT_EQ(bank->MyMoney, startMoney + 200);
}

// The order is stored before its video is asked for, so the finish runs this order, not an
// earlier one.
TEST_F(AdCallers, aVehicleOrderIsStoredThenPaidForByItsVideo) {
    gm->garageCars.assign(65, nullptr);
    gm->garageCars[54] = OrderedCar();
    gm->currentOrder = nullptr;
    IVrel* phone = Phone();
    phone->Click_OrderTank();
    ASSERT_TRUE(static_cast<bool>(gm->currentOrder));
    EXPECT_TRUE(manager->giveCar);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_Fenlo");
    EXPECT_EQ(gm->CarToSpawn, nullptr);  // the order runs at the finish
    WatchToTheEnd();
    EXPECT_EQ(gm->CarToSpawn, OrderedCar());
    EXPECT_EQ(OrderedCars(), 1);
}

// ---- the HUD -----------------------------------------------------------------------------

TEST_F(AdCallers, theReviveButtonAsksForTheReviveVideo) {
    Kill();
    ui->TryRevive();
    EXPECT_TRUE(manager->giveLife);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_Revive");
    WatchToTheEnd();
    EXPECT_TRUE(player->IsAlive);
    EXPECT_EQ(player->health, 100);
}

TEST_F(AdCallers, thePauseScreenCarriesTheBottomBanner) {
    ui->PauseGame();
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    ui->ResumeGame();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    ui->PauseGame();
    ui->GoToMenu();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
}

// The shop gun in view: the try half sets the gun, then asks for the trial's video; the
// trial comes only with the video's end.
TEST_F(AdCallers, theTryButtonUnlocksTheGunInViewOnlyAfterItsVideo) {
    Grabber* probe = playerCam->gameObject()->AddComponent<Grabber>();
    ui->grabber = probe;
    shop->gunToTry = nullptr;
    GameObject* gunObj = gun->gameObject();
    gunObj->SetTag("WPN");
    gunObj->AddComponent<BoxCollider>();
    gunObj->transform()->SetPosition(playerCam->position() + playerCam->forward() * 4.f);
    Step(2);
    ASSERT_EQ(probe->GetObjectInView(), gunObj);
    ui->BuyTryWeapon(false);
    EXPECT_EQ(shop->gunToTry.get(), gun);
    EXPECT_TRUE(manager->giveGun);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.showingAd()->placement, "RV_Trying_Weapons");
    EXPECT_TRUE(weapon->IsLocked);
    WatchToTheEnd();
    EXPECT_FALSE(weapon->IsLocked);
    EXPECT_TRUE(gun->tempUnlock);
}

// ---- online ------------------------------------------------------------------------------

TEST_F(AdCallers, theMatchHudsResumeTakesTheBottomBannerDown) {
    manager->ShowBannerBottom();
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Bottom));
    MPUIManager* matchHud = GameObject::Create("Match HUD")->AddComponent<MPUIManager>();
    matchHud->ResumeGame();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Bottom));
}

TEST_F(AdCallers, joiningARoomTakesTheTopBannerDown) {
    manager->ShowBannerTop();
    ASSERT_TRUE(ads.IsBannerShown(BannerPosition::Top));
    LumoManager* lumo = GameObject::Create("Lumo")->AddComponent<LumoManager>();
    lumo->OnJoinedRoom();
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
}

// The online menu registers itself for the rental and chest gifts, and owes its interstitial
// after a match unless the developer tools are in the scene.
struct MenuAdRow {
    const char* name;
    bool afterMatch;
    bool devTools;
    bool interstitial;
};
const MenuAdRow kMenuAds[] = {
    {"afterAMatch", true, false, true},
    {"fromTheMainMenu", false, false, false},
    {"inADeveloperBuild", true, true, false},
};

class OnlineMenuAdverts : public AdCallers, public testing::WithParamInterface<MenuAdRow> {};

TEST_P(OnlineMenuAdverts, registerAndShowTheMenuInterstitialWhenOwed) {
    manager->SetMpM(nullptr);
    pm->show_menu_ad = GetParam().afterMatch;
    if (GetParam().devTools) GameObject::Create("Dev Tools")->AddComponent<DevTools>();
    MPMenuUI* lobby = GameObject::Create("Lobby")->AddComponent<MPMenuUI>();
    EXPECT_EQ(manager->mpMenu.get(), lobby);
    EXPECT_EQ(ads.isShowing(), GetParam().interstitial);
    if (GetParam().interstitial) {
        EXPECT_EQ(ads.showingAd()->placement, "mp_menu");
    }
    // The menu takes the rental video's gift.
    Step(120);
    manager->ShowRewardedVideo(5);
    WatchToTheEnd();
    EXPECT_EQ(Logged("AdManager: rental video paid to the online menu"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OnlineMenuAdverts, testing::ValuesIn(kMenuAds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
