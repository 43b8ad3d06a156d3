#pragma once

// Runs the advert provider's placeholder screens on their own, without an advertising
// account: the full-screen advert counts down like a real one, its close button closes it
// and the same advert comes back a moment later; a banner stays up. Both go when the
// preview's object does. The preview scenes use it.

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "platform/ads/AdTypes.h"

class AdPlaceholderView;

class AdPreview final : public Behaviour {
public:
    bool fullScreen = true;
    std::optional<BannerPosition> banner;
    AdKind kind = AdKind::RewardedVideo;
    float seconds = 15.f;       // the countdown, unscaled
    float reopenSeconds = 1.5f;  // after a close
    bool testing = false;        // the "Test Ad" badge

    AdPreview();
    ~AdPreview() override;

    AdPlaceholderView& view() { return *view_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Open();
    void Close();

    std::unique_ptr<AdPlaceholderView> view_;
    bool open_ = false;
    bool paused_ = false;
    float remaining_ = 0;
    float reopenAt_ = 0;
};
