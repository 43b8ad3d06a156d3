#include "services/AdManager.h"

#include "platform/ads/AdProvider.h"

void AdManager::ShowInterstitial(std::string_view placement) {
    if (AdFree) return;
    AdProvider& ads = AdProvider::Instance();
    if (ads.CanShowInterstitial(placement)) ads.ShowInterstitial(placement);
}
