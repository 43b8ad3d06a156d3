/*
 * Loads adverts in the background, shows one full-screen advert at a time and reports each step
 * through events. Init queues a load for each enabled slot, and FinishLoad marks the slot loaded
 * or queues a retry. Show spends a loaded slot and fills showing_, Tick counts it down, and
 * CloseShowing empties showing_ and queues the next load. Show, close and click events are posted
 * to queue_, so a listener runs from BeginFrame and not inside the call that caused the event.
 */
#include "platform/ads/AdProvider.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

// The placeholder's callbacks capture this, so the provider must stay at one address for as long
// as the view can call them.
AdProvider::AdProvider()
    : EngineSystem(-45),
      placeholder_({[this] { CloseShowing(); }, [this] { ClickShowing(); },
                    [this](BannerPosition p) { ClickBanner(p); },
                    [this](bool paused) { SetShowingPaused(paused); }}) {}

AdProvider& AdProvider::Instance() { return Engine::Get().Service<AdProvider>(); }

void AdProvider::Configure(AdSettings settings) { settings_ = std::move(settings); }

// The reference points into settings_. Configure assigns over the same object once it is filled,
// so a caller holding the reference across an event may read new values afterwards.
const AdSettings& AdProvider::settings() {
    if (!settings_) settings_ = AdSettings::FromServiceSettings();
    return *settings_;
}

bool AdProvider::Init(int kinds, bool consent) { return Init(settings().appKey, kinds, consent); }

// Consent is stored even when the key is missing, but the start flags and slots are then left as
// they were. Bits outside the known kinds are masked off: 15 & 7 gives 7.
bool AdProvider::Init(std::string_view appKey, int kinds, bool consent) {
    consent_ = consent;
    if (appKey.empty()) {
        Debug::LogError("ads: no app key in the settings (\"ads\": {\"appKey\": …}); adverts stay off");
        return false;
    }
    // Set before the loop below, because isKindEnabled reads both this flag and kinds_.
    initialised_ = true;
    kinds_ = kinds & kAllAdKinds;
    // Never the whole key in the log.
    Log(Debug::Concat("ads: started with key ", appKey.substr(0, 4), "…, kinds ", kinds_,
                      consent ? ", consent given" : ", no consent",
                      isTestMode() ? ", test mode" : ""));
    // A restart may overtake loads still in the queue. Clearing loading lets Load accept the slot
    // again, and the new generation makes the old callback return: one posted with 1 finds 2 and
    // does nothing. visible is kept, so a banner already asked for appears when its new load
    // finishes.
    for (Slot* s : {&rewarded_, &interstitial_, &top_, &bottom_}) {
        s->loaded = s->loading = false;
        ++s->generation;
        if (isKindEnabled(s->info.kind)) Load(*s, settings().loadSeconds);
    }
    return true;
}

// Full-screen kinds only. A banner kind would fall through to the interstitial slot, so banners go
// through BannerSlot by position.
AdProvider::Slot& AdProvider::SlotFor(AdKind k) {
    return k == AdKind::RewardedVideo ? rewarded_ : interstitial_;
}

// One pending load per slot; a second request while one waits is dropped. The slot is captured by
// reference, which works because the slots are members of the provider.
void AdProvider::Load(Slot& s, float delay) {
    if (s.loading) return;
    s.loading = true;
    const int generation = s.generation;
    queue_.Post([this, &s, generation] { FinishLoad(s, generation); }, delay);
}

// Runs from queue_, so it may invoke events directly. loading is cleared first, otherwise the
// retry's Load would return at once.
void AdProvider::FinishLoad(Slot& s, int generation) {
    if (generation != s.generation) return;
    s.loading = false;
    const AdSettings& cfg = settings();
    // The full-screen slots carry an empty placement, so only their kind or "*" can stop a load
    // here. Placement names are tested later, in CanShow and Show.
    if (!cfg.fill || AdSettings::Names(cfg.noFill, s.info)) {
        failedToLoad.Invoke(s.info, {AdErrorCode::NoFill, "no fill"});
        Load(s, cfg.retrySeconds);
        return;
    }
    s.loaded = true;
    s.loadedAt = Time::unscaledTime();
    loaded.Invoke(s.info);
    // The banner was asked for before this load finished, or its previous load expired while it
    // was wanted.
    if (s.visible) {
        if (presenter_) presenter_->ShowBanner(PositionOf(s), isTestMode());
        shown.Invoke(s.info);
    }
}

bool AdProvider::IsBannerLoaded(BannerPosition p) const { return BannerSlot(p).loaded; }
bool AdProvider::IsBannerShown(BannerPosition p) const {
    return BannerSlot(p).loaded && BannerSlot(p).visible;
}

// visible records that the banner is wanted, not that it is on screen; IsBannerShown needs loaded
// as well. Asking again while it is set does nothing and sends no second shown event.
void AdProvider::ShowBanner(BannerPosition p) {
    Slot& s = BannerSlot(p);
    if (!isKindEnabled(AdKind::Banner)) {
        Fail(s.info, initialised_ ? AdErrorCode::KindNotEnabled : AdErrorCode::NotInitialised,
             "banners are not enabled");
        return;
    }
    if (s.visible) return;
    s.visible = true;  // a banner asked for before it loads appears once it has
    if (!s.loaded) return;
    if (presenter_) presenter_->ShowBanner(p, isTestMode());
    const AdInfo info = s.info;
    queue_.Post([this, info] { shown.Invoke(info); });
}

// Also cancels a request still waiting for its load, since FinishLoad shows only visible slots.
// loaded is kept, so the next ShowBanner can draw at once.
void AdProvider::HideBanner(BannerPosition p) {
    Slot& s = BannerSlot(p);
    if (!s.visible) return;
    s.visible = false;
    if (presenter_) presenter_->HideBanner(p);
}

bool AdProvider::CanShowInterstitial(std::string_view placement) {
    return CanShow(AdKind::Interstitial, placement);
}
void AdProvider::ShowInterstitial(std::string_view placement) {
    Show(AdKind::Interstitial, placement);
}
bool AdProvider::CanShowRewardedVideo(std::string_view placement) {
    return CanShow(AdKind::RewardedVideo, placement);
}
void AdProvider::ShowRewardedVideo(std::string_view placement) {
    Show(AdKind::RewardedVideo, placement);
}

// Makes the same checks as Show except for failToShow, so a true answer can still end in
// ShowFailed.
bool AdProvider::CanShow(AdKind k, std::string_view placement) {
    const AdInfo ad{k, std::string(placement)};
    return isKindEnabled(k) && !showing_ && SlotFor(k).loaded &&
           !AdSettings::Names(settings().noFill, ad);
}

// The order of the checks picks the error code. Before a start isKindEnabled is false too, so
// initialised_ is tested first to report NotInitialised and not KindNotEnabled.
void AdProvider::Show(AdKind k, std::string_view placement) {
    const AdInfo ad{k, std::string(placement)};
    const AdSettings& cfg = settings();
    if (!initialised_) return Fail(ad, AdErrorCode::NotInitialised, "not started");
    if (!isKindEnabled(k)) return Fail(ad, AdErrorCode::KindNotEnabled, "kind not enabled");
    if (showing_) return Fail(ad, AdErrorCode::AlreadyShowing, "another advert is showing");
    Slot& s = SlotFor(k);
    if (!s.loaded) return Fail(ad, AdErrorCode::NotReady, "not loaded");
    if (AdSettings::Names(cfg.noFill, ad)) return Fail(ad, AdErrorCode::NoFill, "no fill");
    // The load is spent from here on, even if showing fails, so the failure path queues a new one
    // itself. On success CloseShowing does that.
    s.loaded = false;
    if (AdSettings::Names(cfg.failToShow, ad)) {
        Load(s, cfg.loadSeconds);
        return Fail(ad, AdErrorCode::ShowFailed, "the advert could not be shown");
    }
    const float seconds = k == AdKind::RewardedVideo ? cfg.rewardedSeconds : cfg.interstitialSeconds;
    showing_ = Showing{ad, seconds, 0, AdSettings::Names(cfg.closeEarly, ad)};
    if (presenter_) presenter_->ShowFullScreen(ad, seconds, isTestMode());
    queue_.Post([this, ad] { shown.Invoke(ad); });
    Log(Debug::Concat("ads: showing ", AdKindName(k), " \"", placement, "\""));
}

// The message is logged before it is moved into the error.
void AdProvider::Fail(const AdInfo& ad, AdErrorCode code, std::string message) {
    Log(Debug::Concat("ads: cannot show ", AdKindName(ad.kind), " \"", ad.placement, "\": ", message));
    const AdError error{code, std::move(message)};
    queue_.Post([this, ad, error] { showFailed.Invoke(ad, error); });
}

// Ends the advert for the close button and for Tick alike. showing_ is copied and then emptied
// before the presenter is told, so a repeated close finds nothing and cannot pay twice. Only a
// full countdown counts as finished: 15 of 15 seconds does, 14.9 does not.
void AdProvider::CloseShowing() {
    if (!showing_) return;
    const Showing s = *showing_;
    showing_.reset();
    if (presenter_) presenter_->HideFullScreen();
    const bool finished = s.elapsed >= s.duration;
    const AdSettings& cfg = settings();
    Load(SlotFor(s.info.kind), cfg.loadSeconds);  // the next one
    // Amount and name are copied now, so a Configure before delivery cannot change a reward
    // already earned. The reward event goes out before closed.
    const double amount = cfg.rewardAmount;
    const std::string name = cfg.rewardName;
    queue_.Post([this, s, finished, amount, name] {
        if (finished && s.info.kind == AdKind::RewardedVideo) rewardedVideoFinished.Invoke(amount, name);
        closed.Invoke(s.info, finished);
    });
}

void AdProvider::ClickShowing() {
    if (!showing_) return;
    // Copied because the advert may be closed before the queued event runs.
    const AdInfo ad = showing_->info;
    queue_.Post([this, ad] { clicked.Invoke(ad); });
}

void AdProvider::ClickBanner(BannerPosition p) {
    if (!IsBannerShown(p)) return;
    const AdInfo ad = BannerSlot(p).info;
    queue_.Post([this, ad] { clicked.Invoke(ad); });
}

void AdProvider::SetShowingPaused(bool paused) {
    if (showing_) showing_->paused = paused;
}

std::optional<AdInfo> AdProvider::showingAd() const {
    if (!showing_) return std::nullopt;
    return showing_->info;
}

// A frame usually overshoots the end, so the result is clamped: 15.02 elapsed of 15 gives 0, not
// -0.02.
float AdProvider::showingRemaining() const {
    return showing_ ? std::max(0.f, showing_->duration - showing_->elapsed) : 0.f;
}

// The queue runs before the countdown, so events posted by Tick wait for a later frame.
void AdProvider::BeginFrame() {
    queue_.Run();
    Tick(Time::unscaledDeltaTime());
}

void AdProvider::Tick(float dt) {
    const AdSettings& cfg = settings();
    // Zero switches expiry off. A full-screen advert on screen cannot expire, because Show has
    // already cleared loaded on its slot.
    if (cfg.expireSeconds > 0) {
        for (Slot* s : {&rewarded_, &interstitial_, &top_, &bottom_}) {
            if (!s->loaded || Time::unscaledTime() - s->loadedAt < cfg.expireSeconds) continue;
            s->loaded = false;
            // visible stays set, so FinishLoad puts the banner back once the replacement has
            // loaded.
            if (s->visible && presenter_) presenter_->HideBanner(PositionOf(*s));
            const AdInfo info = s->info;
            queue_.Post([this, info] { expired.Invoke(info); });
            Load(*s, cfg.loadSeconds);
        }
    }
    if (!showing_) return;
    // Adverts run on real time: the game is usually paused beneath them.
    if (!showing_->paused) showing_->elapsed += dt;
    if (presenter_) presenter_->SetRemaining(showingRemaining());
    // A viewer who closes early does so before the end, however short the advert.
    const float earlyAt = std::min(cfg.closeEarlySeconds, showing_->duration * 0.5f);
    const bool ended = showing_->elapsed >= showing_->duration;
    // With closeEarlySeconds at 2, a 15-second advert may close early from 2 seconds and a
    // 3-second one from 1.5. Without autoClose or a headless run, an ended advert stays at 0 until
    // CloseShowing is called from elsewhere.
    if ((showing_->closeEarly && showing_->elapsed >= earlyAt) ||
        (ended && (cfg.autoClose || Application::isHeadless()))) {
        CloseShowing();
    }
}

void AdProvider::Log(std::string_view text) const { Debug::Log(text); }
