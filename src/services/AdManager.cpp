#include "services/AdManager.h"

#include "platform/ads/AdProvider.h"

void AdManager::Awake() { Instance = Ref<AdManager>(this); }

void AdManager::OnDestroy() {
    if (Instance.get().get() == this) Instance = Ref<AdManager>();
}

void AdManager::ShowInterstitial(std::string_view placement) {
    if (AdFree) return;
    AdProvider& ads = AdProvider::Instance();
    if (ads.CanShowInterstitial(placement)) ads.ShowInterstitial(placement);
}
