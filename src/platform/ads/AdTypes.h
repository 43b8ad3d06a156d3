#pragma once

// The words the advert provider and its listeners share: kinds, banner positions, what an
// event is about and why something failed.

#include <string>

// Kinds combine as flags when the provider is started.
enum class AdKind { RewardedVideo = 1, Interstitial = 2, Banner = 4 };
constexpr int kAllAdKinds = 7;
constexpr int AdKindFlag(AdKind k) { return static_cast<int>(k); }
const char* AdKindName(AdKind k);  // "rewarded", "interstitial", "banner"

enum class BannerPosition { Top, Bottom };

enum class AdErrorCode {
    None = 0,
    NotInitialised = 1,  // no start yet, or no app key
    KindNotEnabled = 2,  // the provider was started without this kind
    NoFill = 3,          // nothing to show for this kind or placement
    NotReady = 4,        // not loaded (yet)
    ShowFailed = 5,
    AlreadyShowing = 6,
};

struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;
};

// What an event is about. Banners use the placement "top" or "bottom".
struct AdInfo {
    AdKind kind = AdKind::RewardedVideo;
    std::string placement;
};
