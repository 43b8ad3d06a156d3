#pragma once

// The advert provider started with a test key and short timings, every callback written to
// a journal ("shown rewarded RV_Cash", "reward 200 Cash", "closed early …"), adverts left
// open until a test closes them.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ServicesFixture.h"
#include "platform/ads/AdProvider.h"

class AdsFixture : public ServicesFixture {
protected:
    AdProvider& ads = AdProvider::Instance();
    AdSettings cfg;
    std::vector<std::string> journal;
    int rewards = 0;

    void SetUp() override {
        cfg.appKey = "0123456789abcdef0123456789abcdef0123456789abcdef";
        cfg.loadSeconds = 0.5f;
        cfg.rewardedSeconds = 3;
        cfg.interstitialSeconds = 2;
        cfg.closeEarlySeconds = 1;
        cfg.rewardAmount = 200;
        cfg.rewardName = "Cash";
        Application::SetHeadless(false);  // nobody closes adverts unless a test says so
        ads.loaded.Add([this](const AdInfo& a) { Note("loaded", a); });
        ads.failedToLoad.Add([this](const AdInfo& a, const AdError& e) {
            Note("failedToLoad", a, static_cast<int>(e.code));
        });
        ads.shown.Add([this](const AdInfo& a) { Note("shown", a); });
        ads.showFailed.Add([this](const AdInfo& a, const AdError& e) {
            Note("showFailed", a, static_cast<int>(e.code));
        });
        ads.clicked.Add([this](const AdInfo& a) { Note("clicked", a); });
        ads.closed.Add([this](const AdInfo& a, bool finished) {
            Note(finished ? "closed finished" : "closed early", a);
        });
        ads.expired.Add([this](const AdInfo& a) { Note("expired", a); });
        ads.rewardedVideoFinished.Add([this](double amount, const std::string& name) {
            ++rewards;
            journal.push_back("reward " + std::to_string(static_cast<int>(amount)) + " " + name);
        });
    }
    void Note(const char* what, const AdInfo& a, int code = 0) {
        journal.push_back(std::string(what) + " " + AdKindName(a.kind) +
                          (a.placement.empty() ? "" : " " + a.placement) +
                          (code ? " #" + std::to_string(code) : ""));
    }
    void Start(int kinds = kAllAdKinds) {
        ads.Configure(cfg);
        ASSERT_TRUE(ads.Init(kinds, true));
        Step(40);  // past the load time
        journal.clear();
    }
    bool Has(const std::string& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }
};
