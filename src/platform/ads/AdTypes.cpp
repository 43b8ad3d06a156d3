/*
 * Gives each advert kind the word used in settings lists and logs.
 */
#include "platform/ads/AdTypes.h"

const char* AdKindName(AdKind k) {
    switch (k) {
        case AdKind::RewardedVideo: return "rewarded";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Banner: return "banner";
    }
    return "advert";
}
