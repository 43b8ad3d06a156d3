#pragma once

// The local-notification stand-in: channels, notifications scheduled for a wall-clock time,
// their status and cancelling. A notification becomes due in the first frame at or after
// its fire time; it is then shown through the desktop's notifier when there is one (never
// in headless runs) and, always, written as a JSON line to "notifications.log" in the data
// folder, as is every scheduling and cancelling. One per engine context.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none .. 4 high
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long> vibrationPattern;
    int lockScreenVisibility = 0;
};

struct LocalNotification {
    using Clock = std::chrono::system_clock;
    std::string title;
    std::string text;
    Clock::time_point fireTime{};  // the epoch: at once
    std::string smallIcon;
    std::string largeIcon;
};

enum class NotificationStatus { Unavailable = 0, Scheduled = 1, Delivered = 2, Unknown = 3 };

class LocalNotifications final : public EngineSystem {
public:
    using Clock = std::chrono::system_clock;
    using Notifier = std::function<void(const LocalNotification&, const NotificationChannel&)>;

    LocalNotifications() : EngineSystem(-40) {}

    static LocalNotifications& Instance();

    // Registering an id again replaces that channel.
    void RegisterNotificationChannel(const NotificationChannel& channel);
    // Schedules on a registered channel and returns its id (from 1); -1 and one error line
    // for an unknown channel.
    int SendNotification(const LocalNotification& n, std::string_view channelId);
    NotificationStatus CheckScheduledNotificationStatus(int id) const;
    void CancelNotification(int id);
    // Every scheduled and every shown notification of the game.
    void CancelAllNotifications();

    // Tests move time themselves and record what would be shown.
    void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
    void SetDesktopNotifier(Notifier notifier) { notifier_ = std::move(notifier); }

    // Hands title and text to the desktop's "notify-send" as separate arguments, started
    // directly (no shell) and not waited for; false when there is none.
    static bool ShowOnDesktop(std::string_view title, std::string_view text, int importance);

    std::filesystem::path logPath() const;

    // The clock fire times are read against: the wall clock, or the one a test set.
    Clock::time_point Now() const { return now_ ? now_() : Clock::now(); }

    void BeginFrame() override;

private:
    struct Entry {
        LocalNotification n;
        std::string channel;
        NotificationStatus status = NotificationStatus::Scheduled;
    };
    void Write(std::string_view event, int id, const Entry* e) const;

    std::map<std::string, NotificationChannel, std::less<>> channels_;
    std::map<int, Entry> notifications_;
    int nextId_ = 0;
    std::function<Clock::time_point()> now_;
    Notifier notifier_;
};
