#pragma once

// The game's side of the advert provider: starts it once the player's consent is known,
// shows and hides the top and bottom banners, shows interstitials at named moments and the
// rewarded videos that pay a gift when watched to the end. One per run, on the boot object.
// The ad-free purchase ("ADS" 1) stops banners and interstitials; rewarded videos still play.
//
// Gifts (ShowRewardedVideo): 1 cash, 2 the pending phone order, 3 a weapon trial, 4 the
// revive, 5 the online loadout's rental, 6 a prize from the clothing chest. A gift is paid
// once, by the provider's finish callback, on the main thread; an early close, a failed load
// or a second finish pays nothing. While a full-screen advert is up the world holds still,
// as it does on the phone when the advert covers the game.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

class MPMenuUI;

class AdManager final : public Singleton<AdManager> {
public:
    static inline const std::string Restart = "INT_After_Dying";  // after-death interstitial

    bool testing = false;  // ask for the provider's test mode (it also needs its setting on)
    // The gift the running rewarded video pays; at most one is set.
    bool giveMoney = false;
    bool giveCar = false;
    bool giveGun = false;
    bool giveLife = false;
    bool giveMPGun = false;
    bool giveMorvi = false;
    bool AdFree = false;       // no banners, no interstitials (rewarded videos still play)
    Ref<MPMenuUI> mpMenu;      // the online menu, which takes gifts 5 and 6

    static constexpr int kCashGift = 200;
    static constexpr float kOrderDropDelay = 0.1f;  // scaled seconds from the order to the drop
    static constexpr int kReviveHealth = 100;

    // Reads "ADS", stores "CNST" (1 consented to personalised adverts, 0 refused) and starts
    // the provider with the kinds the ad-free setting allows.
    void Initiallize(bool userConsent);

    void ShowBannerTop();
    void HideBannerTop();
    void ShowBannerBottom();
    void HideBannerBottom();

    // Shows an interstitial of that placement when not ad-free and one is ready; otherwise
    // nothing happens.
    void ShowInterstitial(std::string_view placement);
    // Asks for the video of gift 1 to 6 (any other number: no gift, the empty placement).
    void ShowRewardedVideo(int gift);
    // The ad-free purchase: stored for good; banners on screen go at once.
    void DisableAds();
    void SetMpM(MPMenuUI* m);
    // Pays the pending gift at once, without a video. Defined only in the test builds, so the
    // shipped game cannot link a call to it.
    void TestReward();

    // The provider's rewarded-video callbacks. Only the finish pays; the others write their
    // one log line.
    void onRewardedVideoFinished(double amount, const std::string& name);
    void onRewardedVideoLoaded(bool isPrecache);
    void onRewardedVideoFailedToLoad();
    void onRewardedVideoShown();
    void onRewardedVideoShowFailed();
    void onRewardedVideoClicked();
    void onRewardedVideoClosed(bool finished);
    void onRewardedVideoExpired();

    // Whether the world is held still under a full-screen advert.
    bool isHoldingWorld() const { return holding_; }

protected:
    void OnDestroy() override;

private:
    void Listen();
    void StopListening();
    void Grant();
    void ClearGifts();
    void GrantCar();
    void GrantMoney();
    void GrantGun();
    void GrantLife();
    void GrantMPGun();
    void GrantMorvi();
    void HoldWorld();
    void ReleaseWorld();

    friend struct AdGiftTable;

    bool listening_ = false;
    std::uint64_t tokens_[8] = {};
    bool holding_ = false;
    float heldScale_ = 1.f;
};
