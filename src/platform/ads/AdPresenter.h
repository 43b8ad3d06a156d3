#pragma once

// What puts the advert provider's placeholders on screen. The provider drives it; the
// placeholder view built from the UI widgets is the one the game uses, tests may give
// their own or none.

#include "platform/ads/AdTypes.h"

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A full-screen advert opens with `seconds` to run.
    virtual void ShowFullScreen(const AdInfo& ad, float seconds, bool testing) = 0;
    // Each frame while it runs: the seconds left (0 when it has run to the end).
    virtual void SetRemaining(float seconds) = 0;
    virtual void HideFullScreen() = 0;
    virtual void ShowBanner(BannerPosition position, bool testing) = 0;
    virtual void HideBanner(BannerPosition position) = 0;
};
