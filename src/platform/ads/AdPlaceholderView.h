#pragma once

// The advert provider's screens on a desktop, built from the UI widgets on a canvas of its
// own above everything else (kept across scene loads, rebuilt if something destroyed it):
// a full-screen advert for a made-up racing game with an "Ad" badge, a countdown ring in the
// corner that turns into a close button, a "Reward in N s" line and a progress bar for
// rewarded videos; and a banner strip at the top or bottom edge.
//
// Closing: an interstitial's close button works once its countdown has run out. A rewarded
// video's works at any time, but before the end it first holds the countdown and asks
// ("Close the video? You will lose your reward."): closing then pays nothing, resuming goes
// on where it stopped. A tap on the advert or its install button is a click. The view only
// reports these; the provider decides.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "platform/ads/AdPresenter.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

class AdPlaceholderView final : public AdPresenter {
public:
    static constexpr int kSortingOrder = 30000;  // above every HUD and menu

    struct Actions {
        std::function<void()> close;
        std::function<void()> click;
        std::function<void(BannerPosition)> bannerClick;
        std::function<void(bool)> pause;  // the countdown holds while the viewer is asked
    };

    explicit AdPlaceholderView(Actions actions) : actions_(std::move(actions)) {}

    void ShowFullScreen(const AdInfo& ad, float seconds, bool testing) override;
    void SetRemaining(float seconds) override;
    void HideFullScreen() override;
    void ShowBanner(BannerPosition position, bool testing) override;
    void HideBanner(BannerPosition position) override;

    // What is on screen, for tests and the preview scenes.
    bool isFullScreenShown() const;
    bool isBannerShown(BannerPosition position) const;
    bool canClose() const;
    std::string countdownText() const;
    std::string rewardText() const;  // empty for interstitials
    bool isAskingToClose() const;
    // Where to tap (null before the first show).
    RectTransform* closeButton() const;
    RectTransform* installButton() const;
    // The question's buttons (null before the first show).
    RectTransform* confirmCloseButton() const;
    RectTransform* resumeButton() const;
    RectTransform* banner(BannerPosition position) const;

private:
    struct FullScreen {
        Ref<GameObject> root;
        Ref<Text> badge;
        Ref<Button> close;
        Ref<Image> ring;
        Ref<Text> seconds;
        Ref<GameObject> cross;
        Ref<GameObject> rewardPill;
        Ref<Text> rewardLine;
        Ref<GameObject> progress;
        Ref<Image> progressFill;
        Ref<Button> install;
        Ref<GameObject> ask;
        Ref<Button> confirmClose;
        Ref<Button> resume;
    };
    struct Banner {
        Ref<GameObject> root;
        Ref<Text> badge;
    };

    GameObject* Canvas();
    FullScreen& Full();
    Banner& BannerAt(BannerPosition position);
    void BuildFullScreen(GameObject* canvas);
    void BuildBanner(GameObject* canvas, BannerPosition position);
    void BuildQuestion(GameObject* root);
    void ShowCountdown();
    void OnCloseTapped();
    void Ask(bool asking);

    Actions actions_;
    Ref<GameObject> canvas_;
    FullScreen full_;
    Banner top_;
    Banner bottom_;
    AdKind kind_ = AdKind::Interstitial;
    float duration_ = 0;
    float remaining_ = 0;
};
