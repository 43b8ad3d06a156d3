#include "services/CouldMessaging.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/analytics/CloudMessagingService.h"
#include "platform/notifications/LocalNotifications.h"

struct CouldMessaging::Inbox {
    std::mutex lock;
    std::vector<LocalNotification> pending;  // fire times are set when sent

    void Add(const CloudMessage& message) {
        LocalNotification n = NotificationFor(message);
        const std::lock_guard guard(lock);
        pending.push_back(std::move(n));
    }
};

NotificationChannel CouldMessaging::Channel() {
    NotificationChannel c;
    c.id = kChannelId;
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = 4;  // high
    // No do-not-disturb bypass, badge, lights or vibration; no pattern; visibility 0.
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.vibrationPattern.clear();
    c.lockScreenVisibility = 0;
    return c;
}

LocalNotification CouldMessaging::NotificationFor(const CloudMessage& message) {
    LocalNotification n;
    n.title = message.from;
    n.text = message.notificationBody.empty() ? message.from : message.notificationBody;
    return n;
}

void CouldMessaging::OnTokenReceived(const std::string& /*token*/) {}

void CouldMessaging::OnMessageReceived(const CloudMessage& message) {
    if (inbox_) inbox_->Add(message);
}

void CouldMessaging::Start() {
    inbox_ = std::make_shared<Inbox>();
    CloudMessagingService& messaging = CloudMessagingService::Instance();
    // The handlers hold the inbox, never this component.
    tokenHandler_ = messaging.TokenReceived.Add([](const std::string&) {});
    messageHandler_ = messaging.MessageReceived.Add(
        [inbox = inbox_](const CloudMessage& message) { inbox->Add(message); });
    LocalNotifications::Instance().RegisterNotificationChannel(Channel());
}

void CouldMessaging::Update() { SendPending(); }

void CouldMessaging::SendPending() {
    if (!inbox_) return;
    std::vector<LocalNotification> due;
    {
        const std::lock_guard guard(inbox_->lock);
        if (inbox_->pending.empty()) return;
        due.swap(inbox_->pending);
    }
    // Each message gets its own notification; earlier ones, shown or waiting, stay.
    LocalNotifications& notes = LocalNotifications::Instance();
    const auto fireIn = std::chrono::duration_cast<LocalNotifications::Clock::duration>(
        std::chrono::duration<float>(kFireDelaySeconds));
    for (LocalNotification& n : due) {
        n.fireTime = notes.Now() + fireIn;
        notes.SendNotification(n, kChannelId);
    }
}

void CouldMessaging::OnDestroy() {
    // The engine ends its services after every object, so the service is still there when
    // it has been made at all.
    if (auto* messaging = Engine::Get().FindService<CloudMessagingService>()) {
        messaging->TokenReceived.Remove(tokenHandler_);
        messaging->MessageReceived.Remove(messageHandler_);
    }
    tokenHandler_ = messageHandler_ = 0;
}
