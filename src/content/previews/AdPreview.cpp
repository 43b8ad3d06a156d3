/*
 * Drives the placeholder advert view through a loop of open, count down, close and reopen. Start
 * raises the banner and the first advert, Update runs either the countdown or the wait for the
 * next opening, and the view's callbacks feed closing and pausing back in. Both run on unscaled
 * time. A countdown at zero closes nothing here; Close comes from the view's action.
 */
#include "content/previews/AdPreview.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Time.h"
#include "platform/ads/AdPlaceholderView.h"

AdPreview::AdPreview()
    : view_(std::make_unique<AdPlaceholderView>(AdPlaceholderView::Actions{
          [this] { Close(); }, [] { Debug::Log("advert preview: the advert was tapped"); },
          [](BannerPosition) { Debug::Log("advert preview: the banner was tapped"); },
          [this](bool paused) { paused_ = paused; }})) {}

AdPreview::~AdPreview() = default;

void AdPreview::Start() {
    if (banner) view_->ShowBanner(*banner, testing);
    if (fullScreen) Open();
}

void AdPreview::Open() {
    open_ = true;
    remaining_ = seconds;
    view_->ShowFullScreen({kind, kind == AdKind::RewardedVideo ? "RV_Cash" : "mp_menu"}, seconds,
                          testing);
}

void AdPreview::Close() {
    if (!open_) return;
    open_ = false;
    // Cleared with the advert, so a pause left on cannot freeze the next countdown.
    paused_ = false;
    view_->HideFullScreen();
    reopenAt_ = static_cast<float>(Time::unscaledTime()) + reopenSeconds;
}

void AdPreview::Update() {
    if (!fullScreen) return;
    if (!open_) {
        if (Time::unscaledTime() >= reopenAt_) Open();
        return;
    }
    if (paused_) return;
    remaining_ = std::max(0.f, remaining_ - Time::unscaledDeltaTime());
    view_->SetRemaining(remaining_);
}

void AdPreview::OnDestroy() {
    view_->HideFullScreen();
    if (banner) view_->HideBanner(*banner);
}
