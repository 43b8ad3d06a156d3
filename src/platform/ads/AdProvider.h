#pragma once

// The advert provider stand-in: started with an app key, the kinds to serve and the
// player's consent; top and bottom banners; interstitials and rewarded videos by placement.
// Adverts load in the background (unscaled time), can expire, and show as a placeholder
// that counts down and closes; a rewarded video closed after its countdown finishes and
// pays its reward once, one closed early pays nothing. Every callback is delivered on the
// main thread in a later frame, never inside the call that caused it. One per engine
// context; its settings come from services.json ("ads", see AdSettings).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "platform/ads/AdPlaceholderView.h"
#include "platform/ads/AdPresenter.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"
#include "platform/analytics/MainThreadQueue.h"

class AdProvider final : public EngineSystem {
public:
    AdProvider();

    static AdProvider& Instance();

    // Replaces the settings (tests); otherwise they are read from services.json on first use.
    void Configure(AdSettings settings);
    const AdSettings& settings();

    // Starts with the app key from the settings; false (and one error line) without one.
    bool Init(int kinds, bool consent);
    bool Init(std::string_view appKey, int kinds, bool consent);
    bool isInitialised() const { return initialised_; }
    bool isKindEnabled(AdKind k) const { return initialised_ && (kinds_ & AdKindFlag(k)); }

    void SetConsent(bool consent) { consent_ = consent; }
    bool consent() const { return consent_; }
    // The test mode is on only when the settings switch it on and the game does not ask
    // for it to be off.
    void SetTestMode(bool on) { testRequested_ = on; }
    bool isTestMode() { return testRequested_ && settings().testing; }
    // The provider asks for no location permission on a desktop; kept for the game's call.
    void ShouldTrackNetworkState(bool) {}

    bool IsBannerLoaded(BannerPosition p) const;
    bool IsBannerShown(BannerPosition p) const;
    void ShowBanner(BannerPosition p);
    void HideBanner(BannerPosition p);

    bool CanShowInterstitial(std::string_view placement);
    void ShowInterstitial(std::string_view placement);
    bool CanShowRewardedVideo(std::string_view placement);
    void ShowRewardedVideo(std::string_view placement);

    // The placeholder's buttons: the close button and a tap on the advert itself.
    void CloseShowing();
    void ClickShowing();
    // A tap on a banner that is on screen.
    void ClickBanner(BannerPosition p);
    // Holds the countdown of the advert on screen (the viewer is asked whether to close).
    void SetShowingPaused(bool paused);
    bool isShowingPaused() const { return showing_ && showing_->paused; }
    bool isShowing() const { return showing_.has_value(); }
    std::optional<AdInfo> showingAd() const;
    float showingRemaining() const;

    // What draws the adverts: the placeholder view unless replaced. Not owned; null shows
    // nothing at all.
    void SetPresenter(AdPresenter* p) { presenter_ = p; }
    AdPresenter* presenter() const { return presenter_; }
    AdPlaceholderView& placeholder() { return placeholder_; }

    Event<const AdInfo&> loaded;
    Event<const AdInfo&, const AdError&> failedToLoad;
    Event<const AdInfo&> shown;
    Event<const AdInfo&, const AdError&> showFailed;
    Event<const AdInfo&> clicked;
    Event<const AdInfo&, bool /*finished*/> closed;
    Event<const AdInfo&> expired;
    Event<double /*amount*/, const std::string& /*name*/> rewardedVideoFinished;

    void BeginFrame() override;

private:
    // One loadable slot: the rewarded video, the interstitial, each banner.
    struct Slot {
        AdInfo info;
        bool loading = false;
        bool loaded = false;
        bool visible = false;  // banners only
        double loadedAt = 0;
        int generation = 0;    // drops load results overtaken by a new start
    };
    struct Showing {
        AdInfo info;
        float duration = 0;
        float elapsed = 0;
        bool closeEarly = false;
        bool paused = false;
    };

    Slot& SlotFor(AdKind k);
    Slot& BannerSlot(BannerPosition p) { return p == BannerPosition::Top ? top_ : bottom_; }
    const Slot& BannerSlot(BannerPosition p) const {
        return p == BannerPosition::Top ? top_ : bottom_;
    }
    BannerPosition PositionOf(const Slot& s) const {
        return &s == &top_ ? BannerPosition::Top : BannerPosition::Bottom;
    }
    void Load(Slot& s, float delay);
    void FinishLoad(Slot& s, int generation);
    bool CanShow(AdKind k, std::string_view placement);
    void Show(AdKind k, std::string_view placement);
    void Fail(const AdInfo& ad, AdErrorCode code, std::string message);
    void Tick(float dt);
    void Log(std::string_view text) const;

    MainThreadQueue queue_;
    std::optional<AdSettings> settings_;
    bool initialised_ = false;
    int kinds_ = 0;
    bool consent_ = false;
    bool testRequested_ = true;
    Slot rewarded_{{AdKind::RewardedVideo, ""}};
    Slot interstitial_{{AdKind::Interstitial, ""}};
    Slot top_{{AdKind::Banner, "top"}};
    Slot bottom_{{AdKind::Banner, "bottom"}};
    std::optional<Showing> showing_;
    AdPlaceholderView placeholder_;
    AdPresenter* presenter_ = &placeholder_;
};
