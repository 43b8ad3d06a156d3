#pragma once

// How the advert provider behaves on a desktop, from the "ads" section of services.json.
// Fill, failures and early closes are settings, so every path can be driven. The lists
// name placements ("RV_Cash", "top"), kinds ("rewarded", "interstitial", "banner") or "*".

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdTypes.h"

struct AdSettings {
    std::string appKey;                  // the account's key; no key, no adverts
    bool testing = false;                // the only way to switch the test mode on
    bool fill = true;                    // false: no advert ever loads
    std::vector<std::string> noFill;     // never load / never fill these
    std::vector<std::string> failToShow; // loaded, but showing fails
    std::vector<std::string> closeEarly; // the viewer closes these before the end
    float loadSeconds = 1.0f;            // unscaled seconds from request to loaded
    float retrySeconds = 30.0f;          // after a failed load
    float expireSeconds = 0;             // a loaded advert expires after this; 0 never
    float rewardedSeconds = 15.0f;       // countdown of a rewarded video
    float interstitialSeconds = 5.0f;
    float closeEarlySeconds = 2.0f;
    bool autoClose = false;              // close at the end of the countdown (headless: always)
    double rewardAmount = 1;
    std::string rewardName = "Reward";

    static AdSettings FromServiceSettings();

    // Whether `list` names this advert.
    static bool Names(const std::vector<std::string>& list, const AdInfo& ad);
};
