/*
 * Keeps channels and notifications in memory and delivers each notification once its time has
 * come. SendNotification accepts only a channel that was registered before and files an entry
 * under a fresh id; BeginFrame then compares fire times with Now() and moves due entries from
 * Scheduled to Delivered. Delivery goes to the notifier that was set, or else to the desktop
 * unless the run is headless. Cancelling removes the entry, so its id reads as Unknown afterwards.
 */
#include "platform/notifications/LocalNotifications.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/JsonFile.h"

namespace {
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry traditionally means the current directory; it is passed over, so the
        // working directory is not searched on its account.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    // An empty string tells the caller that no directory had the program.
    return {};
}

std::string TimeText(std::chrono::system_clock::time_point t) {
    // Whole milliseconds since the epoch as decimal text: 1.5 s after it gives "1500".
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              t.time_since_epoch()).count());
}
}  // namespace

LocalNotifications& LocalNotifications::Instance() {
    return Engine::Get().Service<LocalNotifications>();
}

std::filesystem::path LocalNotifications::logPath() const {
    return Application::persistentDataPath() / "notifications.log";
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Debug::LogError("notifications: a channel needs an id");
        return;
    }
    channels_[channel.id] = channel;
    JsonFile::AppendLine(logPath(), {{"time", JsonFile::TimeStamp()},
                                     {"event", "channel"},
                                     {"channel", channel.id},
                                     {"name", channel.name},
                                     {"description", channel.description},
                                     {"importance", channel.importance}});
}

int LocalNotifications::SendNotification(const LocalNotification& n, std::string_view channelId) {
    if (!channels_.contains(channelId)) {
        Debug::LogErrorF("notifications: no channel \"", channelId, "\" is registered; not sent");
        return -1;
    }
    // Counting up before use makes the first id 1, which leaves 0 free to mean "no id" in Write.
    // Ids of cancelled notifications are not handed out again.
    const int id = ++nextId_;
    auto& e = notifications_[id] = Entry{n, std::string(channelId)};
    Write("scheduled", id, &e);
    return id;
}

NotificationStatus LocalNotifications::CheckScheduledNotificationStatus(int id) const {
    const auto it = notifications_.find(id);
    return it == notifications_.end() ? NotificationStatus::Unknown : it->second.status;
}

void LocalNotifications::CancelNotification(int id) {
    // Logs only when an entry was really removed, so a second cancel of the same id leaves no
    // line. Delivered entries can be cancelled too.
    if (notifications_.erase(id)) Write("cancelled", id, nullptr);
}

void LocalNotifications::CancelAllNotifications() {
    notifications_.clear();
    Write("cancelled all", 0, nullptr);
}

void LocalNotifications::BeginFrame() {
    if (notifications_.empty()) return;
    const auto now = Now();
    for (auto& [id, e] : notifications_) {
        // Delivered entries stay in the map so their status can still be asked for; this check
        // keeps them from being shown again. A default fire time, the epoch, is already past and
        // comes due in the next frame.
        if (e.status != NotificationStatus::Scheduled || e.n.fireTime > now) continue;
        e.status = NotificationStatus::Delivered;
        Write("delivered", id, &e);
        // The lookup finds the channel because SendNotification checked it and channels are never
        // removed. It reads the current registration, so a channel replaced after scheduling is
        // shown with its new settings.
        const NotificationChannel& ch = channels_[e.channel];
        if (notifier_) notifier_(e.n, ch);
        else if (!Application::isHeadless()) ShowOnDesktop(e.n.title, e.n.text, ch.importance);
    }
}

void LocalNotifications::Write(std::string_view event, int id, const Entry* e) const {
    nlohmann::json line = {{"time", JsonFile::TimeStamp()}, {"event", event}};
    // "cancelled all" passes 0 and gets no id field; cancel events also pass no entry and so carry
    // no channel or text.
    if (id > 0) line["id"] = id;
    if (e) {
        line["channel"] = e->channel;
        line["title"] = e->n.title;
        line["text"] = e->n.text;
        line["fireTimeMs"] = TimeText(e->n.fireTime);
    }
    JsonFile::AppendLine(logPath(), line);
}

bool LocalNotifications::ShowOnDesktop(std::string_view title, std::string_view text,
                                       int importance) {
    const std::string notifier = FindOnPath("notify-send");
    if (notifier.empty()) return false;
    // execl needs null-terminated strings, which a string_view does not promise, so both texts are
    // copied before the fork.
    const std::string t(title);
    const std::string b(text);
    const char* urgency = importance <= 2 ? "--urgency=low" : "--urgency=normal";
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The grandchild runs the notifier, so nobody has to wait for it. "--" ends the
        // options: a title starting with '-' stays a title.
        if (fork() == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            execl(notifier.c_str(), "notify-send", "--app-name=Korvath", urgency, "--",
                  t.c_str(), b.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl failed. _exit ends the child without running the exit handlers
            // or flushing the stdio buffers it inherited from the game.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // Reaps the first child, which exits right after its own fork, so the wait is short and leaves
    // no zombie. The status is not examined: true means the first fork worked, not that a
    // notification appeared.
    waitpid(pid, &status, 0);
    return true;
}
