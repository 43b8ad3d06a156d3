/*
 * Builds the advert settings from the "ads" section and matches adverts against the name lists in
 * them.
 */
#include "platform/ads/AdSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/analytics/ServiceSettings.h"

AdSettings AdSettings::FromServiceSettings() {
    const auto& s = ServiceSettings::Section("ads");
    AdSettings a;
    // Advert timings: from nothing to a day.
    const auto number = [&s](const char* key, float fallback) {
        // The limits are 0 and 86400 seconds.
        return static_cast<float>(ServiceSettings::GetNumber(s, key, fallback, 0, 86400));
    };
    a.appKey = ServiceSettings::GetString(s, "appKey", "");
    a.testing = ServiceSettings::GetBool(s, "testing", false);
    a.fill = ServiceSettings::GetBool(s, "fill", true);
    a.noFill = ServiceSettings::GetStrings(s, "noFill");
    a.failToShow = ServiceSettings::GetStrings(s, "failToShow");
    a.closeEarly = ServiceSettings::GetStrings(s, "closeEarly");
    // The fallback is the member's own default from the struct, so a default is changed there and
    // not here.
    a.loadSeconds = number("loadSeconds", a.loadSeconds);
    a.retrySeconds = number("retrySeconds", a.retrySeconds);
    a.expireSeconds = number("expireSeconds", a.expireSeconds);
    a.rewardedSeconds = number("rewardedSeconds", a.rewardedSeconds);
    a.interstitialSeconds = number("interstitialSeconds", a.interstitialSeconds);
    a.closeEarlySeconds = number("closeEarlySeconds", a.closeEarlySeconds);
    a.autoClose = ServiceSettings::GetBool(s, "autoClose", false);
    a.rewardAmount = ServiceSettings::GetNumber(s, "rewardAmount", a.rewardAmount, 0, 1e9);
    a.rewardName = ServiceSettings::GetString(s, "rewardName", a.rewardName);
    return a;
}

// An empty list names nothing. For a rewarded video at "RV_Cash", any one of "*", "rewarded" or
// "RV_Cash" is enough.
bool AdSettings::Names(const std::vector<std::string>& list, const AdInfo& ad) {
    return std::any_of(list.begin(), list.end(), [&ad](const std::string& n) {
        // The empty-placement test keeps an empty entry in the list from matching a slot that has
        // no placement.
        return n == "*" || n == AdKindName(ad.kind) || (!ad.placement.empty() && n == ad.placement);
    });
}
