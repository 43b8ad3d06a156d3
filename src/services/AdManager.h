#pragma once

// The game's side of the advert provider: which placements it asks for and whether the
// player has bought the game ad-free.

#include <string>
#include <string_view>

#include "engine/core/Singleton.h"

class AdManager final : public Singleton<AdManager> {
public:
    static inline const std::string Restart = "INT_After_Dying";  // after-death interstitial

    bool testing = false;  // the provider's test mode
    bool AdFree = false;   // no banners, no interstitials (rewarded videos still play)

    // Shows an interstitial of that placement when not ad-free and one is ready; otherwise
    // nothing happens.
    void ShowInterstitial(std::string_view placement);
};
