#include "services/AdManager.h"

// Sections: the gift table · starting the provider · banners and interstitials · rewarded
// videos · the grants · the provider's callbacks · the world under an advert.

#include <array>

#include "director/Bank.h"
#include "director/GameManager.h"
#include "director/Inventory.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Debug.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/UIManager.h"
#include "online/interface/MPMenuUI.h"
#include "online/match/MPGameManager.h"
#include "platform/ads/AdProvider.h"
#include "player/PlayerController.h"

// ---- the gift table ----------------------------------------------------------------------

struct AdGiftTable {
    struct Gift {
        int gift;
        bool AdManager::*flag;
        const char* placement;
    };
    // What each gift asks the provider for.
    static constexpr std::array<Gift, 6> kGifts = {{
        {1, &AdManager::giveMoney, "RV_Cash"},
        {2, &AdManager::giveCar, "RV_Fenlo"},
        {3, &AdManager::giveGun, "RV_Trying_Weapons"},
        {4, &AdManager::giveLife, "RV_Revive"},
        {5, &AdManager::giveMPGun, "RV_MPGun"},
        {6, &AdManager::giveMorvi, "RV_Morvi"},
    }};

    struct Grant {
        bool AdManager::*flag;
        void (AdManager::*pay)();
    };
    // The finish pays the first set flag in this order.
    static constexpr std::array<Grant, 6> kGrantOrder = {{
        {&AdManager::giveCar, &AdManager::GrantCar},
        {&AdManager::giveMoney, &AdManager::GrantMoney},
        {&AdManager::giveGun, &AdManager::GrantGun},
        {&AdManager::giveLife, &AdManager::GrantLife},
        {&AdManager::giveMPGun, &AdManager::GrantMPGun},
        {&AdManager::giveMorvi, &AdManager::GrantMorvi},
    }};
};

// ---- starting the provider ---------------------------------------------------------------

void AdManager::Initiallize(bool userConsent) {
    AdFree = PlayerPrefs::GetInt(MyPlayerPrefs::AdFree, 0) == 1;
    PlayerPrefs::SetInt(MyPlayerPrefs::Consent, userConsent ? 1 : 0);
    AdProvider& ads = AdProvider::Instance();
    ads.ShouldTrackNetworkState(false);  // no location permission asked
    ads.SetTestMode(testing);
    const int kinds = AdFree ? AdKindFlag(AdKind::RewardedVideo)
                             : AdKindFlag(AdKind::Interstitial) | AdKindFlag(AdKind::Banner) |
                                   AdKindFlag(AdKind::RewardedVideo);
    // The app key is the account's, from the settings; without one the provider logs it and
    // every advert call below quietly does nothing.
    ads.Init(kinds, userConsent);
    Listen();
}

void AdManager::Listen() {
    if (listening_) return;
    listening_ = true;
    AdProvider& ads = AdProvider::Instance();
    // The handlers outlive nothing: they go in OnDestroy, and a handler already copied into
    // a firing event finds the manager gone through the Ref.
    const Ref<AdManager> self(this);
    const auto rewarded = [](const AdInfo& a) { return a.kind == AdKind::RewardedVideo; };
    tokens_[0] = ads.rewardedVideoFinished.Add([self](double amount, const std::string& name) {
        if (AdManager* m = self.get()) m->onRewardedVideoFinished(amount, name);
    });
    tokens_[1] = ads.loaded.Add([self, rewarded](const AdInfo& a) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoLoaded(false);
    });
    tokens_[2] = ads.failedToLoad.Add([self, rewarded](const AdInfo& a, const AdError&) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoFailedToLoad();
    });
    tokens_[3] = ads.shown.Add([self, rewarded](const AdInfo& a) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoShown();
    });
    tokens_[4] = ads.showFailed.Add([self, rewarded](const AdInfo& a, const AdError&) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoShowFailed();
    });
    tokens_[5] = ads.clicked.Add([self, rewarded](const AdInfo& a) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoClicked();
    });
    tokens_[6] = ads.closed.Add([self, rewarded](const AdInfo& a, bool finished) {
        AdManager* m = self.get();
        if (!m) return;
        if (a.kind != AdKind::Banner) m->ReleaseWorld();
        if (rewarded(a)) m->onRewardedVideoClosed(finished);
    });
    tokens_[7] = ads.expired.Add([self, rewarded](const AdInfo& a) {
        if (AdManager* m = self.get(); m && rewarded(a)) m->onRewardedVideoExpired();
    });
}

void AdManager::StopListening() {
    if (!listening_) return;
    listening_ = false;
    AdProvider& ads = AdProvider::Instance();
    ads.rewardedVideoFinished.Remove(tokens_[0]);
    ads.loaded.Remove(tokens_[1]);
    ads.failedToLoad.Remove(tokens_[2]);
    ads.shown.Remove(tokens_[3]);
    ads.showFailed.Remove(tokens_[4]);
    ads.clicked.Remove(tokens_[5]);
    ads.closed.Remove(tokens_[6]);
    ads.expired.Remove(tokens_[7]);
}

void AdManager::OnDestroy() {
    StopListening();
    ReleaseWorld();
}

// ---- banners and interstitials -----------------------------------------------------------

void AdManager::ShowBannerTop() {
    AdProvider& ads = AdProvider::Instance();
    if (!AdFree && ads.IsBannerLoaded(BannerPosition::Top)) ads.ShowBanner(BannerPosition::Top);
}

void AdManager::HideBannerTop() {
    if (!AdFree) AdProvider::Instance().HideBanner(BannerPosition::Top);
}

void AdManager::ShowBannerBottom() {
    AdProvider& ads = AdProvider::Instance();
    if (!AdFree && ads.IsBannerLoaded(BannerPosition::Bottom)) ads.ShowBanner(BannerPosition::Bottom);
}

void AdManager::HideBannerBottom() {
    if (!AdFree) AdProvider::Instance().HideBanner(BannerPosition::Bottom);
}

void AdManager::ShowInterstitial(std::string_view placement) {
    if (AdFree) return;
    AdProvider& ads = AdProvider::Instance();
    if (!ads.CanShowInterstitial(placement)) return;
    ads.ShowInterstitial(placement);
    if (ads.isShowing()) HoldWorld();
}

void AdManager::DisableAds() {
    PlayerPrefs::SetInt(MyPlayerPrefs::AdFree, 1);
    // A purchase is written at once, not left to the next save.
    if (!PlayerPrefs::Save()) Debug::LogError("AdManager: the ad-free purchase could not be written yet");
    AdFree = true;
    AdProvider& ads = AdProvider::Instance();
    ads.HideBanner(BannerPosition::Top);
    ads.HideBanner(BannerPosition::Bottom);
}

void AdManager::SetMpM(MPMenuUI* m) { mpMenu = m; }

// ---- rewarded videos ---------------------------------------------------------------------

void AdManager::ClearGifts() {
    for (const auto& g : AdGiftTable::kGifts) this->*g.flag = false;
}

void AdManager::ShowRewardedVideo(int gift) {
    // From the show until the provider's close arrives (the finish comes just before it) the
    // flags name the gift being watched: a second request then must not swap what it pays.
    if (holding_) {
        Debug::LogF("AdManager: an advert is still on screen; the video for gift ", gift, " is not asked for");
        return;
    }
    ClearGifts();
    std::string_view placement;
    for (const auto& g : AdGiftTable::kGifts) {
        if (g.gift != gift) continue;
        this->*g.flag = true;
        placement = g.placement;
    }
    AdProvider& ads = AdProvider::Instance();
    if (!ads.CanShowRewardedVideo(placement)) return;
    ads.ShowRewardedVideo(placement);
    if (ads.isShowing()) HoldWorld();
}

void AdManager::onRewardedVideoFinished(double, const std::string&) { Grant(); }

// Pays the first pending gift, then forgets it: a second finish for the same video (a
// provider that reports twice) pays nothing.
void AdManager::Grant() {
    for (const auto& g : AdGiftTable::kGrantOrder) {
        if (!(this->*g.flag)) continue;
        ClearGifts();
        (this->*g.pay)();
        return;
    }
}

// ---- the grants --------------------------------------------------------------------------

void AdManager::GrantCar() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Debug::Log("AdManager: the order video finished away from the world; no vehicle");
        return;
    }
    if (!gm->currentOrder) {
        Debug::Log("AdManager: the order video finished with no order waiting");
        return;
    }
    gm->currentOrder();
    gm->Invoke("SpawnOrderedCar", kOrderDropDelay);
}

void AdManager::GrantMoney() {
    Bank* bank = Bank::Instance();
    if (!bank) {
        Debug::Log("AdManager: the cash video finished away from the world; no bank to pay");
        return;
    }
    bank->CollectMoney(kCashGift);
}

void AdManager::GrantGun() {
    // The match's guns come from the loadout: a trial there grants nothing.
    if (MPGameManager::Instance()) {
        Debug::Log("AdManager: the weapon-trial video finished in a match; no trial there");
        return;
    }
    Inventory* shop = Inventory::Instance();
    if (!shop) {
        Debug::Log("AdManager: the weapon-trial video finished with no shop here; no trial");
        return;
    }
    shop->TryGun();
}

void AdManager::GrantLife() {
    // The revive needs the single-player world; the match respawns its players itself.
    if (MPGameManager::Instance()) {
        Debug::Log("AdManager: the revive video finished in a match; the match respawns by itself");
        return;
    }
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* player = gm ? gm->player.get() : nullptr;
    if (!player || !ui) {
        Debug::Log("AdManager: the revive video finished away from the world; nobody to revive");
        return;
    }
    gm->StandUp();
    player->health = kReviveHealth;
    player->IsAlive = true;
    ui->GameOver(false);
    ui->UpdateHealthBar(kReviveHealth, 0);
}

void AdManager::GrantMPGun() {
    if (!mpMenu) {
        Debug::Log("AdManager: the rental video finished with no online menu; no rental");
        return;
    }
    Debug::Log("AdManager: rental video paid to the online menu");
    mpMenu->GetNewHat();
}

void AdManager::GrantMorvi() {
    if (!mpMenu) {
        Debug::Log("AdManager: the chest video finished with no online menu; no prize");
        return;
    }
    // mpMenu->GiveMorviItem() waits for MPMenuUI's clothing store.
    Debug::Log("AdManager: chest video paid to the online menu");
}

// ---- the provider's callbacks ------------------------------------------------------------

void AdManager::onRewardedVideoLoaded(bool) { Debug::Log("Video loaded"); }
void AdManager::onRewardedVideoFailedToLoad() { Debug::Log("Video failed"); }
void AdManager::onRewardedVideoShown() { Debug::Log("Video shown"); }
void AdManager::onRewardedVideoShowFailed() { Debug::Log("Video show failed"); }
void AdManager::onRewardedVideoClicked() { Debug::Log("Video clicked"); }
void AdManager::onRewardedVideoClosed(bool) { Debug::Log("Video closed"); }
void AdManager::onRewardedVideoExpired() { Debug::Log("Video expired"); }

// ---- the world under an advert -----------------------------------------------------------

// The advert covers the game as the phone's advert screen does: nothing moves under it. The
// countdown runs on real time, so it is not held with the world.
void AdManager::HoldWorld() {
    if (holding_) return;
    holding_ = true;
    heldScale_ = Time::timeScale();
    // A match goes on for the other players: this client's world must not stand still.
    if (MPGameManager::Instance()) return;
    Time::SetTimeScale(0.f);
}

// Gives the world back the time scale it had, unless something changed it meanwhile.
void AdManager::ReleaseWorld() {
    if (!holding_) return;
    holding_ = false;
    if (Time::timeScale() == 0.f) Time::SetTimeScale(heldScale_);
}
